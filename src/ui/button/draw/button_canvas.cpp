/*
 * Wraps a 32-bit QImage's raw rows so the button looks can paint exact pixels. Every primitive
 * clips to the image, so callers may pass any int coordinates, and coordinate arithmetic runs in
 * 64 or 128 bits so spans of the whole int range cannot overflow. Colours arrive as 0x00BBGGRR and
 * become opaque ARGB pixels through toPixel. The box, ring, gradient and edge routines all funnel
 * through the two clipping helpers fillRow and fillColumn, while lines and focus dots write single
 * pixels after their own bounds checks.
 */
#include "ui/button/draw/button_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ButtonDraw {

namespace {

// Products of two coordinate spans of the whole int range need more than 64 bits.
__extension__ typedef __int128 Wide;

// Floor division for a positive divisor.
qint64 floorDiv(Wide a, Wide b) {
    // Rounds toward minus infinity where C++ division truncates: a = -3, b = 2 gives -((3 + 1) /
    // 2) = -2, the floor of -1.5.
    return qint64(a >= 0 ? a / b : -((-a + b - 1) / b));
}

quint32 channel(quint32 color, int shift) {
    // One 8-bit channel of a 0x00BBGGRR colour; shift 0 is red.
    return color >> shift & 0xFFu;
}

} // namespace

ButtonCanvas::ButtonCanvas(QImage& image) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied && !image.isNull()) {
        // The row helpers write QRgb words straight into the bits, so the image must hold one
        // 32-bit word per pixel; a null image is left alone and gives a 0 by 0 canvas.
        image.convertTo(QImage::Format_RGB32);
    }
    mWidth = image.width();
    mHeight = image.height();
    mBits = image.bits();
    mStride = image.bytesPerLine();
}

void ButtonCanvas::clear(quint32 color) {
    FillBox(color, 0, 0, mWidth, mHeight);
}

void ButtonCanvas::fillRow(qint64 y, qint64 left, qint64 right, QRgb pixel) {
    // Rows off the image are skipped and the span is cut to [0, width); an empty or inverted span
    // paints nothing.
    if (y < 0 || y >= mHeight) {
        return;
    }
    left = std::max<qint64>(left, 0);
    right = std::min<qint64>(right, mWidth);
    if (left < right) {
        QRgb* line = row(int(y));
        std::fill(line + left, line + right, pixel);
    }
}

void ButtonCanvas::fillColumn(qint64 x, qint64 top, qint64 bottom, QRgb pixel) {
    if (x < 0 || x >= mWidth) {
        return;
    }
    top = std::max<qint64>(top, 0);
    bottom = std::min<qint64>(bottom, mHeight);
    for (qint64 y = top; y < bottom; ++y) {
        row(int(y))[x] = pixel;
    }
}

