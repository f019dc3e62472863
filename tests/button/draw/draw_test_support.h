#pragma once
// Reading the drawn images back as the system's 0x00BBGGRR colours, and printing them readably
// when a pixel check fails.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include <QImage>

#include "ui/button/draw/button_color.h"

namespace ButtonDraw {

inline quint32 at(const QImage& image, int x, int y) {
    return fromPixel(image.pixel(x, y));
}

inline QImage blankImage(int width, int height, quint32 color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toPixel(color));
    return image;
}

// The pixels that differ from `background`.
inline std::set<std::pair<int, int>> paintedPixels(const QImage& image, quint32 background) {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) != background) {
                painted.insert({x, y});
            }
        }
    }
    return painted;
}

inline std::string describe(quint32 color) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%u, %u, %u)", color & 0xFF, color >> 8 & 0xFF,
                  color >> 16 & 0xFF);
    return text;
}

} // namespace ButtonDraw
