#pragma once
// OpenGL is made ready only when a control that draws with it is about to load, never at start:
// the graphics driver alone costs a good part of a second and tens of MiB. The player's picture
// needs the driver; the browser engine also needs the context that every later context shares
// with, which the engine itself would otherwise ask the application to make at start.
#include <functional>

class OpenGLPreload final {
public:
    OpenGLPreload() = delete;

    // Maps the graphics driver on the preloader's worker thread, through a context made and
    // dropped there.
    static void warmDriver();
    // Starts making the shared context on the worker thread; once it is in place, then runs on
    // the UI thread. Only the first call's then runs, and none where contexts cannot be made off
    // the UI thread (ensureShareContext makes it when it is needed); returns whether this call's
    // then runs.
    static bool prepareShareContext(std::function<void()> then);
    // UI thread: puts the shared context in place, made here unless it was prepared. Call before
    // the browser engine loads.
    static void ensureShareContext();
};
