/*
 * Paints the four edge-based looks, chosen by buttonStyle, from a back-colour fill plus the
 * canvas's 3D edges drawn with the resolved system palette. A checked button returns early with a
 * sunken face. Otherwise mState picks the edge, and then focus or default adds the focus rectangle
 * and, for Classic3D, the thick default border. Only the unchecked normal face sets regionApplied.
 */
#include "ui/button/draw/edge_styles.h"

#include "ui/button/draw/button_color.h"

namespace ButtonDraw {

namespace {

constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
// The inner frame of a pressed Classic3D button, inside its black outer frame.
constexpr quint32 kPressedFrame = Rgb(172, 168, 153);

} // namespace

FaceResult PaintEdgeStyles(int buttonStyle, const FaceInput& in, ButtonCanvas& canvas) {
    using Edge = ButtonCanvas::Edge;
    FaceResult result;
    const int w = canvas.width();
    const int h = canvas.height();
    const SystemPalette& sys = in.system;
    const int s = in.mState;

    // FlatThin stops at the fill, and the others add a sunken edge. A focused Classic3D with
    // ShowFocusRect set also gets a workspace-coloured frame 4 pixels in.
    if (in.checked()) {
        canvas.FillBox(OffsetColor(in.BackColor, 0.02f), 0, 0, w, h);
        if (buttonStyle == FlatThin) {
            return result;
        }
        canvas.drawEdge(0, 0, w, h, Edge::Sunken, sys);
        if (buttonStyle == Classic3D && in.ShowFocusRect && in.mHasFocus) {
            canvas.FrameBox(4, 4, w - 7, h - 7, sys.appWorkspace);
        }
        return result;
    }

    switch (s) {
    case StateNormal:
        result.regionApplied = true;
        canvas.FillBox(in.BackColor, 0, 0, w, h);
        // FlatRaised and FlatThin show no edge until hovered.
        if (buttonStyle == Classic3D) {
            canvas.drawEdge(0, 0, w, h, Edge::Raised, sys);
        } else if (buttonStyle == SoftEdge) {
            canvas.drawEdge(0, 0, w, h, Edge::ThinRaised, sys);
        }
        break;
    case StateHot:
        canvas.FillBox(in.BackColor, 0, 0, w, h);
        canvas.drawEdge(0, 0, w, h,
                        buttonStyle == SoftEdge || buttonStyle == FlatThin ? Edge::ThinRaised
                                                                           : Edge::Raised,
                        sys);
        break;
    case StateDown:
        canvas.FillBox(in.BackColor, 0, 0, w, h);
        if (buttonStyle == Classic3D) {
            canvas.FrameBox(1, 1, w - 2, h - 2, kPressedFrame);
            canvas.FrameBox(0, 0, w, h, kBlack);
        } else if (buttonStyle == FlatRaised) {
            canvas.drawEdge(0, 0, w, h, Edge::Sunken, sys);
        } else {
            // The grey frame is one pixel too large, so only its top and left show.
            canvas.FrameBox(0, 0, w, h, kWhite);
            canvas.FrameBox(0, 0, w + 1, h + 1, sys.grayText);
        }
        break;
    default:
        break;
    }

    if (in.focusedOrDefault()) {
        if (in.ShowFocusRect && in.UserMode && in.mParentActive) {
            // Styles with a full raised edge keep the rectangle 4 pixels in, the thin ones 3.
            const int inset = buttonStyle == Classic3D || buttonStyle == FlatRaised ? 4 : 3;
            canvas.drawFocusRect(inset, inset, w - inset, h - inset);
        }
        // A focused or default Classic3D that is not pressed gets a raised edge one pixel smaller,
        // a workspace-coloured frame and a black outer frame, drawn over the focus rectangle.
        if (s != StateDown && buttonStyle == Classic3D) {
            canvas.drawEdge(0, 0, w - 1, h - 1, Edge::Raised, sys);
            canvas.FrameBox(0, 0, w - 1, h - 1, sys.appWorkspace);
            canvas.FrameBox(0, 0, w, h, kBlack);
        }
    }
    return result;
}

} // namespace ButtonDraw
