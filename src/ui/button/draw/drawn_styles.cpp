/*
 * Paints the faces of eleven button looks into a ButtonCanvas. Each routine picks a branch from
 * the checked flag, the enabled flag and mState, then lays fills, gradients, frames and lines back
 * to front, so each later call covers the earlier ones where they meet. Each routine reads only
 * its FaceInput and the canvas size. It reports side effects through the FaceResult it returns:
 * regionApplied when the look's window region should be set again, surfaceColor when the canvas
 * was first cleared to the container's colour, and foreColor when the caption colour changes. Two
 * local helpers hold the band and rim layouts that several states reuse.
 */
#include "ui/button/draw/drawn_styles.h"

#include "ui/button/draw/button_color.h"

namespace ButtonDraw {

namespace {

// The direction argument of FillGradient: kDown for the vertical bands, kAcross for the
// side-to-side shades of GlassBlue and SideShade.
constexpr int kAcross = 0;
constexpr int kDown = 1;
constexpr quint32 kWhite = Rgb(255, 255, 255);

// Two gradient bands running down, the lower starting where the upper ends.
struct Bands {
    quint32 upperFrom, upperTo, lowerFrom, lowerTo;
};

// The lower band starts at row split. AmberGlow passes split and lower so that together they cover
// the height, for example 10 and 17 for h = 27.
void paintBands(ButtonCanvas& c, int split, int lowerHeight, const Bands& bands) {
    const int w = c.width();
    c.FillGradient(0, 0, w, split, bands.upperFrom, bands.upperTo, kDown);
    c.FillGradient(0, split, w, lowerHeight, bands.lowerFrom, bands.lowerTo, kDown);
}

// The rim of BlueRim's focused and hot looks: two top lines, two side pairs, two bottom lines.
struct Rim {
    quint32 top1, top2, outerSides, innerSides, bottom3, bottom2;
};

// Top lines go on rows 1 and 2, bottom lines on h - 3 and h - 2, the outer sides on columns 1 and
// w - 2 and the inner sides on 2 and w - 3. Each right line starts one row lower than its left
// partner. Row 0, column 0 and the outer frame are left to the caller, which draws them
// afterwards.
void paintRim(ButtonCanvas& c, const Rim& rim) {
    const int w = c.width();
    const int h = c.height();
    c.StrokeLine(1, 1, w - 2, 1, rim.top1);
    c.StrokeLine(1, 2, w - 2, 2, rim.top2);
    c.StrokeLine(1, 1, 1, h - 2, rim.outerSides);
    c.StrokeLine(w - 2, 2, w - 2, h - 2, rim.outerSides);
    c.StrokeLine(2, 2, 2, h - 3, rim.innerSides);
    c.StrokeLine(w - 3, 3, w - 3, h - 3, rim.innerSides);
    c.StrokeLine(2, h - 3, w - 2, h - 3, rim.bottom3);
    c.StrokeLine(2, h - 2, w - 2, h - 2, rim.bottom2);
}

} // namespace

// Splits the face at h / 2.7 into a shorter upper band and a taller lower band: for h = 27 the
// split is row 10 and the lower band is 17 rows; for h = 20 they are 7 and 13. Every path returns
// an empty result, so this look never asks for its region again.
FaceResult PaintAmberGlow(const FaceInput& in, ButtonCanvas& c) {
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    const int split = roundHalfEven(h / 2.7);
    const int lower = roundHalfEven(h - h / 2.7);
    const quint32 frame = OffsetColor(bg, -0.34f);
    // Shared by the pressed state and by a checked button under the pointer, so both look the
    // same.
    const Bands pressed{Rgb(255, 193, 88), Rgb(255, 175, 81), Rgb(255, 143, 70), Rgb(255, 211, 95)};

    // A checked button ignores mState. It shows the lighter checked bands, and under the pointer
    // it repaints with the pressed bands and frames a second time over the first pass.
    if (in.checked()) {
        paintBands(c, split, lower,
                   {Rgb(255, 217, 169), Rgb(255, 192, 111), Rgb(255, 171, 63), Rgb(255, 225, 117)});
        c.FrameBox(0, 0, w, h, frame);
        if (in.mMouseOver) {
            paintBands(c, split, lower, pressed);
            c.FrameBox(0, 0, w, h, frame);
        }
        return {};
    }
    switch (in.mState) {
    case StateNormal:
        // Normal is the only state whose bands come from the back colour; hot and pressed use
        // fixed amber colours.
        c.FillBox(bg, 0, 0, w, h);
        paintBands(c, split, lower,
                   {AverageColors(OffsetColor(bg, 0.09f), kWhite),
                    AverageColors(OffsetColor(bg, 0.07f), bg), bg, OffsetColor(bg, 0.03f)});
        break;
    case StateHot:
        paintBands(
            c, split, lower,
            {Rgb(255, 255, 225), Rgb(255, 234, 172), Rgb(255, 215, 103), Rgb(255, 228, 153)});
        break;
    case StateDown:
        paintBands(c, split, lower, pressed);
        break;
    // An unknown state leaves the canvas as it was and draws no frame.
    default:
        return {};
    }
    c.FrameBox(0, 0, w, h, frame);
    return {};
}

// regionApplied is set only for the disabled and normal faces. The dark blue frame and its corner
// marks come last in every enabled state, so they sit over any rim or shading line.
FaceResult PaintBlueRim(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;

    // A disabled button skips the state handling and never gets the focus rectangle or the blue
    // frame; its fill, frame and corner marks all derive from the back colour.
    if (!in.Enabled) {
        result.regionApplied = true;
        c.FillBox(OffsetColor(bg, 0.03f), 0, 0, w, h);
        c.FrameBox(0, 0, w, h, OffsetColor(bg, -0.1f));
        c.MarkCornerPixels(OffsetColor(bg, 0.2f));
        return result;
    }
    // A full-height gradient with a five-row strip painted over its top; normal and hot share it.
    const auto gradients = [&] {
        c.FillGradient(0, 0, w, h, OffsetColor(bg, 0.07f), bg, kDown);
        c.FillGradient(0, 0, w, 5, OffsetColor(bg, 0.2f), OffsetColor(bg, 0.08f), kDown);
    };
    const bool focusLook = in.mParentActive && in.focusedOrDefault();
    switch (in.mState) {
    case StateNormal:
        result.regionApplied = true;
        gradients();
        // These lines shade the bottom rows and the right column from the back colour, and the
        // left column is half white.
        c.StrokeLine(1, h - 2, w - 2, h - 2, OffsetColor(bg, -0.09f));
        c.StrokeLine(1, h - 3, w - 2, h - 3, OffsetColor(bg, -0.05f));
        c.StrokeLine(1, h - 4, w - 2, h - 4, OffsetColor(bg, -0.01f));
        c.StrokeLine(w - 2, 2, w - 2, h - 2, OffsetColor(bg, -0.08f));
        c.StrokeLine(1, 1, 1, h - 2, AverageColors(kWhite, bg));
        // The focused rim is drawn over these lines and covers all of them except the one on row h
        // - 4.
        if (focusLook) {
            paintRim(c, {Rgb(206, 231, 255), Rgb(188, 212, 246), Rgb(142, 175, 230),
                         Rgb(184, 209, 244), Rgb(137, 173, 228), Rgb(105, 130, 238)});
        }
        break;
    case StateHot:
        // Hot always shows a rim, whether or not the button has focus.
        gradients();
        paintRim(c, {Rgb(255, 240, 207), Rgb(253, 216, 137), Rgb(249, 189, 73), Rgb(252, 210, 122),
                     Rgb(248, 179, 48), Rgb(229, 151, 0)});
        break;
    case StateDown:
        // Pressed gives the top and left lines negative offsets and the bottom and right lines
        // positive ones, the reverse of the normal shading.
        c.FillBox(OffsetColor(bg, -0.05f), 0, 0, w, h);
        c.StrokeLine(1, 1, w - 2, 1, OffsetColor(bg, -0.16f));
        c.StrokeLine(1, 2, w - 2, 2, OffsetColor(bg, -0.1f));
        c.StrokeLine(1, h - 2, w - 2, h - 2, OffsetColor(bg, 0.07f));
        c.StrokeLine(1, 1, 1, h - 2, OffsetColor(bg, -0.16f));
        c.StrokeLine(2, 2, 2, h - 2, OffsetColor(bg, -0.1f));
        c.StrokeLine(w - 2, 2, w - 2, h - 2, OffsetColor(bg, 0.04f));
        break;
    default:
        break;
    }
    // The rectangle is drawn in every enabled state, pressed included.
    if (focusLook && in.ShowFocusRect) {
        c.drawFocusRect(2, 2, w - 2, h - 2);
    }
    c.FrameBox(0, 0, w, h, Rgb(0, 60, 116));
    c.MarkCornerPixels(OffsetColor(Rgb(0, 60, 116), 0.3f));
    return result;
}

FaceResult PaintSilverBevel(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    // The parts the rounded region cuts off show the parent's colour.
    result.surfaceColor = in.AmbientBackColor;
    c.clear(in.AmbientBackColor);

    // A checked button under a held left button is treated as pressed, so it skips the checked
    // branch below and gets the pressed face.
    int state = in.mState;
    if (in.checked() && in.mLeftDown) {
        state = StateDown;
    }
    // The checked face is near-white with its own frame; hot only adds four lighter lines along
    // the bottom and right. It returns without asking for the region.
    if (in.checked() && state != StateDown) {
        c.FillBox(Rgb(254, 254, 254), 0, 0, w, h);
        result.foreColor = in.system.buttonText;
        c.FrameBox(0, 0, w, h, Rgb(122, 152, 175));
        c.MarkCornerPixels(OffsetColor(Rgb(160, 179, 193), -0.2f));
        if (state == StateHot) {
            c.StrokeLine(w - 2, 2, w - 2, h - 2, Rgb(242, 240, 237));
            c.StrokeLine(2, h - 2, w - 2, h - 2, Rgb(228, 222, 216));
            c.StrokeLine(1, h - 3, w - 1, h - 3, Rgb(239, 236, 232));
            c.StrokeLine(1, h - 4, w - 1, h - 4, Rgb(250, 249, 248));
        }
        return result;
    }
    switch (state) {
    // Normal is a plain back-colour fill with no frame or corner marks; bevel lines appear only
    // when hot or pressed.
    case StateNormal:
        result.regionApplied = true;
        c.FillBox(bg, 0, 0, w, h);
        break;
    case StateHot: {
        // Two gradients of half the height each; for h = 24 the second starts at row 12.
        const int half = roundHalfEven(h / 2.0);
        c.FillGradient(0, 0, w, half, Rgb(254, 254, 253), Rgb(244, 244, 238), kDown);
        c.FillGradient(0, half, w, half, Rgb(244, 244, 238), Rgb(241, 241, 234), kDown);
        c.StrokeLine(w - 2, 2, w - 2, h - 2, Rgb(234, 231, 224));
        c.StrokeLine(w - 3, 2, w - 3, h - 2, Rgb(240, 240, 234));
        c.StrokeLine(0, h - 4, w, h - 4, Rgb(238, 237, 229));
        c.StrokeLine(0, h - 3, w, h - 3, Rgb(228, 225, 214));
        c.StrokeLine(0, h - 2, w, h - 2, Rgb(215, 210, 198));
        c.FrameBox(0, 0, w, h, Rgb(206, 206, 195));
        c.MarkCornerPixels(OffsetColor(Rgb(212, 212, 201), -0.05f));
        break;
    }
    case StateDown:
        c.FillBox(Rgb(229, 228, 221), 0, 0, w, h);
        c.StrokeLine(1, 1, w - 2, 1, OffsetColor(Rgb(220, 218, 209), -0.02f));
        c.StrokeLine(1, 2, w - 2, 2, OffsetColor(Rgb(227, 225, 218), -0.02f));
        c.StrokeLine(1, h - 3, w - 2, h - 3, OffsetColor(Rgb(230, 229, 222), 0.02f));
        c.StrokeLine(1, h - 2, w - 2, h - 2, OffsetColor(Rgb(235, 234, 229), 0.02f));
        c.FrameBox(0, 0, w, h, Rgb(157, 157, 146));
        c.MarkCornerPixels(OffsetColor(Rgb(181, 180, 171), -0.2f));
        break;
    // An unknown state returns with surfaceColor set but foreColor left unchanged.
    default:
        return result;
    }
    // Only this look sets foreColor: white while pressed, the system button text colour otherwise.
    result.foreColor = state == StateDown ? kWhite : in.system.buttonText;
    return result;
}

FaceResult PaintGlassBlue(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    // m is the middle row, and u and v size the upper and lower side shades: for h = 24, m = 12, u
    // = 10 and v = 11. The upper shade starts at row 3 and the lower at row m.
    const int m = roundHalfEven(h / 2.0);
    const int u = roundHalfEven(h / 2.0 - 2);
    const int v = roundHalfEven(h - h / 2.0 - 1);

    // The disabled face gets a double frame from the back colour and asks for its region; it never
    // draws a focus rectangle.
    if (!in.Enabled) {
        result.regionApplied = true;
        c.FillBox(OffsetColor(bg, 0.03f), 0, 0, w, h);
        c.FrameBox(0, 0, w, h, OffsetColor(bg, -0.25f));
        c.FrameBox(1, 1, w - 2, h - 2, OffsetColor(bg, 0.25f));
        c.MarkCornerPixels(OffsetColor(bg, -0.03f));
        return result;
    }
    // Five-pixel shades running across both sides, mirrored on the right.
    const auto sideShades = [&](quint32 upperOuter, quint32 upperInner, quint32 lowerOuter,
                                quint32 lowerInner) {
        // Each shade is five columns wide, at x = 1 on the left and x = w - 6 on the right. The
        // right side swaps its end colours so the outer colour stays at the outer edge.
        c.FillGradient(1, 3, 5, u, upperOuter, upperInner, kAcross);
        c.FillGradient(1, m, 5, v, lowerOuter, lowerInner, kAcross);
        c.FillGradient(w - 6, 3, 5, u, upperInner, upperOuter, kAcross);
        c.FillGradient(w - 6, m, 5, v, lowerInner, lowerOuter, kAcross);
    };
    switch (in.mState) {
    case StateNormal:
        result.regionApplied = true;
        c.FillGradient(1, 1, w - 1, h, OffsetColor(bg, 0.05f), bg, kDown);
        c.FillGradient(1, m, w - 2, h - 2, OffsetColor(bg, -0.02f), OffsetColor(bg, -0.15f), kDown);
        c.FrameBox(0, 0, w, h, Rgb(112, 112, 112));
        c.FrameBox(1, 1, w - 2, h - 2, kWhite);
        // The focused frames are painted over the grey and white pair, so a focused normal button
        // shows only the blue pair.
        if (in.mParentActive && in.focusedOrDefault()) {
            c.FrameBox(0, 0, w, h, Rgb(50, 117, 167));
            c.FrameBox(1, 1, w - 2, h - 2, Rgb(72, 216, 251));
        }
        break;
    case StateHot:
        c.FillGradient(1, 1, w - 2, m, Rgb(228, 247, 255), Rgb(218, 243, 255), kDown);
        c.FillGradient(1, m, w - 2, h - 2, Rgb(193, 233, 255), Rgb(174, 225, 253), kDown);
        sideShades(Rgb(205, 238, 255), Rgb(228, 247, 255), Rgb(143, 214, 250),
                   OffsetColor(Rgb(172, 225, 253), 0.01f));
        c.FrameBox(0, 0, w, h, Rgb(50, 117, 167));
        c.FrameBox(1, 1, w - 2, h - 2, kWhite);
        break;
    case StateDown:
        // Both gradients have equal end colours, so the pressed fills are flat; the lines and side
        // shades below give the depth.
        c.FillGradient(1, 1, w - 1, h, Rgb(194, 228, 246), Rgb(194, 228, 246), kDown);
        c.FillGradient(1, m, w - 2, h - 2, Rgb(154, 210, 240), Rgb(154, 210, 240), kDown);
        c.FrameBox(0, 0, w, h, Rgb(29, 65, 92));
        c.StrokeLine(1, 1, w - 1, 1, Rgb(113, 156, 179));
        c.StrokeLine(1, 2, w - 1, 2, Rgb(169, 198, 214));
        c.StrokeLine(1, 3, w - 1, 3, Rgb(185, 217, 236));
        c.StrokeLine(1, 1, 1, roundHalfEven(h / 2.0 - 1), Rgb(115, 176, 207));
        c.StrokeLine(1, m, 1, v, Rgb(43, 145, 197));
        sideShades(OffsetColor(Rgb(145, 200, 230), 0.02f), OffsetColor(Rgb(194, 228, 246), -0.01f),
                   OffsetColor(Rgb(78, 171, 220), 0.02f), OffsetColor(Rgb(154, 210, 240), -0.01f));
        break;
    default:
        break;
    }
    // Among the looks here that draw a focus rectangle, this is the only one that needs real
    // focus; a default button without focus gets none.
    if (in.mParentActive && in.ShowFocusRect && in.mHasFocus) {
        c.drawFocusRect(2, 2, w - 2, h - 2);
    }
    // Corner marks are drawn in every enabled state, an unknown one included.
    c.MarkCornerPixels(Rgb(95, 150, 190));
    return result;
}

FaceResult PaintDropShadow(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    // A disabled button only gets a face offset by 0.1; otherwise it follows mState like an
    // enabled one.
    const quint32 face = in.Enabled ? in.BackColor : OffsetColor(in.BackColor, 0.1f);
    // Around the shadow the parent shows through.
    result.surfaceColor = in.AmbientBackColor;
    c.clear(in.AmbientBackColor);

    switch (in.mState) {
    case StateNormal:
    case StateHot:
        result.regionApplied = in.mState == StateNormal;
        // Three grey frames, 4 to 6 pixels in, make the shadow. The face fill and its light frame
        // are drawn after them, so the face covers their upper-left parts.
        c.FrameBox(6, 6, w - 9, h - 9, Rgb(128, 128, 128));
        c.FrameBox(5, 5, w - 7, h - 7, Rgb(160, 160, 160));
        c.FrameBox(4, 4, w - 5, h - 5, Rgb(192, 192, 192));
        c.FillBox(face, 0, 0, w - 5, h - 5);
        c.FrameBox(0, 0, w - 4, h - 4, OffsetColor(face, 0.3f));
        break;
    case StateDown:
        // Pressed moves the face 3 pixels right and down and drops the shadow, so the button seems
        // to sink to where its shadow was.
        c.FillBox(face, 3, 3, w, h);
        c.FrameBox(3, 3, w - 3, h - 3, OffsetColor(face, 0.3f));
        break;
    default:
        break;
    }
    if (in.mParentActive && in.ShowFocusRect && in.focusedOrDefault()) {
        // The focus rectangle follows the face by the same 3 pixels: (3, 3) to (w - 6, h - 6)
        // normally, (6, 6) to (w - 3, h - 3) when pressed.
        if (in.mState == StateDown) {
            c.drawFocusRect(6, 6, w - 3, h - 3);
        } else {
            c.drawFocusRect(3, 3, w - 6, h - 6);
        }
    }
    return result;
}

FaceResult PaintShadedBack(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    const int m = roundHalfEven(h / 2.0);
    // A disabled button is drawn as normal whatever mState says, so it also asks for its region.
    const int state = in.Enabled ? in.mState : StateNormal;

    switch (state) {
    case StateNormal:
    case StateHot:
        result.regionApplied = state == StateNormal;
        // The upper half blends white into the back colour. The lower half has bg at both ends, so
        // it is flat. For h = 30 the split is row 15.
        c.FillGradient(0, 0, w, m, kWhite, bg, kDown);
        c.FillGradient(0, m, w, h, bg, bg, kDown);
        c.FrameBox(1, 1, w - 2, h, kWhite);
        c.FrameBox(0, 0, w, h, OffsetColor(bg, -0.2f));
        // A darker line on the last row, stopping short of the corners, marks the bottom edge;
        // pressed uses a stronger offset.
        c.StrokeLine(2, h - 1, w - 2, h - 1, OffsetColor(bg, -0.25f));
        break;
    case StateDown:
        c.FillGradient(0, 0, w, m, kWhite, OffsetColor(bg, -0.1f), kDown);
        c.FillGradient(0, m, w, h, OffsetColor(bg, -0.1f), OffsetColor(bg, -0.05f), kDown);
        c.FrameBox(1, 1, w - 2, h, kWhite);
        c.FrameBox(0, 0, w, h, OffsetColor(bg, -0.23f));
        c.StrokeLine(2, h - 1, w - 2, h - 1, OffsetColor(bg, -0.4f));
        break;
    default:
        break;
    }
    // Corner marks are drawn in every state.
    c.MarkCornerPixels(OffsetColor(bg, 0.05f));
    // The caption is laid out after the face, so the frame goes where the last caption stood.
    if (in.mParentActive && in.ShowFocusRect && in.focusedOrDefault()) {
        const QRect& r = in.mCaptionRect;
        // x + width and y + height give the exclusive right and bottom edges the focus call takes:
        // a caption at (10, 4) sized 40 by 12 gives (10, 4) to (50, 16).
        c.drawFocusRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }
    return result;
}

// Only hot and pressed get gradients, the double frame and corner marks. Normal is a plain fill,
// returns early and is the only face that asks for its region.
FaceResult PaintGlassIce(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;

    if (!in.Enabled) {
        c.FillBox(bg, 0, 0, w, h);
        // A disabled button marks its corners in its own back colour.
        c.MarkCornerPixels(bg);
        return result;
    }
    switch (in.mState) {
    case StateNormal:
        result.regionApplied = true;
        c.FillBox(bg, 0, 0, w, h);
        return result;
    case StateHot:
        c.FillGradient(1, 1, w - 2, h - 2, Rgb(241, 249, 253), Rgb(208, 236, 248), kDown);
        // From row h / 1.7 down, the hot gradient is covered with its own end colour, so the lower
        // part stays even; for h = 34 that starts at row 20.
        c.FillGradient(1, roundHalfEven(h / 1.7), w - 2, h - 2, Rgb(208, 236, 248),
                       Rgb(208, 236, 248), kDown);
        break;
    case StateDown:
        c.FillGradient(1, 1, w - 2, h - 2, Rgb(176, 222, 241), Rgb(219, 241, 249), kDown);
        break;
    default:
        return result;
    }
    c.FrameBox(0, 0, w, h, Rgb(97, 158, 202));
    c.FrameBox(1, 1, w - 2, h - 2, kWhite);
    c.MarkCornerPixels(OffsetColor(Rgb(97, 158, 202), 0.3f));
    return result;
}

// Every path returns an empty result, so regionApplied is never set. A disabled button gets the
// light gradient first, and the checked and state branches then paint again or over it.
FaceResult PaintBlueFrame(const FaceInput& in, ButtonCanvas& c) {
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    const auto lightGradient = [&] {
        c.FillGradient(0, 0, w, h, AverageColors(OffsetColor(bg, 0.26f), kWhite), bg, kDown);
    };
    const auto plate = [&](quint32 fill, quint32 frame) {
        c.FillBox(fill, 0, 0, w, h);
        c.FrameBox(0, 0, w, h, frame);
    };

    if (!in.Enabled) {
        lightGradient();
    }
    // Checked and hot uses the pressed fill with the hot frame; checked otherwise shows a pale
    // plate.
    if (in.checked()) {
        if (in.mState == StateHot) {
            plate(Rgb(152, 181, 226), Rgb(49, 106, 197));
        } else {
            plate(Rgb(225, 230, 232), OffsetColor(Rgb(75, 75, 111), 0.05f));
        }
        return {};
    }
    switch (in.mState) {
    case StateNormal:
        lightGradient();
        break;
    case StateHot:
        plate(Rgb(193, 210, 238), Rgb(49, 106, 197));
        break;
    case StateDown:
        plate(Rgb(152, 181, 226), Rgb(75, 75, 111));
        break;
    default:
        break;
    }
    return {};
}

// Each state only chooses six colours into Look; the painting below is the same for all three. An
// unknown state returns before anything is drawn.
FaceResult PaintGlossBack(const FaceInput& in, ButtonCanvas& c) {
    struct Look {
        quint32 fill, stripFrom, stripTo, bodyFrom, bodyTo, frame;
    };
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    // Only the hot look uses this lighter base.
    const quint32 lighter = OffsetColor(bg, 0.05f);
    Look look{};
    switch (in.mState) {
    case StateNormal:
        result.regionApplied = true;
        look = {bg,
                OffsetColor(AverageColors(bg, kWhite), 0.1f),
                bg,
                OffsetColor(bg, -0.05f),
                AverageColors(kWhite, OffsetColor(bg, 0.1f)),
                OffsetColor(bg, -0.33f)};
        break;
    case StateHot:
        look = {
            lighter, OffsetColor(AverageColors(lighter, kWhite), 0.15f), lighter,
            bg,      AverageColors(kWhite, OffsetColor(bg, 0.15f)),      OffsetColor(bg, -0.28f)};
        break;
    case StateDown:
        look = {OffsetColor(bg, -0.03f),
                OffsetColor(AverageColors(bg, kWhite), 0.1f),
                bg,
                OffsetColor(bg, -0.08f),
                AverageColors(kWhite, OffsetColor(bg, 0.07f)),
                OffsetColor(bg, -0.36f)};
        break;
    default:
        return result;
    }
    // The flat fill goes first, then a five-row gradient strip from the top and a body gradient
    // from row 6 over it; the frame and corner marks come last.
    c.FillBox(look.fill, 0, 0, w, h);
    c.FillGradient(0, 0, w, 5, look.stripFrom, look.stripTo, kDown);
    c.FillGradient(0, 6, w, h - 1, look.bodyFrom, look.bodyTo, kDown);
    c.FrameBox(0, 0, w, h, look.frame);
    c.MarkCornerPixels(OffsetColor(bg, -0.5f));
    return result;
}

// Checked, hot and pressed faces share the navy frame. The normal face returns before it,
// unframed, and is the only one that asks for its region.
FaceResult PaintAmberToolbar(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;

    if (in.checked()) {
        // Checked under the pointer uses the pressed gradient; checked otherwise uses a lighter
        // one.
        if (in.mMouseOver) {
            c.FillGradient(0, 0, w, h, Rgb(254, 145, 78), Rgb(255, 211, 142), kDown);
        } else {
            c.FillGradient(0, 0, w, h, Rgb(255, 213, 140), Rgb(255, 173, 85), kDown);
        }
    } else {
        switch (in.mState) {
        case StateNormal: {
            result.regionApplied = true;
            // Two bands meeting at the middle row: for h = 20, half is 10 and the second band
            // starts at row 10 with 11 passed as its size.
            const int half = roundHalfEven(h / 2.0);
            c.FillGradient(0, 0, w, half, OffsetColor(bg, 0.05f), bg, kDown);
            c.FillGradient(0, half, w, roundHalfEven(h / 2.0 + 1), OffsetColor(bg, -0.01f),
                           OffsetColor(bg, -0.13f), kDown);
            return result;
        }
        case StateHot:
            c.FillGradient(0, 0, w, h, Rgb(255, 244, 204), Rgb(255, 208, 145), kDown);
            break;
        case StateDown:
            c.FillGradient(0, 0, w, h, Rgb(254, 145, 78), Rgb(255, 211, 142), kDown);
            break;
        default:
            return result;
        }
    }
    c.FrameBox(0, 0, w, h, Rgb(0, 0, 128));
    return result;
}

FaceResult PaintSideShade(const FaceInput& in, ButtonCanvas& c) {
    FaceResult result;
    const int w = c.width();
    const int h = c.height();
    const quint32 bg = in.BackColor;
    // A checked button is painted as pressed; all faces blend across the width rather than down.
    const int state = in.checked() ? StateDown : in.mState;

    switch (state) {
    case StateNormal:
    case StateHot:
        result.regionApplied = state == StateNormal;
        c.FillGradient(0, 0, w, h, bg, OffsetColor(bg, 0.08f), kAcross);
        break;
    case StateDown:
        c.FillGradient(0, 0, w, h, OffsetColor(bg, -0.05f), OffsetColor(bg, 0.03f), kAcross);
        break;
    default:
        break;
    }
    // The grey frame is drawn in every state.
    c.FrameBox(0, 0, w, h, Rgb(126, 128, 125));
    // Besides focus or default, the rectangle needs ShowFocusRect, UserMode and an active parent.
    if (in.focusedOrDefault() && in.ShowFocusRect && in.UserMode && in.mParentActive) {
        c.drawFocusRect(3, 3, w - 3, h - 3);
    }
    return result;
}

} // namespace ButtonDraw
