#pragma once
// Colours as the layouts and the button keep them, 0x00BBGGRR, and the system colours
// 0x80000000 + n that resolve through a widget's palette.
#include <QtGlobal>

class QColor;
class QPalette;

namespace SystemColors {

// The classic system colour indices the looks use, as colour values.
enum SystemColor : quint32 {
    Window = 0x80000005,
    WindowText = 0x80000008,
    AppWorkspace = 0x8000000C,
    Highlight = 0x8000000D,
    HighlightText = 0x8000000E,
    ButtonFace = 0x8000000F,
    ButtonShadow = 0x80000010,
    GrayText = 0x80000011,
    ButtonText = 0x80000012,
    ButtonHighlight = 0x80000014,
    DarkShadow3D = 0x80000015,
    Light3D = 0x80000016,
};

// An unresolvable colour comes back as this (-1 as a signed value).
inline constexpr quint32 Unresolved = 0xFFFFFFFF;

// RGB values come back unchanged; 0x80000000 + n becomes the palette's current colour for
// system colour n; anything else is Unresolved.
quint32 ResolveColor(quint32 color, const QPalette& palette);

quint32 rgb(int red, int green, int blue);
QColor toQColor(quint32 bgr);
quint32 fromQColor(const QColor& color);

} // namespace SystemColors
