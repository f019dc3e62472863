/*
 * Wraps the image in a canvas, which turns it to RGB32 when its format is not 32-bit, and hands
 * the canvas with the face input to the painting routine picked by the style value.
 */
#include "ui/button/draw/button_face.h"

#include "ui/button/draw/button_canvas.h"
#include "ui/button/draw/drawn_styles.h"
#include "ui/button/draw/edge_styles.h"
#include "ui/button/draw/pixel_capsule.h"

namespace ButtonDraw {

FaceResult PaintFace(int buttonStyle, const FaceInput& in, QImage& image) {
    ButtonCanvas canvas(image);
    switch (buttonStyle) {
    case Classic3D:
    case SoftEdge:
    case FlatRaised:
    case FlatThin:
        // The four edge styles share one routine, which is given the style to tell them apart.
        return PaintEdgeStyles(buttonStyle, in, canvas);
    case BlueRim:
        return PaintBlueRim(in, canvas);
    case SilverBevel:
        return PaintSilverBevel(in, canvas);
    case GlassBlue:
        return PaintGlassBlue(in, canvas);
    case DropShadow:
        return PaintDropShadow(in, canvas);
    case ShadedBack:
        return PaintShadedBack(in, canvas);
    case AmberGlow:
        return PaintAmberGlow(in, canvas);
    case GlassIce:
        return PaintGlassIce(in, canvas);
    case BlueFrame:
        return PaintBlueFrame(in, canvas);
    case GlossBack:
        return PaintGlossBack(in, canvas);
    case AmberToolbar:
        return PaintAmberToolbar(in, canvas);
    case PixelCapsule:
        return PaintPixelCapsule(in, canvas);
    case SideShade:
        return PaintSideShade(in, canvas);
    default:
        // Unknown styles get a value-initialised FaceResult, and the image stays as the canvas
        // left it.
        return {};
    }
}

} // namespace ButtonDraw
