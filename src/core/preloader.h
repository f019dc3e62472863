#pragma once
// Makes heavy parts ready on one worker thread before their first use (loading a plugin and the
// libraries behind it, mapping the graphics driver), so the click that needs them finds them
// ready and the window never stalls on them; also writes that wait for the disk (the kept
// download list). Jobs run one after another, in the order asked for.
#include <functional>

#include <QtGlobal>

class Preloader final {
public:
    Preloader() = delete;

    // Queues job for the worker thread and returns at once, with the job's ticket.
    static quint64 run(std::function<void()> job);
    // Blocks until the job of ticket (and so every job queued before it) has finished; the UI
    // thread calls this before it uses what that job prepares, and so never waits for a later
    // job it does not need.
    static void waitFor(quint64 ticket);
    // True once the job of ticket has finished: waitFor(ticket) would return at once.
    static bool finished(quint64 ticket);
    // True while a job is queued or running.
    static bool busy();
};
