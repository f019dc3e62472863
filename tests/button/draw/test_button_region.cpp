/*
 * Checks the clipping region of each button look. Rectangular looks cover the whole control,
 * rounded looks cut small corners symmetrically, and every look stays inside the control at tiny
 * or empty sizes. leftInsets reads a region back row by row, and the rounded test reflects every
 * rectangle to prove the region is mirror-symmetric.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ui/button/draw/button_region.h"
#include "ui/button/draw/face_input.h"

using namespace ButtonDraw;

namespace {

// How far each of the first rows starts inside the region's left edge; -1 for an empty row.
std::vector<int> leftInsets(const QRegion& region, int width, int rows) {
    std::vector<int> insets;
    for (int y = 0; y < rows; ++y) {
        int inset = -1;
        for (int x = 0; x < width; ++x) {
            if (region.contains(QPoint(x, y))) {
                // The first contained column is the row's inset, so the scan stops there.
                inset = x;
                break;
            }
        }
        insets.push_back(inset);
    }
    return insets;
}

} // namespace

TEST(ButtonRegion, RectangularLooksCoverTheWholeControl) {
    for (int style : std::vector<int>{Classic3D, SoftEdge, DropShadow, AmberGlow, BlueFrame,
                                      FlatRaised, FlatThin, AmberToolbar, SideShade, 16, -1}) {
        // Style values 16 and −1 are outside the named looks and also get the full rectangle.
        EXPECT_EQ(ButtonRegion(style, 89, 33), QRegion(0, 0, 89, 33)) << style;
        EXPECT_TRUE(CornerEllipse(style).isEmpty()) << style;
    }
}

TEST(ButtonRegion, RoundedLooksCutTheirCornersSymmetrically) {
    struct Case {
        int style;
        std::vector<int> insets; // of the top rows, mirrored at every corner
    };
    const std::vector<Case> cases = {
        {BlueRim, {1, 0, 0}},
        {GlassBlue, {1, 0, 0}},
        {ShadedBack, {1, 0, 0}},
        {GlassIce, {1, 0, 0}},
        {SilverBevel, {1, 0, 0}},
        {GlossBack, {1, 0, 0}},
        {PixelCapsule, {6, 4, 3, 2, 1, 1, 0, 0, 0, 0}},
    };
    const int w = 89;
    const int h = 33;
    for (const Case& c : cases) {
        const QRegion region = ButtonRegion(c.style, w, h);
        EXPECT_EQ(region.boundingRect(), QRect(0, 0, w, h)) << c.style;
        const int rows = int(c.insets.size());
        EXPECT_EQ(leftInsets(region, w, rows), c.insets) << c.style;
        QRegion acrossMirror;
        QRegion downMirror;
        // Each rectangle is reflected across the centre lines: a rect at x 0 of width 5 in an
        // 89-wide control lands at 89 − 0 − 5 = 84. Equal unions mean all four corners are cut
        // alike.
        for (const QRect& r : region) {
            acrossMirror += QRect(w - r.x() - r.width(), r.y(), r.width(), r.height());
            downMirror += QRect(r.x(), h - r.y() - r.height(), r.width(), r.height());
        }
        EXPECT_EQ(acrossMirror, region) << c.style;
        EXPECT_EQ(downMirror, region) << c.style;
    }
}

TEST(ButtonRegion, SmallAndEmptySizesStayInsideTheControl) {
    for (int style = 0; style < 16; ++style) {
        EXPECT_TRUE(ButtonRegion(style, 0, 33).isEmpty());
        EXPECT_TRUE(ButtonRegion(style, 89, -4).isEmpty());
        // A 1 × 1 control keeps its single pixel, even for rounded looks.
        EXPECT_EQ(ButtonRegion(style, 1, 1), QRegion(0, 0, 1, 1)) << style;
        for (const auto& [w, h] : {std::pair{2, 2}, {5, 3}, {17, 40}, {40, 9}}) {
            const QRegion region = ButtonRegion(style, w, h);
            EXPECT_FALSE(region.isEmpty()) << style << " " << w << "x" << h;
            EXPECT_TRUE(QRegion(0, 0, w, h).contains(region.boundingRect())) << style;
            EXPECT_TRUE(region.contains(QPoint(w / 2, h / 2))) << style;
        }
    }
}
