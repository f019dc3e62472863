#pragma once
// Makes heavy parts ready on one worker thread before their first use (loading a plugin and the
// libraries behind it, mapping the graphics driver), so the click that needs them finds them
// ready and the window never stalls on them. Jobs run one after another, in the order asked for.
#include <functional>

class Preloader final {
public:
    Preloader() = delete;

    // Queues job for the worker thread and returns at once.
    static void run(std::function<void()> job);
    // Blocks until every job queued so far has finished; the UI thread calls this before it uses
    // what a job prepares.
    static void wait();
    // True while a job is queued or running.
    static bool busy();
};
