#pragma once
// The face routine of each ButtonStyle, as the button's repaint dispatches it; any other style
// value paints no face.
#include <QImage>

#include "ui/button/draw/face_input.h"

namespace ButtonDraw {

FaceResult PaintFace(int buttonStyle, const FaceInput& in, QImage& image);

} // namespace ButtonDraw
