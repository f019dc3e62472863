/*
 * Stores and applies the button's properties, keeps its Alt shortcut in step with the caption, and
 * loads and saves its stored layout. Each setter stores its value, redraws as that property needs,
 * and reports the name through PropertyChanged. Changing the look first resets the style's
 * colours, then reshapes and redraws the button. InitProperties sets up a newly placed control,
 * and ReadProperties restores a saved one; in user mode it then starts hover and activation
 * tracking on the containing window.
 */
#include "orlobutton.h"

#include <QAccessible>
#include <QKeySequence>

#include "platform/message_box.h"
#include "platform/twips.h"
#include "ui/button/orlobutton_accessible.h"
#include "ui/button/property_bag.h"
#include "ui/button/system_colors.h"

using namespace Qt::StringLiterals;
using SystemColors::ButtonFace;
using SystemColors::ButtonText;

namespace {

constexpr quint32 kDefaultMaskColor = 0x00E0E0E0; // RGB(224, 224, 224)

// The character after the "&" that marks the access key, in lower case; "&&" is a literal
// ampersand, so "Save && Exit" has none and "&&&x" has x.
QString accessKeyOf(const QString& caption) {
    // A caption shorter than two characters cannot hold both a mark and a key.
    if (caption.size() < 2)
        return {};
    // Only the first two ampersands are looked at: "a&&b&c" yields c, while "a&&b&&c&d" yields
    // none.
    const qsizetype a = caption.indexOf(u'&');
    if (a < 0 || a == caption.size() - 1)
        return {};
    if (caption.at(a + 1) != u'&')
        return caption.at(a + 1).toLower();
    const qsizetype b = caption.indexOf(u'&', a + 2);
    if (b < 0 || b == caption.size() - 1 || caption.at(b + 1) == u'&')
        return {};
    return caption.at(b + 1).toLower();
}

// Wraps a picture so that it can pass through the property bag's QVariant interface, both as a
// value and as a default.
QVariant pictureVariant(const PictureObject& picture) {
    return QVariant::fromValue(picture);
}

} // namespace

// Strong focus lets both Tab and a click focus the button. Mouse tracking delivers moves while no
// button is held, and hover relies on those moves. Opaque painting stops Qt from clearing the
// background first. The factory is installed each time a button is built, but it answers for
// orlobutton objects only.
orlobutton::orlobutton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(toPixels(kMinimumTwips), toPixels(kMinimumTwips));
    QAccessible::installFactory(OrlobuttonAccessible::factory);
}

// mParentHwnd is a QPointer, so it is null once that window has been destroyed, and the destroyed
// window is never touched.
orlobutton::~orlobutton() {
    // The containing window may outlive the control (a control deleted on its own).
    if (mParentHwnd)
        mParentHwnd->removeEventFilter(this);
}

void orlobutton::About() {
    MessageBox::show(this, u"OrloButton\nA Multistyle Button Control"_s, u"About"_s);
}

quint32 orlobutton::ResolveColor(quint32 color) const {
    return SystemColors::ResolveColor(color, palette());
}

void orlobutton::setBackColor(quint32 New_BackColor) {
    mBackColor = New_BackColor;
    RepaintButton();
    notify(u"BackColor"_s);
}

// The style defaults come first so that the region and the redraw use the new style's colours. A
// change of look overwrites BackColor, ForeColor and ShowFocusRect, so any colours set earlier are
// lost.
void orlobutton::setButtonStyle(qint32 New_ButtonStyle) {
    mButtonStyle = New_ButtonStyle;
    ApplyStyleDefaults();
    ApplyButtonRegion();
    RepaintButton();
    notify(u"ButtonStyle"_s);
}

void orlobutton::setCaption(const QString& New_Caption) {
    mCaption = New_Caption;
    // The Alt shortcut is brought up to date before the redraw, so it always follows the current
    // caption.
    UpdateAccessKey();
    RepaintButton();
    notify(u"Caption"_s);
    // Screen readers are told about the new name only while accessibility is active.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void orlobutton::setCaptionAlign(qint32 New_CaptionAlign) {
    mCaptionAlign = New_CaptionAlign;
    RepaintButton();
    notify(u"CaptionAlign"_s);
}

