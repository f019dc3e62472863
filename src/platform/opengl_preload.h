#pragma once
// OpenGL is made ready only when a control that draws with it is about to load, never at start:
// the graphics driver alone costs a good part of a second and tens of MiB. The player's picture
// needs the driver; the browser engine also needs the context that every later context shares
// with, which Qt would otherwise make at start.
class OpenGLPreload final {
public:
    OpenGLPreload() = delete;

    // Maps the graphics driver on the preloader's worker thread, through a context made and
    // dropped there; first play and first search: the click does not wait for the driver.
    static void warmDriver();
    // UI thread: puts the shared context in place, not yet made (which would map the driver here):
    // the browser engine's library looks for it when it is mapped. Call before that.
    static void reserveShareContext();
    // UI thread: the shared context, reserved unless it was, is made. Call before the browser
    // engine starts.
    static void ensureShareContext();
};
