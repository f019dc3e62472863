#include "core/preloader.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

namespace {

// Jobs run one at a time in the order queued, so the tickets finish in order too.
QMutex gMutex;
QWaitCondition gFinishedOne;
quint64 gQueued = 0;
quint64 gFinished = 0;

QThreadPool* pool() {
    static QThreadPool* const instance = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        created->setExpiryTimeout(-1);
        // Before the application object goes: a job may still be loading a library, and the
        // platform it may use goes with the application.
        qAddPostRoutine([] { delete pool(); });
        return created;
    }();
    return instance;
}

} // namespace

quint64 Preloader::run(std::function<void()> job) {
    QMutexLocker lock(&gMutex);
    const quint64 ticket = ++gQueued;
    pool()->start([job = std::move(job), ticket] {
        job();
        QMutexLocker finished(&gMutex);
        gFinished = ticket;
        gFinishedOne.wakeAll();
    });
    return ticket;
}

void Preloader::waitFor(quint64 ticket) {
    QMutexLocker lock(&gMutex);
    while (gFinished < ticket)
        gFinishedOne.wait(&gMutex);
}

bool Preloader::finished(quint64 ticket) {
    QMutexLocker lock(&gMutex);
    return gFinished >= ticket;
}

bool Preloader::busy() {
    QMutexLocker lock(&gMutex);
    return gFinished < gQueued;
}
