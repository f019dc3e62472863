/*
 * Checks the ButtonDraw colour helpers and the ButtonCanvas pixel primitives against hand-traced
 * tables. Each canvas test draws kInk on a fresh image filled with kPaper. It then compares the
 * set of pixels that no longer equal kPaper with the expected set, so painting too much or too
 * little fails the same way.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "button/draw/draw_test_support.h"
#include "ui/button/draw/button_canvas.h"
#include "ui/button/draw/button_color.h"

using namespace ButtonDraw;
using Pixels = std::set<std::pair<int, int>>;

namespace {

// kPaper and kInk differ in every channel, so any pixel the canvas touches shows up as changed.
constexpr quint32 kPaper = Rgb(10, 20, 30);
constexpr quint32 kInk = Rgb(200, 100, 50);

} // namespace

// Each channel moves by amount × 255, is rounded half to even and is held to 0..255. For example,
// 100 + 0.05 × 255 = 112.75 gives 113, and 250 + 12.75 = 262.75 clamps to 255. Infinity saturates,
// and NaN leaves the colour unchanged.
TEST(OffsetColor, MovesEachChannelByTheAmountRoundedHalfToEvenAndClamped) {
    struct Case {
        quint32 color;
        float amount;
        quint32 expected;
    };
    // With 0.1 the offset is 25.5, so channels 0, 1 and 2 become 25.5, 26.5 and 27.5, which round
    // to the even values 26, 26 and 28.
    const std::vector<Case> cases = {
        {Rgb(100, 100, 100), 0.02f, Rgb(105, 105, 105)},
        {Rgb(100, 100, 100), 0.05f, Rgb(113, 113, 113)},
        {Rgb(100, 100, 100), 0.26f, Rgb(166, 166, 166)},
        {0x00D4D4D4, 0.06f, 0x00E3E3E3},
        {Rgb(100, 150, 200), -0.34f, Rgb(13, 63, 113)},
        {Rgb(250, 10, 128), 0.05f, Rgb(255, 23, 141)},
        {Rgb(250, 10, 128), -0.05f, Rgb(237, 0, 115)},
        {Rgb(1, 128, 254), 1000.0f, Rgb(255, 255, 255)},
        {Rgb(1, 128, 254), -1000.0f, Rgb(0, 0, 0)},
        {Rgb(1, 128, 254), INFINITY, Rgb(255, 255, 255)},
        {Rgb(1, 128, 254), NAN, Rgb(1, 128, 254)},
        // 0.1 and 0.3 × 255 are exact halves in single precision.
        {Rgb(0, 1, 2), 0.1f, Rgb(26, 26, 28)},
        {Rgb(0, 60, 116), 0.3f, Rgb(76, 136, 192)},
        {Rgb(236, 235, 231), -0.1f, Rgb(210, 210, 206)},
        {Rgb(173, 209, 255), -0.5f, Rgb(46, 82, 128)},
        // An unresolvable colour (-1) still gives a colour.
        {0xFFFFFFFF, -0.02f, Rgb(250, 250, 250)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OffsetColor(c.color, c.amount), c.expected)
            << describe(c.color) << " + " << c.amount << " gave "
            << describe(OffsetColor(c.color, c.amount));
    }
}

// Each channel is (a + b) / 2 rounded half to even: 1 and 2 give 1.5 → 2, 2 and 3 give 2.5 → 2,
// and 255 and 0 give 127.5 → 128.
TEST(AverageColors, AveragesPerChannelRoundingHalfToEven) {
    struct Case {
        quint32 a, b, expected;
    };
    const std::vector<Case> cases = {
        {0x00000001, 0x00000002, 0x00000002},
        {0x00000002, 0x00000003, 0x00000002},
        {Rgb(10, 20, 30), Rgb(30, 40, 50), Rgb(20, 30, 40)},
        {Rgb(255, 0, 3), Rgb(0, 255, 4), Rgb(128, 128, 4)},
        {Rgb(236, 235, 231), Rgb(255, 255, 255), Rgb(246, 245, 243)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AverageColors(c.a, c.b), c.expected) << describe(c.a) << " " << describe(c.b);
        // Swapping the arguments must not change the result.
        EXPECT_EQ(AverageColors(c.b, c.a), c.expected);
    }
}

// Only the part inside the 6 × 5 image is drawn, even for endpoints at the int limits, and a
// zero-length line paints nothing. The shallow line from (0,0) to (4,2) steps down a row at x = 1
// and again at x = 3.
TEST(StrokeLine, PaintsFromTheStartUpToButNotIncludingTheEnd) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const std::vector<Case> cases = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {2, 3, 2, 0, {{2, 3}, {2, 2}, {2, 1}}},
        {3, 3, 3, 3, {}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {-3, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}}},
        {4, 10, 4, -10, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {0, 9, 5, 9, {}},
        {-2147483647, 4, 2147483647, 4, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
        {-2147483647,
         -2147483647,
         2147483647,
         2147483647,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        QImage image = blankImage(6, 5, kPaper);
        ButtonCanvas(image).StrokeLine(c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(paintedPixels(image, kPaper), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // The set compare only sees that a pixel changed, so this also checks that the origin
        // holds exactly kInk when, and only when, the line covers it.
        EXPECT_EQ(at(image, 0, 0) == kInk, c.expected.count({0, 0}) == 1);
    }
}

// The ring runs from (x, y) to (x + width − 1, y + height − 1); a size of 1 gives a single line,
// and zero or negative sizes paint nothing.
TEST(FrameBox, PaintsTheOutermostRingInsideTheBox) {
    struct Case {
        int x, y, width, height;
        Pixels expected;
    };
    const std::vector<Case> cases = {
        {1,
         1,
         4,
         3,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {2, 1, 1, 3, {{2, 1}, {2, 2}, {2, 3}}},
        {0, 2, 3, 1, {{0, 2}, {1, 2}, {2, 2}}},
        {3, 3, 0, 2, {}},
        {3, 3, 2, -1, {}},
        // A box larger than the image shows only its top and left sides.
        {4, 3, 9, 9, {{4, 3}, {5, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        QImage image = blankImage(6, 5, kPaper);
        ButtonCanvas(image).FrameBox(c.x, c.y, c.width, c.height, kInk);
        EXPECT_EQ(paintedPixels(image, kPaper), c.expected)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

// FillBox takes the colour first, then left, top, right and bottom: (1, 2, 3, 4) covers x 1–2 and
// y 2–3, and a box whose right and bottom come before its left and top paints nothing.
TEST(FillBox, FillsLeftAndTopInclusiveRightAndBottomExclusive) {
    QImage image = blankImage(6, 5, kPaper);
    ButtonCanvas canvas(image);
    canvas.FillBox(kInk, 1, 2, 3, 4);
    canvas.FillBox(kInk, 5, 5, 2, 2);
    EXPECT_EQ(paintedPixels(image, kPaper), (Pixels{{1, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

// Direction 1 varies the colour by row: five rows from Rgb(0,0,40) to Rgb(100,200,0) step red by
// 25, green by 50 and blue by −10.
TEST(FillGradient, TakesEveryLineFromOneTableOfTruncatedSteps) {
    QImage image = blankImage(6, 7, kPaper);
    ButtonCanvas canvas(image);
    canvas.FillGradient(1, 1, 3, 5, Rgb(0, 0, 40), Rgb(100, 200, 0), 1);
    const std::vector<quint32> down = {Rgb(0, 0, 40), Rgb(25, 50, 30), Rgb(50, 100, 20),
                                       Rgb(75, 150, 10), Rgb(100, 200, 0)};
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 3; ++x) {
            EXPECT_EQ(at(image, x, y), down[size_t(y - 1)]) << x << "," << y;
        }
    }
    // Fifteen is the 3 × 5 box, so nothing outside it was touched.
    EXPECT_EQ(paintedPixels(image, kPaper).size(), 15u);

    // Falling channels truncate toward zero: 10, 7, 4, 0 rather than 10, 6, 3, 0.
    canvas.FillGradient(0, 6, 4, 1, Rgb(10, 0, 0), Rgb(0, 3, 0), 0);
    // Direction 0 varies the colour by column; here green rises 0, 1, 2, 3 while red falls.
    const std::vector<quint32> across = {Rgb(10, 0, 0), Rgb(7, 1, 0), Rgb(4, 2, 0), Rgb(0, 3, 0)};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(at(image, x, 6), across[size_t(x)]) << x;
    }
}

TEST(FillGradient, ClipsTheImageWhereItLeavesTheCanvas) {
    QImage image = blankImage(4, 4, kPaper);
    // Ten rows from y = 1: the visible rows show entries 0 to 2 of 9.
    ButtonCanvas(image).FillGradient(-2, 1, 10, 10, Rgb(0, 0, 0), Rgb(90, 0, 0), 1);
    EXPECT_EQ(at(image, 0, 0), kPaper);
    EXPECT_EQ(at(image, 0, 1), Rgb(0, 0, 0));
    // (3,3) is two rows below the start, so it shows entry 2: 0 + 2 × 10 = 20.
    EXPECT_EQ(at(image, 3, 3), Rgb(20, 0, 0));
    QImage across = blankImage(4, 1, kPaper);
    // The box starts two columns left of the image, so column 0 shows entry 2: the table is not
    // restarted at the clip edge.
    ButtonCanvas(across).FillGradient(-2, 0, 10, 1, Rgb(0, 0, 0), Rgb(90, 0, 0), 0);
    EXPECT_EQ(at(across, 0, 0), Rgb(20, 0, 0));
}

// With one entry each channel is from / 2 + to / 2, each half truncated: white with white gives
// 127 + 127 = 254, and Rgb(3,5,7) with Rgb(5,7,9) gives 1 + 2, 2 + 3 and 3 + 4. Direction 2 and
// empty boxes paint nothing.
TEST(FillGradient, SingleEntryIsTheSumOfHalvesAndEmptyBoxesDrawNothing) {
    struct Case {
        int width, height, direction;
        quint32 from, to;
        bool painted;
        quint32 expected;
    };
    const std::vector<Case> cases = {
        {1, 3, 0, 0x00FFFFFF, 0x00FFFFFF, true, 0x00FEFEFE},
        {4, 1, 1, Rgb(3, 5, 7), Rgb(5, 7, 9), true, Rgb(3, 5, 7)},
        {1, 1, 1, Rgb(255, 0, 1), Rgb(255, 1, 1), true, Rgb(254, 0, 0)},
        {4, 0, 1, kInk, kInk, false, 0},
        {0, 4, 0, kInk, kInk, false, 0},
        {-3, 4, 1, kInk, kInk, false, 0},
        {4, 4, 2, kInk, kInk, false, 0},
    };
    for (const Case& c : cases) {
        QImage image = blankImage(6, 5, kPaper);
        ButtonCanvas(image).FillGradient(1, 1, c.width, c.height, c.from, c.to, c.direction);
        const Pixels painted = paintedPixels(image, kPaper);
        EXPECT_EQ(!painted.empty(), c.painted) << c.width << "x" << c.height;
        for (const auto& [x, y] : painted) {
            EXPECT_EQ(at(image, x, y), c.expected) << describe(at(image, x, y));
        }
    }
}

// On a 7 × 5 image the marks are (1, 1), (w − 2, 1), (1, h − 2) and (w − 2, h − 2).
TEST(MarkCornerPixels, MarksTheFourPixelsDiagonallyInside) {
    QImage image = blankImage(7, 5, kPaper);
    ButtonCanvas(image).MarkCornerPixels(kInk);
    EXPECT_EQ(paintedPixels(image, kPaper), (Pixels{{1, 1}, {5, 1}, {1, 3}, {5, 3}}));
}

// Raised puts light then highlight on the top and left, and dark shadow then shadow on the bottom
// and right. Sunken uses shadow and dark shadow above, and highlight and light below; ThinRaised
// is one highlight/shadow ring. The bottom-right colours also take the top-right and bottom-left
// corners.
TEST(DrawEdge, PaintsTheClassicTwoLineEdges) {
    SystemPalette sys;
    sys.highlight = Rgb(255, 255, 255);
    sys.light = Rgb(220, 220, 220);
    sys.shadow = Rgb(128, 128, 128);
    sys.darkShadow = Rgb(0, 0, 0);
    const quint32 H = sys.highlight, L = sys.light, S = sys.shadow, D = sys.darkShadow;
    const quint32 o = kPaper;
    using Rows = std::vector<std::vector<quint32>>;
    struct Case {
        ButtonCanvas::Edge edge;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {ButtonCanvas::Edge::Raised,
         {{L, L, L, L, D}, {L, H, H, S, D}, {L, H, o, S, D}, {L, S, S, S, D}, {D, D, D, D, D}}},
        {ButtonCanvas::Edge::ThinRaised,
         {{H, H, H, H, S}, {H, o, o, o, S}, {H, o, o, o, S}, {H, o, o, o, S}, {S, S, S, S, S}}},
        {ButtonCanvas::Edge::Sunken,
         {{S, S, S, S, H}, {S, D, D, L, H}, {S, D, o, L, H}, {S, L, L, L, H}, {H, H, H, H, H}}},
    };
    for (const Case& c : cases) {
        QImage image = blankImage(5, 5, kPaper);
        ButtonCanvas(image).drawEdge(0, 0, 5, 5, c.edge, sys);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(at(image, x, y), c.expected[size_t(y)][size_t(x)])
                    << int(c.edge) << " at " << x << "," << y;
            }
        }
    }
}

// Right and bottom are exclusive, so (1, 1, 6, 5) rings x 1–5 and y 1–4. Alternate ring pixels,
// starting at (left, top), are XORed with 0x00FFFFFF. A ring of zero width, or wholly outside the
// image, changes nothing.
TEST(DrawFocusRect, InvertsEveryOtherPixelOfTheRingOnce) {
    struct Case {
        int left, top, right, bottom;
        Pixels expected;
    };
    const std::vector<Case> cases = {
        {1, 1, 6, 5, {{1, 1}, {3, 1}, {5, 1}, {1, 3}, {5, 3}, {2, 4}, {4, 4}}},
        {2, 0, 3, 5, {{2, 0}, {2, 2}, {2, 4}}},
        {0,
         0,
         7,
         6,
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {6, 2}, {0, 4}, {6, 4}, {1, 5}, {3, 5}, {5, 5}}},
        {3, 3, 3, 6, {}},
        {-5, -5, 100, 100, {}},
    };
    for (const Case& c : cases) {
        QImage image = blankImage(7, 6, kPaper);
        ButtonCanvas canvas(image);
        canvas.drawFocusRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(paintedPixels(image, kPaper), c.expected) << c.left << "," << c.top;
        for (const auto& [x, y] : c.expected) {
            EXPECT_EQ(at(image, x, y), kPaper ^ 0x00FFFFFFu);
        }
        // The same call again XORs the same pixels back, so the image returns to plain paper.
        canvas.drawFocusRect(c.left, c.top, c.right, c.bottom);
        EXPECT_TRUE(paintedPixels(image, kPaper).empty());
    }
}

// A 24-bit RGB image takes the colours exactly, and a null QImage accepts every call and stays
// null.
TEST(ButtonCanvas, DrawsIntoImagesOfAnyFormatAndSize) {
    QImage indexed(4, 3, QImage::Format_RGB888);
    indexed.fill(Qt::white);
    ButtonCanvas canvas(indexed);
    canvas.FillBox(kInk, 0, 0, 2, 2);
    EXPECT_EQ(at(indexed, 1, 1), kInk);
    EXPECT_EQ(at(indexed, 2, 2), Rgb(255, 255, 255));

    QImage empty;
    ButtonCanvas nothing(empty);
    nothing.FillGradient(0, 0, 10, 10, kInk, kPaper, 0);
    nothing.StrokeLine(0, 0, 5, 5, kInk);
    nothing.drawFocusRect(0, 0, 4, 4);
    nothing.MarkCornerPixels(kInk);
    EXPECT_TRUE(empty.isNull());
}