void orlobutton::setCheckBoxMode(bool New_CheckBoxMode) {
    mCheckBoxMode = New_CheckBoxMode;
    // Leaving check mode drops a checked (down) look back to normal.
    if (!mCheckBoxMode)
        mState = StateNormal;
    RepaintButton();
    notify(u"Value"_s);
    notify(u"CheckBoxMode"_s);
}

void orlobutton::setEnabled(bool New_Enabled) {
    mEnabled = New_Enabled;
    QWidget::setEnabled(mEnabled);
    RepaintButton();
    notify(u"Enabled"_s);
}

QFont orlobutton::Font() const {
    return mFont.value_or(QWidget::font());
}

// The font is stored as the assigned one, so Font() stops falling back to the widget's font.
// mFont_FontChanged then passes it on to the widget.
void orlobutton::setFont(const QFont& New_Font) {
    mFont = New_Font;
    update();
    RepaintButton();
    notify(u"Font"_s);
    mFont_FontChanged(QString());
}

void orlobutton::mFont_FontChanged(const QString& PropertyName) {
    Q_UNUSED(PropertyName)
    if (mFont)
        QWidget::setFont(*mFont);
    update();
    RepaintButton();
    notify(u"Font"_s);
}

void orlobutton::setForeColor(quint32 New_ForeColor) {
    mForeColor = New_ForeColor;
    UserControl_Resize();
    notify(u"ForeColor"_s);
}

void orlobutton::setHandPointer(bool New_HandPointer) {
    mHandPointer = New_HandPointer;
    notify(u"HandPointer"_s);
}

void orlobutton::setMaskColor(quint32 New_MaskColor) {
    mMaskColor = New_MaskColor;
    RepaintButton();
    notify(u"MaskColor"_s);
}

void orlobutton::setMouseIcon(const PictureObject& New_Icon) {
    mMouseIcon = New_Icon;
    // Pointer kind 99 tells applyMousePointer to use the icon. Clearing the icon goes back to kind
    // 0, the default pointer.
    mMousePointer = mMouseIcon.isNone() ? 0 : 99;
    applyMousePointer();
    notify(u"MouseIcon"_s);
}

void orlobutton::setMousePointer(qint16 New_Cursor) {
    mMousePointer = New_Cursor;
    applyMousePointer();
    notify(u"MousePointer"_s);
}

void orlobutton::setPicture(const PictureObject& New_Picture) {
    mPicture = New_Picture;
    if (mPicture.isNone()) {
        UserControl_Resize();
        return;
    }
    RepaintButton();
    notify(u"Picture"_s);
}

void orlobutton::setPictureAlign(qint32 New_PictureAlign) {
    mPictureAlign = New_PictureAlign;
    if (!mPicture.isNone())
        RepaintButton();
    notify(u"PictureAlign"_s);
}

void orlobutton::setPictureSize(qint32 New_Size) {
    mPictureSize = New_Size;
    RepaintButton();
    notify(u"PictureSize"_s);
}

void orlobutton::setPictureHover(const PictureObject& New_PictureHover) {
    // With no picture at rest, the hover picture becomes the resting picture as well, so the
    // button still shows something when the pointer is away.
    if (mPicture.isNone()) {
        mPicture = New_PictureHover;
        notify(u"Picture"_s);
    }
    mPictureHover = New_PictureHover;
    if (mPictureHover.isNone())
        UserControl_Resize();
    else
        RepaintButton();
    notify(u"PictureHover"_s);
}

void orlobutton::setShowFocusRect(bool New_ShowFocusRect) {
    mShowFocusRect = New_ShowFocusRect;
    notify(u"ShowFocusRect"_s);
}

void orlobutton::setUseMaskColor(bool New_UseMaskColor) {
    mUseMaskColor = New_UseMaskColor;
    if (!mPicture.isNone())
        RepaintButton();
    notify(u"UseMaskColor"_s);
}

void orlobutton::setValue(bool New_Value) {
    // Outside check mode the value is not stored. The call only resets the look to normal.
    if (!mCheckBoxMode) {
        mState = StateNormal;
        RepaintButton();
        return;
    }
    mValue = New_Value;
    // Unchecking releases the down look, while checking leaves the current look as it is.
    if (!mValue)
        mState = StateNormal;
    RepaintButton();
    notify(u"Value"_s);
}

