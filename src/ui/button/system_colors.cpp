#include "system_colors.h"

#include <array>
#include <optional>

#include <QColor>
#include <QPalette>

namespace SystemColors {
namespace {

struct PaletteSlot {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Classic system colour index -> where the desktop's palette keeps the same colour.
std::optional<PaletteSlot> slotFor(quint32 index) {
    using P = QPalette;
    static constexpr std::array<std::optional<PaletteSlot>, 31> table = {{
        PaletteSlot{P::Active, P::Button},            // 0 scroll bar
        PaletteSlot{P::Active, P::Window},            // 1 desktop
        PaletteSlot{P::Active, P::Highlight},         // 2 active caption
        PaletteSlot{P::Inactive, P::Highlight},       // 3 inactive caption
        PaletteSlot{P::Active, P::Window},            // 4 menu
        PaletteSlot{P::Active, P::Base},              // 5 window
        PaletteSlot{P::Active, P::Shadow},            // 6 window frame
        PaletteSlot{P::Active, P::WindowText},        // 7 menu text
        PaletteSlot{P::Active, P::Text},              // 8 window text
        PaletteSlot{P::Active, P::HighlightedText},   // 9 caption text
        PaletteSlot{P::Active, P::Button},            // 10 active border
        PaletteSlot{P::Inactive, P::Button},          // 11 inactive border
        PaletteSlot{P::Active, P::Dark},              // 12 application workspace
        PaletteSlot{P::Active, P::Highlight},         // 13 highlight
        PaletteSlot{P::Active, P::HighlightedText},   // 14 highlight text
        PaletteSlot{P::Active, P::Button},            // 15 button face
        PaletteSlot{P::Active, P::Dark},              // 16 button shadow
        PaletteSlot{P::Disabled, P::Text},            // 17 grey text
        PaletteSlot{P::Active, P::ButtonText},        // 18 button text
        PaletteSlot{P::Inactive, P::HighlightedText}, // 19 inactive caption text
        PaletteSlot{P::Active, P::Light},             // 20 button highlight
        PaletteSlot{P::Active, P::Shadow},            // 21 3D dark shadow
        PaletteSlot{P::Active, P::Midlight},          // 22 3D light
        PaletteSlot{P::Active, P::ToolTipText},       // 23 tool tip text
        PaletteSlot{P::Active, P::ToolTipBase},       // 24 tool tip background
        std::nullopt,                                 // 25 unused
        PaletteSlot{P::Active, P::Link},              // 26 hot-tracked item
        PaletteSlot{P::Active, P::Highlight},         // 27 active caption gradient
        PaletteSlot{P::Inactive, P::Highlight},       // 28 inactive caption gradient
        PaletteSlot{P::Active, P::Highlight},         // 29 menu highlight
        PaletteSlot{P::Active, P::Window},            // 30 menu bar
    }};
    return index < table.size() ? table[index] : std::nullopt;
}

} // namespace

quint32 ResolveColor(quint32 color, const QPalette& palette) {
    if ((color & 0xFF000000u) == 0)
        return color;
    if ((color & 0xFF000000u) != 0x80000000u)
        return Unresolved;
    const auto slot = slotFor(color & 0x00FFFFFFu);
    return slot ? fromQColor(palette.color(slot->group, slot->role)) : Unresolved;
}

quint32 rgb(int red, int green, int blue) {
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

QColor toQColor(quint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

quint32 fromQColor(const QColor& color) {
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace SystemColors
