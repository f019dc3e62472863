/*
 * Routes window moves and resizes either to a replacement handler or to the widget's native
 * window, and reports whether the platform lets the program place windows. Each handler lives in a
 * function-local static, made on first use; an empty one means the native path is taken.
 */
#include "system_frame.h"

#include <utility>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace SystemFrame {
namespace {
MoveHandler& moveHandler() {
    static MoveHandler h;
    return h;
}
ResizeHandler& resizeHandler() {
    static ResizeHandler h;
    return h;
}
} // namespace

bool canPlaceWindows() {
    // Wayland compositors ignore where a client puts its windows ("wayland", "wayland-egl", …).
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool startMove(QWidget* window) {
    if (moveHandler())
        return moveHandler()(window);
    // A widget that was never shown may have no native window yet; the move is then declined with
    // false.
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

bool startResize(QWidget* window, Qt::Edges edges) {
    if (resizeHandler())
        return resizeHandler()(window, edges);
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemResize(edges);
}

void setMoveHandler(MoveHandler handler) {
    moveHandler() = std::move(handler);
}

void setResizeHandler(ResizeHandler handler) {
    resizeHandler() = std::move(handler);
}

} // namespace SystemFrame
