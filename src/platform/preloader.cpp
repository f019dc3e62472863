#include "preloader.h"

#include <atomic>

#include <QCoreApplication>
#include <QThreadPool>

namespace {

std::atomic<int> gPending{0};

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

void Preloader::run(std::function<void()> job) {
    ++gPending;
    pool()->start([job = std::move(job)] {
        job();
        --gPending;
    });
}

void Preloader::wait() {
    if (gPending > 0)
        pool()->waitForDone();
}

bool Preloader::busy() {
    return gPending > 0;
}
