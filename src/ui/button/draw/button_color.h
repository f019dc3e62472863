#pragma once
// Colour arithmetic of the button looks on the system's 0x00BBGGRR values (red in the low byte),
// and the conversion of such a value to an image pixel.
#include <QRgb>
#include <QtGlobal>

namespace ButtonDraw {

constexpr quint32 Rgb(int r, int g, int b) {
    return quint32(r & 0xFF) | quint32(g & 0xFF) << 8 | quint32(b & 0xFF) << 16;
}

constexpr QRgb toPixel(quint32 color) {
    return 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

// The value of an opaque image pixel as a 0x00BBGGRR colour.
constexpr quint32 fromPixel(QRgb pixel) {
    return Rgb(int(pixel >> 16 & 0xFFu), int(pixel >> 8 & 0xFFu), int(pixel & 0xFFu));
}

// Moves every channel by amount × 255 (amount in single precision, as the looks give it),
// rounded half to even and clamped to 0…255; positive amounts lighten.
quint32 OffsetColor(quint32 color, float amount);

// Per-channel mean, rounded half to even.
quint32 AverageColors(quint32 color1, quint32 color2);

// round() of the looks: nearest whole number, halves to even.
int roundHalfEven(double value);

} // namespace ButtonDraw
