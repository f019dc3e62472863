#pragma once
// The drawing primitives of the button looks, writing exact pixels into an image the size of the
// control: colours are 0x00BBGGRR, rectangles keep right and bottom exclusive, nothing outside.
#include <QImage>
#include <QtGlobal>

#include "ui/button/draw/button_color.h"
#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

class ButtonCanvas {
public:
    enum class Edge { Raised, ThinRaised, Sunken };

    // Draws into `image`, which must outlive the canvas; images of other formats become RGB32.
    explicit ButtonCanvas(QImage& image);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    void clear(quint32 color);
    void setPixel(int x, int y, quint32 color) { putPixel(x, y, toPixel(color)); }
    // An image pixel as it stands (0xAARRGGBB), for maps kept in that order.
    void putPixel(int x, int y, QRgb pixel) {
        if (x >= 0 && x < mWidth && y >= 0 && y < mHeight) {
            row(y)[x] = pixel;
        }
    }

    // A one-pixel line from (x1, y1) towards (x2, y2); the end point itself is not painted.
    void StrokeLine(int x1, int y1, int x2, int y2, quint32 color);
    // The outermost ring inside the box (x, y, width, height).
    void FrameBox(int x, int y, int width, int height, quint32 color);
    void FillBox(quint32 color, int left, int top, int right, int bottom);
    // A linear gradient from one colour table: direction 0 runs left to right, 1 top to bottom;
    // entry i of n is from + (to - from) × i ÷ n per channel, a single entry the sum of halves.
    void FillGradient(int x, int y, int width, int height, quint32 from, quint32 to, int direction);
    // The four pixels diagonally inside the corners.
    void MarkCornerPixels(quint32 color);

    // The platform's 3D edges on all four sides of the rectangle, in the classic two-line pattern.
    void drawEdge(int left, int top, int right, int bottom, Edge edge, const SystemPalette& colors);
    // The platform's dotted focus rectangle: every other pixel of the ring inverted.
    void drawFocusRect(int left, int top, int right, int bottom);

private:
    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(mBits + y * mStride); }
    void fillRow(qint64 y, qint64 left, qint64 right, QRgb pixel);
    void fillColumn(qint64 x, qint64 top, qint64 bottom, QRgb pixel);
    void drawRing(qint64 left, qint64 top, qint64 right, qint64 bottom, quint32 topLeft,
                  quint32 bottomRight);

    uchar* mBits = nullptr;
    qsizetype mStride = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace ButtonDraw