void ButtonCanvas::StrokeLine(int x1, int y1, int x2, int y2, quint32 color) {
    const QRgb pixel = toPixel(color);
    const qint64 dx = qint64(x2) - x1;
    const qint64 dy = qint64(y2) - y1;
    // Both horizontal directions paint the start and leave out the end: from x 5 to 2 the span is
    // 3 to 6, pixels 3, 4 and 5. A zero-length line paints nothing.
    if (dy == 0) {
        if (dx > 0) {
            fillRow(y1, x1, x2, pixel);
        } else if (dx < 0) {
            fillRow(y1, qint64(x2) + 1, qint64(x1) + 1, pixel);
        }
        return;
    }
    if (dx == 0) {
        if (dy > 0) {
            fillColumn(x1, y1, y2, pixel);
        } else {
            fillColumn(x1, qint64(y2) + 1, qint64(y1) + 1, pixel);
        }
        return;
    }
    // Step along the longer axis; only the steps whose major coordinate lands on the image.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const qint64 steps = xMajor ? std::abs(dx) : std::abs(dy);
    const qint64 majorStart = xMajor ? x1 : y1;
    const qint64 minorStart = xMajor ? y1 : x1;
    const qint64 majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const qint64 minorDelta = xMajor ? dy : dx;
    const qint64 majorSize = xMajor ? mWidth : mHeight;
    const qint64 minorSize = xMajor ? mHeight : mWidth;
    // first and last bound k so that major stays in [0, majorSize): going up, k runs from
    // -majorStart to majorSize - majorStart; going down, major = majorStart - k, so k runs from
    // majorStart - majorSize + 1 to majorStart. The cap at steps leaves the end point out.
    qint64 first = majorSign > 0 ? -majorStart : majorStart - majorSize + 1;
    qint64 last = majorSign > 0 ? majorSize - majorStart : majorStart + 1;
    first = std::max<qint64>(first, 0);
    last = std::min(last, steps);
    for (qint64 k = first; k < last; ++k) {
        const qint64 major = majorStart + k * majorSign;
        // The minor coordinate is k × minorDelta ÷ steps rounded to nearest with halves upward, as
        // floor((2k·delta + steps) ÷ 2·steps) in 128 bits. From (0,0) to (4,2): k = 1 gives
        // floor(8 ÷ 8) = 1, k = 2 gives floor(12 ÷ 8) = 1, k = 3 gives 2, so pixels (0,0), (1,1),
        // (2,1), (3,2).
        const qint64 minor =
            minorStart + floorDiv(Wide(2) * k * minorDelta + steps, Wide(2) * steps);
        // Off-image minor values are skipped without ending the walk, since a line entering from
        // outside reaches the image at later steps.
        if (minor < 0 || minor >= minorSize) {
            continue;
        }
        if (xMajor) {
            row(int(minor))[major] = pixel;
        } else {
            row(int(major))[minor] = pixel;
        }
    }
}

void ButtonCanvas::FrameBox(int x, int y, int width, int height, quint32 color) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const QRgb pixel = toPixel(color);
    const qint64 right = qint64(x) + width;
    const qint64 bottom = qint64(y) + height;
    // The two rows take the corners; the columns run strictly between them so no pixel is written
    // twice. Height 1 paints the same row twice and no column.
    fillRow(y, x, right, pixel);
    fillRow(bottom - 1, x, right, pixel);
    fillColumn(x, qint64(y) + 1, bottom - 1, pixel);
    fillColumn(right - 1, qint64(y) + 1, bottom - 1, pixel);
}

void ButtonCanvas::FillBox(quint32 color, int left, int top, int right, int bottom) {
    const QRgb pixel = toPixel(color);
    // Rows are clipped here so a huge vertical span does not loop over rows off the image; fillRow
    // clips the columns.
    const int from = std::max(top, 0);
    const int to = std::min(bottom, mHeight);
    for (int y = from; y < to; ++y) {
        fillRow(y, left, right, pixel);
    }
}

void ButtonCanvas::FillGradient(int x, int y, int width, int height, quint32 from, quint32 to,
                                int direction) {
    if (width <= 0 || height <= 0 || (direction != 0 && direction != 1)) {
        return;
    }
    // steps is n - 1, so the first entry is from and the last is to. Division truncates: a channel
    // from 0 to 255 over width 3 gives 0, 127, 255. A single entry halves each channel before
    // adding, so 255 and 255 give 254.
    const qint64 steps = (direction == 0 ? width : height) - 1;
    // Table entry i, computed where the image lands on the canvas only.
    const auto entry = [&](qint64 i) {
        QRgb pixel = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const qint64 f = channel(from, shift);
            const qint64 t = channel(to, shift);
            const qint64 c = steps == 0 ? f / 2 + t / 2 : f + (t - f) * i / steps;
            // Red, at shift 0 of the colour, goes to bit 16 of the ARGB pixel and blue to bit 0;
            // alpha is always 0xFF.
            pixel |= quint32(c) << (16 - shift);
        }
        return pixel;
    };
    const qint64 left = std::max<qint64>(x, 0);
    const qint64 right = std::min<qint64>(qint64(x) + width, mWidth);
    const qint64 top = std::max<qint64>(y, 0);
    const qint64 bottom = std::min<qint64>(qint64(y) + height, mHeight);
    // Returning here also keeps row(top) below from pointing outside the image.
    if (left >= right || top >= bottom) {
        return;
    }
    // Top to bottom each row is one colour; left to right one row is built and copied to every
    // other visible row.
    if (direction == 1) {
        for (qint64 cy = top; cy < bottom; ++cy) {
            fillRow(cy, left, right, entry(cy - y));
        }
        return;
    }
    QRgb* first = row(int(top));
    for (qint64 cx = left; cx < right; ++cx) {
        first[cx] = entry(cx - x);
    }
    for (qint64 cy = top + 1; cy < bottom; ++cy) {
        std::memcpy(row(int(cy)) + left, first + left, size_t(right - left) * sizeof(QRgb));
    }
}

