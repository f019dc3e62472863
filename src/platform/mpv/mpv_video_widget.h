#pragma once
// The picture of the player: mpv's OpenGL renderer drawing into a Qt OpenGL widget, redrawn
// whenever mpv has a new frame.
#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

class MpvVideoWidget final : public QOpenGLWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MpvVideoWidget)

public:
    // handle must outlive this widget.
    MpvVideoWidget(mpv_handle* handle, QWidget* parent);
    ~MpvVideoWidget() override;

    // mpv can show video only while the renderer exists.
    bool isReady() const { return mRender != nullptr; }

signals:
    void ready();
    void frameShown();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void onUpdate(void* self);
    void takeUpdate();
    void freeRenderer();

    mpv_handle* mHandle = nullptr;
    mpv_render_context* mRender = nullptr;
    bool mFramePending = false;
};
