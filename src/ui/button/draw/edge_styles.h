#pragma once
// The four looks made of the platform's 3D edges over a plain fill: Classic3D, SoftEdge,
// FlatRaised and FlatThin.
#include "ui/button/draw/button_canvas.h"
#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

FaceResult PaintEdgeStyles(int buttonStyle, const FaceInput& in, ButtonCanvas& canvas);

} // namespace ButtonDraw
