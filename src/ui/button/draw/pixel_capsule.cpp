#include "ui/button/draw/pixel_capsule.h"

#include "ui/button/draw/button_color.h"
#include "ui/button/draw/capsule_maps.h"

namespace ButtonDraw {

namespace {

// The maps are written 0xRRGGBB, the order of an image pixel.
quint32 fromHex(quint32 rrggbb) {
    return fromPixel(rrggbb);
}

void paintBlock(ButtonCanvas& c, const CapsuleBlock& block, int left, int top) {
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            const quint32 pixel = block.at(row, column);
            if (pixel != kCapsuleHole) {
                c.putPixel(left + column, top + row, 0xFF000000u | pixel);
            }
        }
    }
}

// Later steps overwrite earlier ones where they meet, which small buttons rely on.
void paintLook(ButtonCanvas& c, const CapsuleLook& look) {
    const int w = c.width();
    const int h = c.height();
    c.FillBox(fromHex(look.fill), 4, 4, w - 4, h - 4);
    paintBlock(c, look.topLeft, 0, 0);
    paintBlock(c, look.bottomLeft, 0, h + 1 - look.bottomLeft.rows);
    paintBlock(c, look.topRight, w - 17, 0);
    paintBlock(c, look.bottomRight, w - 17, h + 1 - look.bottomRight.rows);
    for (int i = 0; i < int(look.left.size()); ++i) {
        c.StrokeLine(i, 11, i, h - 10, fromHex(look.left[size_t(i)]));
    }
    for (int i = 0; i < int(look.right.size()); ++i) {
        c.StrokeLine(w - 17 + i, 11, w - 17 + i, h - 10, fromHex(look.right[size_t(i)]));
    }
    for (int i = 0; i < int(look.top.size()); ++i) {
        c.StrokeLine(17, i, w - 17, i, fromHex(look.top[size_t(i)]));
    }
    for (int i = 0; i < int(look.bottom.size()); ++i) {
        c.StrokeLine(17, h - 11 + i, w - 17, h - 11 + i, fromHex(look.bottom[size_t(i)]));
    }
}

} // namespace

FaceResult PaintPixelCapsule(const FaceInput& in, ButtonCanvas& canvas) {
    FaceResult result;
    int state = in.checked() ? StateDown : in.mState;
    // A focused or default capsule shows the blue look without the pointer over it.
    if (state == StateNormal && in.mParentActive && in.focusedOrDefault()) {
        state = StateHot;
    }
    // The corners the rounded region cuts away show the parent's colour.
    result.surfaceColor = in.AmbientBackColor;
    canvas.clear(in.AmbientBackColor);
    switch (state) {
    case StateNormal:
        result.regionApplied = true;
        PaintCapsuleNormal(canvas);
        break;
    case StateHot:
        PaintCapsuleHot(canvas);
        break;
    case StateDown:
        PaintCapsuleDown(canvas);
        break;
    default:
        break;
    }
    return result;
}

void PaintCapsuleNormal(ButtonCanvas& canvas) {
    paintLook(canvas, capsuleNormal());
}

void PaintCapsuleHot(ButtonCanvas& canvas) {
    paintLook(canvas, capsuleHot());
}

void PaintCapsuleDown(ButtonCanvas& canvas) {
    paintLook(canvas, capsuleDown());
}

} // namespace ButtonDraw
