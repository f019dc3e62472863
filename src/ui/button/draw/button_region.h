#pragma once
// The window shape of each look: a rectangle, or a rectangle whose corners are rounded by a small
// ellipse, rasterised as the classic platform shaped its rounded-rectangle regions.
#include <QRegion>
#include <QSize>

namespace ButtonDraw {

// The corner ellipse of a rounded look, or an empty size for a rectangular one.
QSize CornerEllipse(int buttonStyle);

// The region of a button of that style and size, in pixels from its top-left corner.
QRegion ButtonRegion(int buttonStyle, int width, int height);

} // namespace ButtonDraw
