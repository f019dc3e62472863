/*
 * Records each xdg-open call that a test triggers. The constructor writes a shell script named
 * xdg-open into a temporary folder and puts that folder first on PATH, so a child process that
 * runs xdg-open finds the script. The script saves that call's arguments to a file of its own.
 * calls() reads those files back in name order, waitForCalls() polls it while the event loop runs,
 * and the destructor puts back the PATH seen at construction.
 */
#include "handoff_recorder.h"

#include <QDir>
#include <QFile>

#include "support/event_wait.h"

HandoffRecorder::HandoffRecorder() : mOldPath(qgetenv("PATH")) {
    QDir(mDir.path()).mkdir(QStringLiteral("calls"));
    // One file per call, its arguments separated by NUL, named so that they sort by time.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "f=\"%1/calls/$(date +%s%N)-$$\"\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$f.tmp\"\n"
                       "mv \"$f.tmp\" \"$f\"\n")
            .arg(mDir.path());
    QFile f(mDir.filePath(QStringLiteral("xdg-open")));
    f.open(QIODevice::WriteOnly);
    f.write(script.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Only processes started after this line inherit the changed PATH.
    qputenv("PATH", mDir.path().toUtf8() + ':' + mOldPath);
}

HandoffRecorder::~HandoffRecorder() {
    qputenv("PATH", mOldPath);
}

QList<QStringList> HandoffRecorder::calls() const {
    QList<QStringList> result;
    QDir dir(mDir.filePath(QStringLiteral("calls")));
    // Name order is time order, because each file name begins with the script's nanosecond
    // timestamp.
    const auto names = dir.entryList({}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // A .tmp file is a call still being written; the script renames it only once it is
        // complete, so no half-written call is read.
        if (name.endsWith(QStringLiteral(".tmp")))
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList args;
        for (const QByteArray& a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the final NUL
        result << args;
    }
    return result;
}

bool HandoffRecorder::waitForCalls(int n, int timeoutMs) const {
    return waitUntil([&] { return calls().size() >= n; }, timeoutMs);
}
