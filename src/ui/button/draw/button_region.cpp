#include "ui/button/draw/button_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

namespace {

int nearest(double value) {
    return int(std::floor(value + 0.5));
}

// How far each row of the top-left corner starts inside the box, outermost row first. The curve
// is the ellipse through the centres of the box's edge pixels; a row reaches as far out as any
// curve pixel in it, taken by rows where the curve is steep and by columns where it is flat.
std::vector<int> cornerInsets(int ellipseWidth, int ellipseHeight) {
    const double a = (ellipseWidth - 1) / 2.0;
    const double b = (ellipseHeight - 1) / 2.0;
    const int rows = (ellipseHeight + 1) / 2;
    const int columns = (ellipseWidth + 1) / 2;
    std::vector<int> insets(size_t(rows), 0);
    for (int y = 0; y < rows; ++y) {
        const double dy = (b - y) / b;
        int inset = nearest(a - a * std::sqrt(std::max(0.0, 1 - dy * dy)));
        for (int x = 0; x < std::min(inset, columns); ++x) {
            const double dx = (a - x) / a;
            if (nearest(b - b * std::sqrt(std::max(0.0, 1 - dx * dx))) <= y) {
                inset = x;
                break;
            }
        }
        insets[size_t(y)] = inset;
    }
    return insets;
}

} // namespace

QSize CornerEllipse(int buttonStyle) {
    switch (buttonStyle) {
    case BlueRim:
    case GlassBlue:
    case ShadedBack:
    case GlassIce:
        return {3, 3};
    case SilverBevel:
    case GlossBack:
        return {4, 4};
    case PixelCapsule:
        return {18, 18};
    default:
        return {};
    }
}

QRegion ButtonRegion(int buttonStyle, int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The rounded shape is asked for one pixel larger than the control: the platform leaves the
    // right and bottom edge out of such a region, so it covers the control exactly.
    const QSize ellipse = CornerEllipse(buttonStyle);
    const int ellipseWidth = std::min(width, ellipse.width());
    const int ellipseHeight = std::min(height, ellipse.height());
    if (ellipseWidth < 2 || ellipseHeight < 2) {
        return QRegion(0, 0, width, height);
    }
    const std::vector<int> insets = cornerInsets(ellipseWidth, ellipseHeight);
    const int rows = int(insets.size());
    std::vector<QRect> bands;
    for (int y = 0; y < height; ++y) {
        const int fromTop = y < rows ? insets[size_t(y)] : 0;
        const int fromBottom = height - 1 - y < rows ? insets[size_t(height - 1 - y)] : 0;
        // A control only a few pixels wide keeps at least its middle column.
        const int inset = std::min(std::max(fromTop, fromBottom), (width - 1) / 2);
        if (!bands.empty() && bands.back().left() == inset &&
            bands.back().y() + bands.back().height() == y) {
            bands.back().setHeight(bands.back().height() + 1);
        } else {
            bands.emplace_back(inset, y, width - 2 * inset, 1);
        }
    }
    QRegion region;
    region.setRects(bands.data(), int(bands.size()));
    return region;
}

} // namespace ButtonDraw
