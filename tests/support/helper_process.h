#pragma once
// Real helper programs the tests start on loopback (aria2c, tinyproxy, microsocks): a free port
// to tell them, waiting until they listen, and ending them.
#include <QtGlobal>

class QProcess;

// A port of 127.0.0.1 that no one listens on at the moment of the call; 0 when none could be had.
quint16 freeLoopbackPort();
// Starts process and waits until it accepts connections on port of 127.0.0.1.
bool startListening(QProcess& process, quint16 port);
// Ends process politely, then firmly.
void stopProcess(QProcess& process);
