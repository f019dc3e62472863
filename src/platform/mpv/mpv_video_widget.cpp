#include "mpv_video_widget.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle* handle, QWidget* parent)
    : QOpenGLWidget(parent), mHandle(handle) {
    setMouseTracking(true);
}

MpvVideoWidget::~MpvVideoWidget() {
    freeRenderer();
    // The base class destroys the context after this object is gone: nothing may call back.
    if (QOpenGLContext* c = context())
        disconnect(c, nullptr, this, nullptr);
}

void MpvVideoWidget::initializeGL() {
    // The context goes away with the widget, or earlier when the widget moves to a window that
    // cannot share it; mpv's renderer has to go before it either way.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::freeRenderer,
            Qt::DirectConnection);
    if (mRender || !mHandle)
        return;
    mpv_opengl_init_params glInit{&procAddress, nullptr};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&mRender, mHandle, params) < 0) {
        mRender = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(mRender, &MpvVideoWidget::onUpdate, this);
    emit ready();
}

void MpvVideoWidget::paintGL() {
    if (!mRender) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(mRender, params);
    if (mFramePending) {
        mFramePending = false;
        // Queued: the frame reaches the screen when this paint is composed, after we return.
        QMetaObject::invokeMethod(this, &MpvVideoWidget::frameShown, Qt::QueuedConnection);
    }
}

// Runs on one of mpv's threads: only hand over to the UI thread.
void MpvVideoWidget::onUpdate(void* self) {
    auto* widget = static_cast<MpvVideoWidget*>(self);
    QMetaObject::invokeMethod(widget, &MpvVideoWidget::takeUpdate, Qt::QueuedConnection);
}

void MpvVideoWidget::takeUpdate() {
    if (!mRender)
        return;
    if (mpv_render_context_update(mRender) & MPV_RENDER_UPDATE_FRAME) {
        mFramePending = true;
        update();
    }
}

void MpvVideoWidget::freeRenderer() {
    if (!mRender)
        return;
    makeCurrent();
    mpv_render_context_free(mRender);
    mRender = nullptr;
    doneCurrent();
}
