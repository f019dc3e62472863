/*
 * Checks how PaintFace draws each button look, pixel by pixel. Each case starts from a fixed input
 * that sets the back colour, the ambient colour and a test system palette. Step functions then
 * change that input to one state, the face is painted onto an 89 by 33 image filled with kCleared,
 * and chosen pixels are compared. The returned FaceResult is also checked for whether a region was
 * applied and for its surface and fore colours. The remaining tests cover rules that hold across
 * pixels: how AmberGlow reacts to the back colour and to its height, that the capsule stays inside
 * its region and keeps its corner-block counts, that every style copes with any size or state, and
 * that unknown styles paint nothing.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "button/draw/draw_test_support.h"
#include "ui/button/draw/button_face.h"
#include "ui/button/draw/button_region.h"
#include "ui/button/draw/capsule_maps.h"

using namespace ButtonDraw;

namespace {

// Default image size. Every PixelCheck coordinate assumes it, so the right edge is x = 88 and the
// bottom edge is y = 32.
constexpr int W = 89;
constexpr int H = 33;
// Fill colour of each image before painting. A pixel that a style leaves alone keeps this value,
// and OtherStyleValuesPaintNoFace compares whole images against it.
constexpr quint32 kCleared = Rgb(12, 34, 56);
// Passed as AmbientBackColor. It shows where a look lets its container show through, such as
// DropShadow's right column and the capsule's holes, and it is the surfaceColor several looks
// report.
constexpr quint32 kAmbient = Rgb(90, 80, 70);
constexpr quint32 kWhite = Rgb(255, 255, 255);
// Expected for the outer frame of a Classic3D default button and for its frame while pressed.
constexpr quint32 kBlack = Rgb(0, 0, 0);

// Each field gets a value different from every other, so a matched pixel shows which palette entry
// a look drew with. Fields not set here keep SystemPalette's defaults.
SystemPalette testSystemColors() {
    SystemPalette sys;
    sys.highlight = Rgb(250, 251, 252);
    sys.light = Rgb(220, 221, 222);
    sys.shadow = Rgb(128, 129, 130);
    sys.darkShadow = Rgb(60, 61, 62);
    sys.appWorkspace = Rgb(100, 110, 120);
    sys.grayText = Rgb(109, 108, 107);
    sys.buttonText = Rgb(1, 2, 3);
    return sys;
}

// XOR with 0x00FFFFFF flips all three colour bytes and leaves the top byte alone, so a focus-frame
// pixel is expected as the exact inverse of the pixel beneath it. For example, inverted(Rgb(184,
// 209, 244)) is Rgb(71, 46, 11).
constexpr quint32 inverted(quint32 color) {
    return color ^ 0x00FFFFFFu;
}

// Capsule colours are written 0xRRGGBB, as in the maps.
constexpr quint32 hex(quint32 rrggbb) {
    // Runs the value through the same fromPixel conversion that `at` applies to pixels read from
    // an image, so a map colour and a read-back pixel compare in the same byte order.
    return fromPixel(rrggbb);
}

// One expected colour, in the system's byte order, at pixel (x, y) of the painted image.
struct PixelCheck {
    int x, y;
    quint32 expected;
};

// A named state of one style and what it must produce. `region`, `surface` and `fore` are compared
// with the FaceResult on every run, so a case that leaves them at false and nullopt asserts that
// no region is applied and no colours are reported.
struct LookCase {
    std::string name;
    int style;
    quint32 backColor;
    std::function<void(FaceInput&)> setup;
    std::vector<PixelCheck> checks;
    bool region = false;
    std::optional<quint32> surface = std::nullopt;
    std::optional<quint32> fore = std::nullopt;
};

// Only the back colour, the ambient colour and the palette are set here. Every other field keeps
// FaceInput's defaults, and the step functions below change the input from there.
FaceInput baseInput(quint32 backColor) {
    FaceInput in;
    in.BackColor = backColor;
    in.AmbientBackColor = kAmbient;
    in.system = testSystemColors();
    return in;
}

// Each call paints into a freshly filled image, so no case sees pixels left by another. `result`
// is filled only when a pointer is given, and `w` and `h` let tests change the size.
QImage paint(int style, const FaceInput& in, FaceResult* result = nullptr, int w = W, int h = H) {
    QImage image = blankImage(w, h, kCleared);
    const FaceResult r = PaintFace(style, in, image);
    if (result) {
        *result = r;
    }
    return image;
}

// Runs every case through the same path: base input, then the setup steps, then paint, then the
// pixel checks and the three result fields.
void runCases(const std::vector<LookCase>& cases) {
    for (const LookCase& c : cases) {
        FaceInput in = baseInput(c.backColor);
        if (c.setup) {
            c.setup(in);
        }
        FaceResult result;
        const QImage image = paint(c.style, in, &result);
        for (const PixelCheck& p : c.checks) {
            // Compares the describe() strings rather than raw numbers, so a failure prints
            // readable RGB values together with the case name and the coordinates.
            EXPECT_EQ(describe(at(image, p.x, p.y)), describe(p.expected))
                << c.name << " at " << p.x << "," << p.y;
        }
        EXPECT_EQ(result.regionApplied, c.region) << c.name;
        EXPECT_EQ(result.surfaceColor, c.surface) << c.name;
        EXPECT_EQ(result.foreColor, c.fore) << c.name;
    }
}

// Each step sets only the fields its state needs. `checked` needs both CheckBoxMode and Value,
// `focused` also marks the parent window active, and `focusFrame` adds ShowFocusRect on top of
// that.
void normal(FaceInput&) {}
void hot(FaceInput& in) {
    in.mState = StateHot;
}
void down(FaceInput& in) {
    in.mState = StateDown;
}
void disabled(FaceInput& in) {
    in.Enabled = false;
}
void checked(FaceInput& in) {
    in.CheckBoxMode = in.Value = true;
}
void focused(FaceInput& in) {
    in.mHasFocus = in.mParentActive = true;
}
void focusFrame(FaceInput& in) {
    in.mHasFocus = in.mParentActive = in.ShowFocusRect = true;
}

// The fold expression calls the steps left to right on the same input, so a later step overrides
// an earlier one. For example, all(disabled, hot) first clears Enabled and then sets mState to
// StateHot.
template <typename... Steps> std::function<void(FaceInput&)> all(Steps... steps) {
    return [=](FaceInput& in) { (steps(in), ...); };
}

// The back colour the AmberGlow cases use. With it the frame is kAmberFrame; with Rgb(200, 200,
// 200) the corner is Rgb(113, 113, 113). In both cases the frame is 87 below the back colour in
// each channel.
constexpr quint32 kAmberBack = Rgb(173, 209, 255);
constexpr quint32 kAmberFrame = Rgb(86, 122, 168);

} // namespace

// The four frame points, one at the middle of each edge, are appended to every state's checks.
// Column x = 5 samples the top row 1, row 11 and row 12 on either side of the band split, and the
// bottom row 31. In the normal state row 12 is the plain back colour.
TEST(AmberGlow, PaintsItsBandsAndFrameInEveryState) {
    const quint32 bg = kAmberBack;
    const std::vector<PixelCheck> frame = {
        {0, 0, kAmberFrame}, {40, 0, kAmberFrame}, {88, 16, kAmberFrame}, {40, 32, kAmberFrame}};
    const auto withFrame = [&](std::vector<PixelCheck> checks) {
        checks.insert(checks.end(), frame.begin(), frame.end());
        return checks;
    };
    runCases({
        {"normal", AmberGlow, bg, normal,
         withFrame({{5, 1, Rgb(222, 242, 255)},
                    {5, 11, Rgb(182, 218, 255)},
                    {5, 12, bg},
                    {5, 31, Rgb(180, 216, 255)}})},
        {"hot", AmberGlow, bg, hot,
         withFrame({{5, 1, Rgb(255, 254, 221)},
                    {5, 11, Rgb(255, 234, 172)},
                    {5, 12, Rgb(255, 215, 103)},
                    {5, 31, Rgb(255, 227, 150)}})},
        {"pressed", AmberGlow, bg, down,
         withFrame(
             {{5, 1, Rgb(255, 192, 88)}, {5, 11, Rgb(255, 175, 81)}, {5, 12, Rgb(255, 143, 70)}})},
        {"checked", AmberGlow, bg, all(checked, down),
         withFrame({{5, 11, Rgb(255, 192, 111)}, {5, 12, Rgb(255, 171, 63)}})},
        {"checked under the pointer", AmberGlow, bg,
         all(checked, down, [](FaceInput& in) { in.mMouseOver = true; }),
         withFrame({{5, 11, Rgb(255, 175, 81)}, {5, 12, Rgb(255, 143, 70)}})},
        {"other BackColor",
         AmberGlow,
         Rgb(200, 200, 200),
         normal,
         {{5, 12, Rgb(200, 200, 200)}, {0, 0, Rgb(113, 113, 113)}}},
    });
}

// For both hot and pressed, the inside of the button, a one-pixel inset, must be identical under
// two different back colours while the corner pixel (0, 0) differs. So only the frame follows
// BackColor.
TEST(AmberGlow, HotAndPressedKeepTheirAmberWhateverTheBackColor) {
    for (const auto& state : {hot, down}) {
        FaceInput blue = baseInput(kAmberBack);
        FaceInput grey = baseInput(Rgb(200, 200, 200));
        state(blue);
        state(grey);
        const QImage a = paint(AmberGlow, blue);
        const QImage b = paint(AmberGlow, grey);
        EXPECT_EQ(a.copy(1, 1, W - 2, H - 2), b.copy(1, 1, W - 2, H - 2));
        EXPECT_NE(at(a, 0, 0), at(b, 0, 0));
    }
}

// The other input is disabled, shows a focus frame and is the default button. For each of the
// three states its image must equal the plain one, so none of these flags changes this look.
TEST(AmberGlow, LooksTheSameDisabledOrFocused) {
    for (const auto& state : {normal, hot, down}) {
        FaceInput plain = baseInput(kAmberBack);
        state(plain);
        FaceInput other = plain;
        other.Enabled = false;
        focusFrame(other);
        other.mIsDefault = true;
        EXPECT_EQ(paint(AmberGlow, plain), paint(AmberGlow, other));
    }
}

// Each height is paired with the last row drawn in the upper band colour; the next row must
// already have the lower colour. Worked: 33 / 3 = 11, 25 / 3 = 8.33 gives 8, and 27 / 3 = 9.
TEST(AmberGlow, SplitsTheBandsAtARoundedThirdOfTheHeight) {
    struct Case {
        int height, lastUpperRow;
    };
    for (const Case& c : {Case{33, 11}, Case{25, 8}, Case{27, 9}}) {
        FaceInput in = baseInput(kAmberBack);
        in.mState = StateHot;
        const QImage image = paint(AmberGlow, in, nullptr, W, c.height);
        EXPECT_EQ(at(image, 5, c.lastUpperRow), Rgb(255, 234, 172)) << c.height;
        EXPECT_EQ(at(image, 5, c.lastUpperRow + 1), Rgb(255, 215, 103)) << c.height;
    }
}

// Checks the dark outer frame and the lighter corner pixels inside it in every state. "blueRim" is
// the rim shared by a focused button and a default button, in both cases only while the parent
// window is active.
TEST(BlueRim, PaintsItsRimsGradientsAndRoundedFrame) {
    const quint32 bg = Rgb(236, 235, 231);
    const quint32 rimFrame = Rgb(0, 60, 116);
    // Off(RGB(0, 60, 116), 0.3): 76.5 and 136.5 and 192.5 round to even.
    const quint32 rimCorner = Rgb(76, 136, 192);
    const std::vector<PixelCheck> frame = {
        {0, 0, rimFrame},  {40, 0, rimFrame},  {88, 16, rimFrame}, {40, 32, rimFrame},
        {1, 1, rimCorner}, {87, 1, rimCorner}, {1, 31, rimCorner}, {87, 31, rimCorner}};
    const auto withFrame = [&](std::vector<PixelCheck> checks) {
        checks.insert(checks.end(), frame.begin(), frame.end());
        return checks;
    };
    // Left and right columns are checked in pairs (1 with 87, 2 with 86), so the rim must be
    // symmetric. (40, 10) keeps the plain upper gradient even while the rim is blue.
    const std::vector<PixelCheck> blueRim = {
        {5, 1, Rgb(206, 231, 255)},  {5, 2, Rgb(188, 212, 246)},  {1, 5, Rgb(142, 175, 230)},
        {87, 5, Rgb(142, 175, 230)}, {2, 5, Rgb(184, 209, 244)},  {86, 5, Rgb(184, 209, 244)},
        {5, 30, Rgb(137, 173, 228)}, {5, 31, Rgb(105, 130, 238)}, {40, 10, Rgb(249, 248, 244)}};
    runCases({
        {"normal", BlueRim, bg, normal,
         withFrame({{5, 2, Rgb(255, 255, 253)},
                    {40, 10, Rgb(249, 248, 244)},
                    {1, 5, Rgb(246, 245, 243)},
                    {5, 29, Rgb(233, 232, 228)},
                    {5, 30, Rgb(223, 222, 218)},
                    {5, 31, Rgb(213, 212, 208)},
                    {87, 10, Rgb(216, 215, 211)}}),
         true},
        {"focused", BlueRim, bg, focused, withFrame(blueRim), true},
        {"default", BlueRim, bg,
         [](FaceInput& in) {
             // Being the default button gives the blue rim only together with an active parent.
             // The next case, focus in an inactive window, keeps the pale top row Rgb(255, 255,
             // 254) instead.
             in.mIsDefault = true;
             in.mParentActive = true;
         },
         withFrame(blueRim), true},
        {"focused in an inactive window", BlueRim, bg, [](FaceInput& in) { in.mHasFocus = true; },
         withFrame({{5, 1, Rgb(255, 255, 254)}, {1, 5, Rgb(246, 245, 243)}}), true},
        {"focused with focus frame", BlueRim, bg, focusFrame,
         withFrame({{2, 2, inverted(Rgb(184, 209, 244))},
                    {3, 2, Rgb(188, 212, 246)},
                    {4, 2, inverted(Rgb(188, 212, 246))},
                    {86, 2, inverted(Rgb(188, 212, 246))},
                    {2, 30, inverted(Rgb(137, 173, 228))},
                    {40, 30, inverted(Rgb(137, 173, 228))},
                    {41, 30, Rgb(137, 173, 228)}}),
         true},
        {"hot", BlueRim, bg, hot,
         withFrame({{5, 1, Rgb(255, 240, 207)},
                    {5, 2, Rgb(253, 216, 137)},
                    {1, 5, Rgb(249, 189, 73)},
                    {87, 5, Rgb(249, 189, 73)},
                    {2, 5, Rgb(252, 210, 122)},
                    {86, 5, Rgb(252, 210, 122)},
                    {5, 30, Rgb(248, 179, 48)},
                    {5, 31, Rgb(229, 151, 0)},
                    {40, 10, Rgb(249, 248, 244)}})},
        {"pressed", BlueRim, bg, down,
         withFrame({{40, 15, Rgb(223, 222, 218)},
                    {5, 1, Rgb(195, 194, 190)},
                    {1, 5, Rgb(195, 194, 190)},
                    {5, 2, Rgb(210, 210, 206)},
                    {2, 5, Rgb(210, 210, 206)},
                    {5, 31, Rgb(254, 253, 249)},
                    {87, 5, Rgb(246, 245, 241)}})},
        {"disabled",
         BlueRim,
         bg,
         all(disabled, hot, focusFrame),
         {{40, 15, Rgb(244, 243, 239)},
          {2, 2, Rgb(244, 243, 239)},
          {40, 0, Rgb(210, 210, 206)},
          {0, 16, Rgb(210, 210, 206)},
          {1, 1, kWhite},
          {87, 31, kWhite}},
         true},
    });
}

// Samples a few telling pixels of each remaining drawn style, and also whether a region is applied
// and which surface and fore colours are reported. For SilverBevel the fore colour turns white
// both when pressed and when checked and held with the left button, while the other states report
// the palette's button text colour.
TEST(DrawnLooks, PaintTheKeyPixelsOfTheirStates) {
    const quint32 face = Rgb(240, 240, 240);
    // Written as a raw value rather than with Rgb; its three channels are equal, so byte order
    // does not change it.
    const quint32 glass = 0x00E3E3E3;
    const quint32 drop = Rgb(0, 109, 170);
    const quint32 dropLight = Rgb(76, 186, 246);
    const quint32 shaded = Rgb(213, 214, 225);
    const quint32 toolbar = Rgb(202, 225, 252);
    const quint32 side = Rgb(167, 202, 230);
    const quint32 text = testSystemColors().buttonText;
    // In "GlassBlue hot focused" the pixel (2, 2) is inverted, while in "GlassBlue hot default",
    // with ShowFocusRect set but no focus, the same pixel keeps the hot colour. So the focus frame
    // follows mHasFocus, not mIsDefault. The DropShadow cases expect a shadow in columns 85 to 87
    // stepping 128, 160, 192, then ambient at column 88. When pressed, the face moves so that
    // pixels (0, 0) to (2, 2) show the ambient colour and the light edge starts at (3, 3). In
    // "ShadedBack focused" the frame follows mCaptionRect (30, 18, 20, 10): its corners (30, 18)
    // and (49, 27) are inverted while (31, 18) is not. "SideShade focused at design time" sets
    // UserMode false and expects no inversion at (3, 3).
    runCases({
        {"SilverBevel normal",
         SilverBevel,
         face,
         normal,
         {{40, 15, face}, {0, 0, face}},
         true,
         kAmbient,
         text},
        {"SilverBevel hot",
         SilverBevel,
         face,
         hot,
         {{0, 20, Rgb(206, 206, 195)},
          {40, 31, Rgb(215, 210, 198)},
          {87, 10, Rgb(234, 231, 224)},
          {1, 1, Rgb(199, 199, 188)},
          {40, 5, Rgb(251, 251, 248)}},
         false,
         kAmbient,
         text},
        {"SilverBevel pressed",
         SilverBevel,
         face,
         down,
         {{40, 15, Rgb(229, 228, 221)}, {0, 20, Rgb(157, 157, 146)}, {40, 1, Rgb(215, 213, 204)}},
         false,
         kAmbient,
         kWhite},
        {"SilverBevel checked",
         SilverBevel,
         face,
         all(checked, hot),
         {{40, 15, Rgb(254, 254, 254)},
          {0, 20, Rgb(122, 152, 175)},
          {1, 1, Rgb(109, 128, 142)},
          {87, 10, Rgb(242, 240, 237)}},
         false,
         kAmbient,
         text},
        {"SilverBevel checked and held",
         SilverBevel,
         face,
         all(checked, [](FaceInput& in) { in.mLeftDown = true; }),
         {{40, 15, Rgb(229, 228, 221)}},
         false,
         kAmbient,
         kWhite},

        {"GlassBlue disabled",
         GlassBlue,
         glass,
         all(disabled, hot),
         {{40, 15, Rgb(235, 235, 235)},
          {40, 0, Rgb(163, 163, 163)},
          {40, 1, kWhite},
          {1, 1, Rgb(219, 219, 219)}},
         true},
        {"GlassBlue normal",
         GlassBlue,
         glass,
         normal,
         {{40, 0, Rgb(112, 112, 112)}, {40, 1, kWhite}, {1, 1, Rgb(95, 150, 190)}},
         true},
        {"GlassBlue focused",
         GlassBlue,
         glass,
         focused,
         {{40, 0, Rgb(50, 117, 167)}, {40, 1, Rgb(72, 216, 251)}},
         true},
        {"GlassBlue hot",
         GlassBlue,
         glass,
         hot,
         {{40, 0, Rgb(50, 117, 167)},
          {40, 2, Rgb(228, 247, 255)},
          {1, 5, kWhite},
          {2, 5, Rgb(210, 240, 255)},
          {5, 5, Rgb(228, 247, 255)},
          {83, 5, Rgb(228, 247, 255)},
          {86, 5, Rgb(211, 241, 255)},
          {87, 5, kWhite}}},
        {"GlassBlue hot focused",
         GlassBlue,
         glass,
         all(hot, focusFrame),
         {{2, 2, inverted(Rgb(228, 247, 255))}}},
        {"GlassBlue hot default",
         GlassBlue,
         glass,
         all(hot,
             [](FaceInput& in) { in.mIsDefault = in.mParentActive = in.ShowFocusRect = true; }),
         {{2, 2, Rgb(228, 247, 255)}}},
        {"GlassBlue pressed",
         GlassBlue,
         glass,
         down,
         {{40, 0, Rgb(29, 65, 92)},
          {40, 1, Rgb(113, 156, 179)},
          {40, 3, Rgb(185, 217, 236)},
          {1, 2, Rgb(115, 176, 207)},
          {1, 5, Rgb(150, 205, 235)}}},

        {"DropShadow normal",
         DropShadow,
         drop,
         normal,
         {{0, 0, dropLight},
          {40, 15, drop},
          {85, 20, Rgb(128, 128, 128)},
          {86, 20, Rgb(160, 160, 160)},
          {87, 20, Rgb(192, 192, 192)},
          {88, 20, kAmbient},
          {88, 0, kAmbient}},
         true,
         kAmbient},
        {"DropShadow hot",
         DropShadow,
         drop,
         hot,
         {{0, 0, dropLight}, {88, 0, kAmbient}},
         false,
         kAmbient},
        {"DropShadow pressed",
         DropShadow,
         drop,
         down,
         {{0, 0, kAmbient},
          {2, 2, kAmbient},
          {3, 3, dropLight},
          {40, 15, drop},
          {88, 20, dropLight}},
         false,
         kAmbient},
        {"DropShadow disabled",
         DropShadow,
         drop,
         disabled,
         {{40, 15, Rgb(26, 134, 196)}},
         true,
         kAmbient},
        {"DropShadow focused",
         DropShadow,
         drop,
         focusFrame,
         {{3, 3, inverted(drop)}, {4, 3, drop}, {82, 26, inverted(drop)}},
         true,
         kAmbient},

        {"ShadedBack normal",
         ShadedBack,
         shaded,
         normal,
         {{40, 1, kWhite},
          {40, 5, Rgb(241, 242, 245)},
          {40, 20, shaded},
          {40, 0, Rgb(162, 163, 174)},
          {40, 32, Rgb(149, 150, 161)},
          {1, 32, Rgb(162, 163, 174)},
          {1, 1, Rgb(226, 227, 238)}},
         true},
        {"ShadedBack disabled",
         ShadedBack,
         shaded,
         all(disabled, down),
         {{40, 0, Rgb(162, 163, 174)}, {40, 20, shaded}},
         true},
        {"ShadedBack pressed",
         ShadedBack,
         shaded,
         down,
         {{40, 0, Rgb(154, 155, 166)}, {40, 32, Rgb(111, 112, 123)}}},
        {"ShadedBack focused",
         ShadedBack,
         shaded,
         all(focusFrame, [](FaceInput& in) { in.mCaptionRect = QRect(30, 18, 20, 10); }),
         {{30, 18, inverted(shaded)}, {31, 18, shaded}, {49, 27, inverted(shaded)}},
         true},

        {"GlassIce disabled", GlassIce, face, all(disabled, hot), {{0, 0, face}, {1, 1, face}}},
        {"GlassIce normal", GlassIce, face, normal, {{0, 0, face}, {40, 15, face}}, true},
        {"GlassIce hot",
         GlassIce,
         face,
         hot,
         {{0, 0, Rgb(97, 158, 202)},
          {40, 1, kWhite},
          {1, 1, Rgb(174, 234, 255)},
          {40, 2, Rgb(240, 249, 253)},
          {40, 25, Rgb(208, 236, 248)}}},
        {"GlassIce pressed", GlassIce, face, down, {{40, 2, Rgb(177, 222, 241)}}},

        {"BlueFrame normal", BlueFrame, face, normal, {{40, 0, kWhite}, {40, 32, face}}},
        {"BlueFrame hot",
         BlueFrame,
         face,
         hot,
         {{40, 15, Rgb(193, 210, 238)}, {0, 0, Rgb(49, 106, 197)}}},
        {"BlueFrame pressed",
         BlueFrame,
         face,
         down,
         {{40, 15, Rgb(152, 181, 226)}, {0, 0, Rgb(75, 75, 111)}}},
        {"BlueFrame checked",
         BlueFrame,
         face,
         checked,
         {{40, 15, Rgb(225, 230, 232)}, {0, 0, Rgb(88, 88, 124)}}},
        {"BlueFrame checked hot",
         BlueFrame,
         face,
         all(checked, hot),
         {{40, 15, Rgb(152, 181, 226)}, {0, 0, Rgb(49, 106, 197)}}},
        {"BlueFrame disabled hot",
         BlueFrame,
         face,
         all(disabled, hot),
         {{40, 15, Rgb(193, 210, 238)}}},

        {"GlossBack normal",
         GlossBack,
         kAmberBack,
         normal,
         {{1, 1, Rgb(46, 82, 128)},
          {40, 0, Rgb(89, 125, 171)},
          {40, 1, Rgb(224, 244, 255)},
          {40, 5, kAmberBack}},
         true},
        {"GlossBack hot",
         GlossBack,
         kAmberBack,
         hot,
         {{40, 0, Rgb(102, 138, 184)}, {40, 5, Rgb(186, 222, 255)}, {1, 1, Rgb(46, 82, 128)}}},
        {"GlossBack pressed",
         GlossBack,
         kAmberBack,
         down,
         {{40, 0, Rgb(81, 117, 163)}, {40, 5, Rgb(165, 201, 247)}}},

        {"AmberToolbar normal",
         AmberToolbar,
         toolbar,
         normal,
         {{0, 0, Rgb(215, 238, 255)}, {40, 32, Rgb(171, 194, 221)}},
         true},
        {"AmberToolbar hot",
         AmberToolbar,
         toolbar,
         hot,
         {{0, 0, Rgb(0, 0, 128)}, {40, 1, Rgb(255, 243, 203)}}},
        {"AmberToolbar checked",
         AmberToolbar,
         toolbar,
         all(checked, down),
         {{0, 0, Rgb(0, 0, 128)}, {40, 1, Rgb(255, 212, 139)}}},
        {"AmberToolbar checked under the pointer",
         AmberToolbar,
         toolbar,
         all(checked, down, [](FaceInput& in) { in.mMouseOver = true; }),
         {{40, 1, Rgb(254, 147, 80)}}},

        {"SideShade normal",
         SideShade,
         side,
         normal,
         {{0, 15, Rgb(126, 128, 125)}, {1, 15, side}, {87, 15, Rgb(186, 221, 249)}},
         true},
        {"SideShade checked", SideShade, side, checked, {{1, 15, Rgb(154, 189, 217)}}},
        {"SideShade focused", SideShade, side, focusFrame, {{3, 3, inverted(side)}}, true},
        {"SideShade focused at design time",
         SideShade,
         side,
         all(focusFrame, [](FaceInput& in) { in.UserMode = false; }),
         {{3, 3, side}},
         true},
    });
}

// Most expected colours are read straight from the test palette, so each edge must be drawn with
// that exact SystemPalette field. Classic3D's default case expects a black outer frame, the
// app-workspace colour just inside it, and a focus inversion at (4, 4) next to an untouched (5,
// 4).
TEST(EdgeStyles, DrawThePlatformEdgesForEachState) {
    const quint32 bg = Rgb(240, 240, 240);
    const SystemPalette sys = testSystemColors();
    runCases({
        {"Classic3D normal",
         Classic3D,
         bg,
         normal,
         {{0, 0, sys.light},
          {88, 0, sys.darkShadow},
          {0, 32, sys.darkShadow},
          {1, 1, sys.highlight},
          {87, 1, sys.shadow},
          {40, 15, bg}},
         true},
        {"Classic3D default",
         Classic3D,
         bg,
         [](FaceInput& in) { in.mIsDefault = in.mParentActive = in.ShowFocusRect = true; },
         {{0, 0, kBlack},
          {88, 32, kBlack},
          {87, 31, sys.appWorkspace},
          {1, 1, sys.highlight},
          {86, 30, sys.shadow},
          {4, 4, inverted(bg)},
          {5, 4, bg}},
         true},
        {"Classic3D default at design time",
         Classic3D,
         bg,
         [](FaceInput& in) {
             // The default frame stays black, but with UserMode false the focus mark at (4, 4) is
             // not drawn.
             in.mIsDefault = in.mParentActive = in.ShowFocusRect = true;
             in.UserMode = false;
         },
         {{0, 0, kBlack}, {4, 4, bg}},
         true},
        {"Classic3D pressed",
         Classic3D,
         bg,
         all(down, focusFrame),
         {{0, 0, kBlack}, {1, 1, Rgb(172, 168, 153)}, {4, 4, inverted(bg)}}},
        {"Classic3D checked",
         Classic3D,
         bg,
         all(checked, focusFrame),
         {{0, 0, sys.shadow},
          {1, 1, sys.darkShadow},
          {4, 4, sys.appWorkspace},
          {85, 29, sys.appWorkspace},
          {40, 15, Rgb(245, 245, 245)}}},
        {"SoftEdge normal",
         SoftEdge,
         bg,
         normal,
         {{0, 0, sys.highlight}, {88, 32, sys.shadow}, {1, 1, bg}},
         true},
        {"SoftEdge pressed",
         SoftEdge,
         bg,
         down,
         {{0, 0, sys.grayText},
          {88, 0, sys.grayText},
          {0, 32, sys.grayText},
          {88, 20, kWhite},
          {40, 32, kWhite}}},
        {"SoftEdge focused", SoftEdge, bg, focusFrame, {{3, 3, inverted(bg)}}, true},
        {"FlatRaised normal", FlatRaised, bg, normal, {{0, 0, bg}}, true},
        {"FlatRaised hot", FlatRaised, bg, hot, {{0, 0, sys.light}, {1, 1, sys.highlight}}},
        {"FlatRaised pressed",
         FlatRaised,
         bg,
         down,
         {{0, 0, sys.shadow}, {1, 1, sys.darkShadow}, {88, 32, sys.highlight}}},
        {"FlatThin hot", FlatThin, bg, hot, {{0, 0, sys.highlight}, {1, 1, bg}}},
        {"FlatThin checked",
         FlatThin,
         bg,
         all(checked, focusFrame),
         {{0, 0, Rgb(245, 245, 245)}, {3, 3, Rgb(245, 245, 245)}}},
    });
}

// Checks whole sample rows of the capsule maps, plus single pixels. Row 0 of the normal look and
// row 8 of the hot map are compared pixel by pixel from x = 0.
TEST(PixelCapsule, PaintsItsMapsWithTheSampleRows) {
    const std::vector<quint32> normalRow0 = {
        0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFEFEFE, 0xE6E6E6, 0xACACAC,
        0x7A7A7A, 0x6C6C6C, 0x6B6B6B, 0x6F6F6F, 0x6F6F71, 0x707072, 0x666867, 0x6B6D6C, 0x6A6967};
    const std::vector<quint32> hotRow8 = {
        0xFDFDFD, 0xC5C5CA, 0x1F2A68, 0x0C3EB2, 0x195DCC, 0x1B69CE, 0x2575CE, 0x3881CD, 0x4084C5,
        0x4E89C5, 0x528DC9, 0x538EC8, 0x5792CC, 0x5D93CF, 0x5E94D0, 0x6399CE, 0x6399CE, 0x6399CE};
    // Builds one check per map entry along row y. A zero entry is taken as a hole and expects
    // `hole` in place of a map colour.
    const auto row = [](int y, const std::vector<quint32>& rrggbb, quint32 hole) {
        std::vector<PixelCheck> checks;
        for (int x = 0; x < int(rrggbb.size()); ++x) {
            checks.push_back({x, y, rrggbb[size_t(x)] ? hex(rrggbb[size_t(x)]) : hole});
        }
        return checks;
    };
    const auto plus = [](std::vector<PixelCheck> a, const std::vector<PixelCheck>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const quint32 bg = Rgb(208, 208, 208);
    // Only the normal state reports a region applied; every state reports kAmbient as its surface
    // colour. The "focused" case uses the hot row 8, so focus alone gives the same row as the hot
    // map.
    runCases({
        {"normal", PixelCapsule, bg, normal,
         plus(row(0, normalRow0, kAmbient), {{40, 0, hex(0x6A6967)},
                                             {40, 15, hex(0xE8E7EA)},
                                             {1, 15, hex(0xA0A0A0)},
                                             {87, 15, hex(0x9C9C9C)},
                                             {40, 31, hex(0x545454)},
                                             {88, 0, kAmbient}}),
         true, kAmbient},
        {"focused", PixelCapsule, bg, focused,
         plus(row(8, hotRow8, kAmbient), {{40, 15, hex(0x6AA6E2)}, {40, 0, hex(0x080645)}}), false,
         kAmbient},
        {"checked",
         PixelCapsule,
         bg,
         checked,
         {{40, 15, hex(0x6A9BCC)}, {40, 0, hex(0x0A093C)}, {2, 15, hex(0x172D63)}},
         false,
         kAmbient},
        {"focused and pressed",
         PixelCapsule,
         bg,
         all(focused, down),
         {{40, 15, hex(0x6A9BCC)}},
         false,
         kAmbient},
    });
}

// Repainting with a very different BackColor must give an identical image, so the capsule takes
// its colours only from its maps. Painted pixels are counted against kAmbient rather than
// kCleared, so every pixel outside ButtonRegion must end up ambient; one left at kCleared would
// fail the containment check.
TEST(PixelCapsule, IgnoresBackColorAndStaysInsideItsRoundedRegion) {
    const QRegion region = ButtonRegion(PixelCapsule, W, H);
    for (const auto& state : {normal, hot, down}) {
        FaceInput in = baseInput(Rgb(208, 208, 208));
        state(in);
        const QImage image = paint(PixelCapsule, in);
        in.BackColor = Rgb(10, 200, 30);
        EXPECT_EQ(paint(PixelCapsule, in), image);
        for (const auto& [x, y] : paintedPixels(image, kAmbient)) {
            EXPECT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
        }
    }
}

// Counts are listed as top-left, bottom-left, top-right, bottom-right. Hot and pressed must match
// in count and also in where their holes lie: every index of the rows * columns block must be a
// hole in both maps or in neither.
TEST(PixelCapsule, CornerBlocksHoldTheirPixelCounts) {
    const auto counts = [](const CapsuleLook& look) {
        return std::vector<int>{look.topLeft.paintedCount(), look.bottomLeft.paintedCount(),
                                look.topRight.paintedCount(), look.bottomRight.paintedCount()};
    };
    EXPECT_EQ(counts(capsuleNormal()), (std::vector<int>{212, 172, 210, 155}));
    EXPECT_EQ(counts(capsuleHot()), (std::vector<int>{176, 213, 174, 197}));
    EXPECT_EQ(counts(capsuleDown()), (std::vector<int>{176, 213, 174, 197}));
    // Hot and pressed paint the same places.
    for (const auto& [hot, pressed] : {std::pair{capsuleHot().topLeft, capsuleDown().topLeft},
                                       {capsuleHot().bottomLeft, capsuleDown().bottomLeft},
                                       {capsuleHot().topRight, capsuleDown().topRight},
                                       {capsuleHot().bottomRight, capsuleDown().bottomRight}}) {
        for (int i = 0; i < hot.rows * hot.columns; ++i) {
            EXPECT_EQ(hot.pixels[i] == kCapsuleHole, pressed.pixels[i] == kCapsuleHole) << i;
        }
    }
}

// Sweeps the styles from -1 to 16, including values outside the known ones, sizes down to 0 by 0,
// the unknown state 7, and every flag set or cleared together, with a caption rectangle larger
// than any image. The only assertion is that the image keeps its size; each combination must still
// finish painting.
TEST(PaintFace, EveryLookCopesWithAnySizeAndState) {
    for (int style = -1; style <= 16; ++style) {
        for (const auto& [w, h] : {std::pair{0, 0}, {1, 1}, {2, 3}, {7, 5}, {20, 10}, {300, 120}}) {
            for (int state : std::vector<int>{StateNormal, StateHot, StateDown, 7}) {
                for (bool flags : {false, true}) {
                    FaceInput in = baseInput(Rgb(100, 150, 200));
                    in.mState = state;
                    in.Enabled = !flags;
                    in.CheckBoxMode = in.Value = in.mHasFocus = in.mIsDefault = flags;
                    in.mParentActive = in.ShowFocusRect = in.mMouseOver = flags;
                    in.mCaptionRect = QRect(-5, -5, 400, 400);
                    const QImage image = paint(style, in, nullptr, w, h);
                    EXPECT_EQ(image.size(), QSize(w, h));
                }
            }
        }
    }
}

// For 16, 255 and -1 the image must stay exactly as filled with kCleared and no region may be
// applied. Together with the sweep above, this shows the known styles lie below 16.
TEST(PaintFace, OtherStyleValuesPaintNoFace) {
    for (int style : std::vector<int>{16, 255, -1}) {
        FaceResult result;
        const QImage image = paint(style, baseInput(kAmberBack), &result);
        EXPECT_EQ(image, blankImage(W, H, kCleared));
        EXPECT_FALSE(result.regionApplied);
    }
}
