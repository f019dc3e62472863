#pragma once
// A port of 127.0.0.1 that no one listens on at the moment of the call, for a helper program
// that must be told its port; 0 when none could be had.
#include <QtGlobal>

quint16 freeLoopbackPort();
