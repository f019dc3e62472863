#pragma once
// Moving a borderless window by a surface the user holds: the main window by its background, the
// player by its title bar and its picture. The point grabbed stays under the pointer. Where the
// window system places windows itself (Wayland), the press hands the move to it instead.
class QWidget;

class WindowDrag final {
public:
    explicit WindowDrag(QWidget* window) : mWindow(window) {}

    // A press at x, y twips over the surface; only the left button alone (1) starts a move.
    void MouseDown(int button, double x, double y);
    // The pointer at x, y twips over the surface, which moved along with the window.
    void MouseMove(double x, double y);
    // Any button's release ends the move.
    void MouseUp();

private:
    QWidget* mWindow;
    // In twips. Plain ints: the classic 16-bit fields stop working beyond 2184 pixels.
    bool mDragging = false;
    int mGrabX = 0;
    int mGrabY = 0;
};