void ButtonCanvas::MarkCornerPixels(quint32 color) {
    // setPixel clips, so on an image under 3 pixels across these points coincide or fall outside
    // and are skipped.
    setPixel(1, 1, color);
    setPixel(1, mHeight - 2, color);
    setPixel(mWidth - 2, 1, color);
    setPixel(mWidth - 2, mHeight - 2, color);
}

void ButtonCanvas::drawRing(qint64 left, qint64 top, qint64 right, qint64 bottom, quint32 topLeft,
                            quint32 bottomRight) {
    if (right <= left || bottom <= top) {
        return;
    }
    // The bottom-right colour runs the full length of its sides, so it owns the two odd corners.
    fillRow(top, left, right - 1, toPixel(topLeft));
    fillColumn(left, top, bottom - 1, toPixel(topLeft));
    // Drawn after the top-left sides, so where a one-pixel-thick ring makes the sides overlap, the
    // bottom-right colour shows.
    fillRow(bottom - 1, left, right, toPixel(bottomRight));
    fillColumn(right - 1, top, bottom, toPixel(bottomRight));
}

void ButtonCanvas::drawEdge(int left, int top, int right, int bottom, Edge edge,
                            const SystemPalette& colors) {
    switch (edge) {
    case Edge::Raised:
        // Raised puts light and dark shadow outside and highlight and shadow one pixel in; Sunken
        // swaps the roles so the lit sides are bottom and right. A rectangle 2 pixels or less
        // across gets no inner ring, as drawRing returns.
        drawRing(left, top, right, bottom, colors.light, colors.darkShadow);
        drawRing(qint64(left) + 1, qint64(top) + 1, qint64(right) - 1, qint64(bottom) - 1,
                 colors.highlight, colors.shadow);
        break;
    case Edge::ThinRaised:
        drawRing(left, top, right, bottom, colors.highlight, colors.shadow);
        break;
    case Edge::Sunken:
        drawRing(left, top, right, bottom, colors.shadow, colors.highlight);
        drawRing(qint64(left) + 1, qint64(top) + 1, qint64(right) - 1, qint64(bottom) - 1,
                 colors.darkShadow, colors.light);
        break;
    }
}

void ButtonCanvas::drawFocusRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) {
        return;
    }
    // An inversion: each pixel of the ring is visited once, however thin the rectangle.
    const auto invert = [this](qint64 x, qint64 y) {
        // Only pixels with x + y even flip, so the dots keep one phase in canvas coordinates; XOR
        // with 0x00FFFFFF inverts the colour and leaves alpha.
        if (((x + y) & 1) == 0 && x >= 0 && x < mWidth && y >= 0 && y < mHeight) {
            row(int(y))[x] ^= 0x00FFFFFFu;
        }
    };
    // Loop bounds stop one pixel beyond the image so a very large rectangle costs only its visible
    // span; invert still checks each pixel.
    const qint64 x0 = std::max<qint64>(left, -1);
    const qint64 x1 = std::min<qint64>(right, qint64(mWidth) + 1);
    const qint64 y0 = std::max<qint64>(top, -1);
    const qint64 y1 = std::min<qint64>(bottom, qint64(mHeight) + 1);
    for (qint64 x = x0; x < x1; ++x) {
        invert(x, top);
        // The bottom row and right column are skipped when they coincide with the top row or left
        // column, and the side loop runs strictly between top and bottom, since a second inversion
        // would undo the first.
        if (bottom - 1 > top) {
            invert(x, qint64(bottom) - 1);
        }
    }
    for (qint64 y = std::max<qint64>(y0, qint64(top) + 1); y < std::min<qint64>(y1, bottom - 1);
         ++y) {
        invert(left, y);
        if (right - 1 > left) {
            invert(qint64(right) - 1, y);
        }
    }
}

} // namespace ButtonDraw