void orlobutton::ApplyStyleDefaults() {
    // Resolved through the palette, so the classic looks follow the system's button face.
    const quint32 face = ResolveColor(ButtonFace);
    switch (mButtonStyle) {
    case Classic3D:
    case SoftEdge:
        mBackColor = face;
        mShowFocusRect = true;
        break;
    case BlueRim:
        mBackColor = SystemColors::rgb(236, 235, 231);
        mShowFocusRect = false;
        break;
    case GlassBlue:
        mBackColor = 0x00E3E3E3; // 0x00D4D4D4 lightened by 0.06
        mShowFocusRect = false;
        break;
    case DropShadow:
        mBackColor = SystemColors::rgb(0, 109, 170);
        mShowFocusRect = true;
        break;
    case ShadedBack:
        mBackColor = SystemColors::rgb(213, 214, 225);
        mShowFocusRect = true;
        break;
    case AmberGlow:
    case GlossBack:
        mBackColor = SystemColors::rgb(173, 209, 255);
        mShowFocusRect = false;
        break;
    case AmberToolbar:
        mBackColor = SystemColors::rgb(202, 225, 252);
        mShowFocusRect = false;
        break;
    case PixelCapsule:
        mBackColor = SystemColors::rgb(208, 208, 208);
        mShowFocusRect = false;
        break;
    case SideShade:
        mBackColor = SystemColors::rgb(167, 202, 230);
        mShowFocusRect = true;
        break;
    default: // SilverBevel, GlassIce, BlueFrame, FlatRaised, FlatThin and unknown styles
        mBackColor = face;
        mShowFocusRect = false;
        break;
    }
    // DropShadow draws white text on its dark blue back colour; every other style uses the
    // system's button text colour.
    mForeColor = mButtonStyle == DropShadow ? 0x00FFFFFF : ResolveColor(ButtonText);
}

void orlobutton::UpdateAccessKey() {
    mAccessKeys = accessKeyOf(mCaption);
    // The previous Alt shortcut is released before a new one is grabbed, so at most one is
    // registered, and id 0 means none.
    if (mAccessKeyShortcut != 0)
        releaseShortcut(mAccessKeyShortcut);
    mAccessKeyShortcut = 0;
    if (!mAccessKeys.isEmpty()) {
        // Qt's letter key codes are the upper-case code points, so "&Save" gives "s", then 'S',
        // and the shortcut is Alt+S. event() matches incoming shortcut events against this id.
        const int key = mAccessKeys.at(0).toUpper().unicode();
        mAccessKeyShortcut =
            grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))));
    }
}

void orlobutton::InitProperties() {
    mShowFocusRect = true;
    mEnabled = true;
    QWidget::setEnabled(true);
    mButtonStyle = Classic3D;
    // mFont stays unassigned here, so Font() returns the widget's font, which is Tahoma after the
    // next lines.
    mCaption = objectName();
    UpdateAccessKey();
    QFont face = QWidget::font();
    face.setFamily(u"Tahoma"_s);
    QWidget::setFont(face);
    mPictureAlign = PictureBeforeText;
    mCaptionAlign = TextCenter;
    mUseMaskColor = false;
    mMaskColor = kDefaultMaskColor;
    mHeight = height();
    mWidth = width();
    // This runs last so that the chosen style sets the back colour, the fore colour and the focus
    // rectangle.
    ApplyStyleDefaults();
    RepaintButton();
}

