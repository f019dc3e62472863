/*
 * Starts a window-system resize from the given edges, or hands the request to a replacement
 * handler when one is set.
 */
#include "system_resize.h"

#include <utility>

#include <QWidget>
#include <QWindow>

namespace SystemResize {
namespace {
// A function-local static, so it exists on first use; it stays empty until setHandler stores one.
Handler& handler() {
    static Handler h;
    return h;
}
} // namespace

bool start(QWidget* window, Qt::Edges edges) {
    if (handler())
        return handler()(window, edges);
    // A widget with no native window yet gives false.
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemResize(edges);
}

void setHandler(Handler handler) {
    SystemResize::handler() = std::move(handler);
}

} // namespace SystemResize
