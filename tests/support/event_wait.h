#pragma once
// Waiting in tests and benchmarks: the event loop runs the whole time, without the sleeps of
// QTest's waits, which the browser engine's many small steps and the player's events would feel.
#include <functional>

#include <QString>

// Runs the event loop until done() holds or timeoutMs passed; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Runs the event loop for ms.
void pump(int ms);

// Whether a shared object whose path contains name is mapped into this process.
bool isMapped(const QString& name);
