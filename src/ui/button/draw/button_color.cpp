/*
 * Per-channel arithmetic on 0x00BBGGRR colours for the button looks; each result keeps its top
 * byte zero.
 */
#include "ui/button/draw/button_color.h"

#include <algorithm>
#include <cmath>

namespace ButtonDraw {

quint32 OffsetColor(quint32 color, float amount) {
    if (std::isnan(amount)) {
        // A NaN amount leaves the colour as it was, with its top byte dropped.
        return color & 0xFFFFFFu;
    }
    // The product stays in single precision: 0.1 × 255 is then exactly 25.5 and rounds to even.
    const float delta = amount * 255.0f;
    quint32 result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float moved = std::clamp(float(color >> shift & 0xFFu) + delta, 0.0f, 255.0f);
        result |= quint32(std::lrintf(moved)) << shift;
    }
    return result;
}

quint32 AverageColors(quint32 color1, quint32 color2) {
    quint32 result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const quint32 sum = (color1 >> shift & 0xFFu) + (color2 >> shift & 0xFFu);
        quint32 mean = sum / 2;
        // Halves go to even: 3 + 4 = 7 gives 3, which is odd, so 4; 1 + 4 = 5 gives 2 and stays.
        if ((sum & 1u) && (mean & 1u)) {
            ++mean;
        }
        result |= mean << shift;
    }
    return result;
}

int roundHalfEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace ButtonDraw
