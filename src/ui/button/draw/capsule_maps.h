#pragma once
// The three fixed pixel maps of the PixelCapsule look: a fill, four edge strips that stretch with
// the button and four corner blocks of fixed size. Colours here are written 0xRRGGBB.
#include <array>

#include <QtGlobal>

namespace ButtonDraw {

// A corner block, row-major; kCapsuleHole marks a pixel the block leaves alone.
struct CapsuleBlock {
    int rows;
    int columns;
    const quint32* pixels;

    quint32 at(int row, int column) const { return pixels[row * columns + column]; }
    int paintedCount() const;
};

inline constexpr quint32 kCapsuleHole = 0xFF000000u;

struct CapsuleLook {
    quint32 fill;
    std::array<quint32, 18> left;   // x = 0 … 17
    std::array<quint32, 17> right;  // x = w - 17 … w - 1
    std::array<quint32, 12> top;    // y = 0 … 11
    std::array<quint32, 12> bottom; // y = h - 11 … h
    CapsuleBlock topLeft;           // at (0, 0)
    CapsuleBlock bottomLeft;        // at (0, h + 1 - rows)
    CapsuleBlock topRight;          // at (w - 17, 0)
    CapsuleBlock bottomRight;       // at (w - 17, h + 1 - rows)
};

const CapsuleLook& capsuleNormal();
const CapsuleLook& capsuleHot();
const CapsuleLook& capsuleDown();

} // namespace ButtonDraw
