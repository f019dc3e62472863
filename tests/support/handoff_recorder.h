#pragma once
// Puts a recording xdg-open first on PATH, so tests see exactly what the desktop would receive.
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class HandoffRecorder final {
public:
    HandoffRecorder();
    ~HandoffRecorder();
    HandoffRecorder(const HandoffRecorder&) = delete;
    HandoffRecorder& operator=(const HandoffRecorder&) = delete;

    // Every call so far, oldest first, each as its argument list.
    QList<QStringList> calls() const;
    // Processes the event loop until at least n calls were recorded or the time is up.
    bool waitForCalls(int n, int timeoutMs = 5000) const;

private:
    QTemporaryDir mDir;
    QByteArray mOldPath;
};
