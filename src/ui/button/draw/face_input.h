#pragma once
// What a face routine reads from the button and what it hands back: the routines draw into an
// image only, so the widget resolves colours before and applies the reported changes after.
#include <optional>

#include <QRect>
#include <QtGlobal>

namespace ButtonDraw {

enum ButtonStyle : int {
    Classic3D = 0,
    SoftEdge = 1,
    BlueRim = 2,
    SilverBevel = 3,
    GlassBlue = 4,
    DropShadow = 5,
    ShadedBack = 6,
    AmberGlow = 7,
    GlassIce = 8,
    BlueFrame = 9,
    GlossBack = 10,
    FlatRaised = 11,
    FlatThin = 12,
    AmberToolbar = 13,
    PixelCapsule = 14,
    SideShade = 15,
};

enum VisualState : int { StateNormal = 0, StateHot = 1, StateDown = 2 };

// The system colours the looks use, already resolved to 0x00BBGGRR.
struct SystemPalette {
    quint32 highlight = 0x00FFFFFF;    // 3D highlight: inner top-left line of a raised edge
    quint32 light = 0x00E3E3E3;        // 3D light: outer top-left line of a raised edge
    quint32 shadow = 0x00A0A0A0;       // 3D shadow: inner bottom-right line of a raised edge
    quint32 darkShadow = 0x00696969;   // 3D dark shadow: outer bottom-right line of a raised edge
    quint32 appWorkspace = 0x00ABABAB; // system colour 12, the pressed and default inner frame
    quint32 grayText = 0x006D6D6D;     // system colour 17
    quint32 buttonText = 0x00000000;   // system colour 18, the caption colour some looks set
};

// The button's state as the face routines read it. Colours are resolved 0x00BBGGRR values; the
// size is the image's. mCaptionRect is the caption frame of the last paint that was not pressed,
// left and top inclusive, x + width and y + height exclusive.
struct FaceInput {
    int mState = StateNormal;
    quint32 BackColor = 0x00F0F0F0;
    bool Enabled = true;
    bool CheckBoxMode = false;
    bool Value = false;
    bool ShowFocusRect = false;
    bool mMouseOver = false;
    bool mLeftDown = false;
    bool mHasFocus = false;
    bool mIsDefault = false;
    bool mParentActive = false;
    bool UserMode = true;
    QRect mCaptionRect;
    quint32 AmbientBackColor = 0x00F0F0F0; // the container's background
    SystemPalette system;

    bool checked() const { return CheckBoxMode && Value; }
    bool focusedOrDefault() const { return mHasFocus || mIsDefault; }
};

// What a face routine changed besides the pixels.
struct FaceResult {
    bool regionApplied = false;          // the look asked for its window region again
    std::optional<quint32> surfaceColor; // the control's own back colour, for later clears
    std::optional<quint32> foreColor;    // the new ForeColor, kept by the property
};

} // namespace ButtonDraw