void orlobutton::ReadProperties(const PropertyBag& PropBag) {
    // Each read gives the value used when the key is absent from the bag.
    const auto read = [&PropBag](const QString& key, const QVariant& defaultValue) {
        return PropBag.ReadProperty(key, defaultValue);
    };
    const PictureObject none;
    mButtonStyle = read(u"ButtonStyle"_s, 1).toInt();
    mShowFocusRect = read(u"ShowFocusRect"_s, false).toBool();
    // An unsaved font falls back to the parent's font, and the result becomes the widget's font as
    // well.
    mFont = read(u"Font"_s, ambientFont()).value<QFont>();
    QWidget::setFont(*mFont);
    mBackColor = read(u"BackColor"_s, ResolveColor(ButtonFace)).toUInt();
    mEnabled = read(u"Enabled"_s, true).toBool();
    mCaption = read(u"Caption"_s, u"orlobutton"_s).toString();
    mValue = read(u"Value"_s, false).toBool();
    mMousePointer = qint16(read(u"MousePointer"_s, 0).toInt());
    mHandPointer = read(u"HandPointer"_s, false).toBool();
    mMouseIcon = read(u"MouseIcon"_s, pictureVariant(none)).value<PictureObject>();
    // Applied once the icon has been read, so that pointer kind 99 can find it.
    applyMousePointer();
    mPicture = read(u"Picture"_s, pictureVariant(none)).value<PictureObject>();
    mPictureHover = read(u"PictureHover"_s, pictureVariant(none)).value<PictureObject>();
    mPictureSize = read(u"PictureSize"_s, 0).toInt();
    mMaskColor = read(u"MaskColor"_s, kDefaultMaskColor).toUInt();
    mUseMaskColor = read(u"UseMaskCOlor"_s, false).toBool();
    mCheckBoxMode = read(u"CheckBoxMode"_s, false).toBool();
    mPictureAlign = read(u"PictureAlign"_s, 1).toInt();
    mCaptionAlign = read(u"CaptionAlign"_s, 1).toInt();
    mForeColor = read(u"ForeColor"_s, ResolveColor(ButtonText)).toUInt();

    QWidget::setEnabled(mEnabled);
    UpdateAccessKey();
    mHeight = height();
    mWidth = width();
    // The containing window is recorded before startRunTime installs the event filter on it.
    mParentHwnd = parentWidget() ? parentWidget()->window() : nullptr;
    UserControl_Resize();
    // At design time there is no filter and no hover tracking.
    if (mUserMode)
        startRunTime();
}

void orlobutton::WriteProperties(PropertyBag& PropBag) const {
    const PictureObject none;
    const QFont ambient = ambientFont();
    PropBag.WriteProperty(u"ButtonStyle"_s, mButtonStyle, 1);
    PropBag.WriteProperty(u"ShowFocusRect"_s, mShowFocusRect, false);
    PropBag.WriteProperty(u"Enabled"_s, mEnabled, true);
    // An unassigned font is written as the ambient font, which is also its default.
    PropBag.WriteProperty(u"Font"_s, mFont.value_or(ambient), ambient);
    PropBag.WriteProperty(u"BackColor"_s, mBackColor, ResolveColor(ButtonFace));
    PropBag.WriteProperty(u"Caption"_s, mCaption, u"orlobutton1"_s);
    PropBag.WriteProperty(u"ForeColor"_s, mForeColor, ResolveColor(ButtonText));
    PropBag.WriteProperty(u"CheckBoxMode"_s, mCheckBoxMode, false);
    PropBag.WriteProperty(u"Value"_s, mValue, false);
    PropBag.WriteProperty(u"MousePointer"_s, int(mMousePointer), 0);
    PropBag.WriteProperty(u"HandPointer"_s, mHandPointer, false);
    PropBag.WriteProperty(u"MouseIcon"_s, pictureVariant(mMouseIcon), pictureVariant(none));
    PropBag.WriteProperty(u"Picture"_s, pictureVariant(mPicture), pictureVariant(none));
    PropBag.WriteProperty(u"PictureHover"_s, pictureVariant(mPictureHover), pictureVariant(none));
    PropBag.WriteProperty(u"PictureAlign"_s, mPictureAlign, 1);
    PropBag.WriteProperty(u"pictureSize"_s, mPictureSize, 0);
    PropBag.WriteProperty(u"UseMaskCOlor"_s, mUseMaskColor, false);
    PropBag.WriteProperty(u"MaskColor"_s, mMaskColor, kDefaultMaskColor);
    PropBag.WriteProperty(u"CaptionAlign"_s, mCaptionAlign, 1);
}

void orlobutton::AmbientChanged(const QString& PropertyName) {
    // The default flag is copied on every ambient change, but only DisplayAsDefault and BackColor
    // trigger a redraw. event() turns a palette change into BackColor.
    mIsDefault = mAmbientDisplayAsDefault;
    if (PropertyName == u"DisplayAsDefault" || PropertyName == u"BackColor")
        RepaintButton();
}

void orlobutton::setDisplayAsDefault(bool displayAsDefault) {
    mAmbientDisplayAsDefault = displayAsDefault;
    AmbientChanged(u"DisplayAsDefault"_s);
}

QFont orlobutton::ambientFont() const {
    // Without a parent this is a default-constructed QFont.
    return parentWidget() ? parentWidget()->font() : QFont();
}
