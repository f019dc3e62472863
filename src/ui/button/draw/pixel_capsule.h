#pragma once
// The PixelCapsule look: a glossy capsule from fixed pixel maps whose middle stretches with the
// button; silver at rest, blue when hot, focused or default, darker blue when pressed.
#include "ui/button/draw/button_canvas.h"
#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

FaceResult PaintPixelCapsule(const FaceInput& in, ButtonCanvas& canvas);
void PaintCapsuleNormal(ButtonCanvas& canvas);
void PaintCapsuleHot(ButtonCanvas& canvas);
void PaintCapsuleDown(ButtonCanvas& canvas);

} // namespace ButtonDraw
