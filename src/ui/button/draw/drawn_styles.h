#pragma once
// The eleven looks drawn from gradients, frames and lines. Each paints the face for the state in
// FaceInput::mState; the caption and picture are drawn over it afterwards by the widget.
#include "ui/button/draw/button_canvas.h"
#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

FaceResult PaintAmberGlow(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintBlueRim(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintSilverBevel(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintGlassBlue(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintDropShadow(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintShadedBack(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintGlassIce(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintBlueFrame(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintGlossBack(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintAmberToolbar(const FaceInput& in, ButtonCanvas& canvas);
FaceResult PaintSideShade(const FaceInput& in, ButtonCanvas& canvas);

} // namespace ButtonDraw
