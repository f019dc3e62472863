#pragma once
// The program's own owner-drawn push button: sixteen looks, caption and picture, an optional
// check mode, and the events the windows handle (only Click in practice).
#include <optional>

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/button/draw/face_input.h"

#include "ui/button/picture_object.h"
#include "ui/button/system_colors.h"

class PropertyBag;
class QPainter;
namespace ButtonDraw {
struct FaceInput;
}

// Booleans are plain bool here and true/false in the stored layout; nothing depends on the
// bit pattern of True. Colours are 0x00BBGGRR values (see ui/button/system_colors.h).
class orlobutton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(orlobutton)
public:
    // The looks and visual states are the drawing library's own values.
    using enum ButtonDraw::ButtonStyle;
    using enum ButtonDraw::VisualState;
    enum CaptionAlignValue : qint32 { TextLeft = 0, TextCenter = 1, TextRight = 2 };
    enum PictureAlignValue : qint32 {
        PictureAtLeft = 0,
        PictureBeforeText = 1,
        PictureAtRight = 2,
        PictureAfterText = 3,
        PictureCentered = 4,
        PictureAtTop = 5,
        PictureOverText = 6,
        PictureAtBottom = 7,
        PictureUnderText = 8,
    };
    enum PictureSizeValue : qint32 { SizeNatural = 0, Size16 = 1, Size24 = 2, Size32 = 3 };
    // What the control learns by watching its own window and its containing window: the
    // containing window came forward or went back, the pointer was seen over the control, and
    // the one-shot notice that it left.
    enum class WindowNotice { ParentActivated, ParentDeactivated, PointerOver, PointerLeft };

    explicit orlobutton(QWidget* parent = nullptr);
    ~orlobutton() override;

    // Takes a notice of the watch. The control's own input and the event filter on its
    // containing window report them; public so that a look can be shown without a pointer.
    void watchNotice(WindowNotice notice);
    void About();

    quint32 BackColor() const { return mBackColor; }
    void setBackColor(quint32 New_BackColor);
    qint32 ButtonStyle() const { return mButtonStyle; }
    void setButtonStyle(qint32 New_ButtonStyle);
    QString Caption() const { return mCaption; }
    void setCaption(const QString& New_Caption);
    qint32 CaptionAlign() const { return mCaptionAlign; }
    void setCaptionAlign(qint32 New_CaptionAlign);
    bool CheckBoxMode() const { return mCheckBoxMode; }
    void setCheckBoxMode(bool New_CheckBoxMode);
    bool Enabled() const { return mEnabled; }
    // Hides QWidget::setEnabled on purpose: the stored value and the widget's flag go together.
    void setEnabled(bool New_Enabled);
    // The assigned font; the widget's own font while none has been assigned.
    QFont Font() const;
    // Hides QWidget::setFont on purpose, as setEnabled does.
    void setFont(const QFont& New_Font);
    quint32 ForeColor() const { return mForeColor; }
    void setForeColor(quint32 New_ForeColor);
    bool HandPointer() const { return mHandPointer; }
    void setHandPointer(bool New_HandPointer);
    QWidget* hWnd() { return this; }
    quint32 MaskColor() const { return mMaskColor; }
    void setMaskColor(quint32 New_MaskColor);
    PictureObject MouseIcon() const { return mMouseIcon; }
    void setMouseIcon(const PictureObject& New_Icon);
    qint16 MousePointer() const { return mMousePointer; }
    void setMousePointer(qint16 New_Cursor);
    PictureObject Picture() const { return mPicture; }
    void setPicture(const PictureObject& New_Picture);
    qint32 PictureAlign() const { return mPictureAlign; }
    void setPictureAlign(qint32 New_PictureAlign);
    qint32 PictureSize() const { return mPictureSize; }
    void setPictureSize(qint32 New_Size);
    PictureObject PictureHover() const { return mPictureHover; }
    void setPictureHover(const PictureObject& New_PictureHover);
    bool ShowFocusRect() const { return mShowFocusRect; }
    void setShowFocusRect(bool New_ShowFocusRect);
    bool UseMaskColor() const { return mUseMaskColor; }
    void setUseMaskColor(bool New_UseMaskColor);
    bool Value() const { return mValue; }
    void setValue(bool New_Value);

    // The base surface's access-key string, derived from the caption.
    QString AccessKeys() const { return mAccessKeys; }
    // The look currently drawn.
    qint32 state() const { return mState; }

    // The stored layout: a newly placed control, a control loaded with its window, saving.
    void InitProperties();
    void ReadProperties(const PropertyBag& PropBag);
    void WriteProperties(PropertyBag& PropBag) const;

    // Ambient values of the container. DisplayName is the object name and Font the parent's.
    void AmbientChanged(const QString& PropertyName);
    // The container marks its default button; the control redraws as one.
    void setDisplayAsDefault(bool displayAsDefault);
    // False while a layout is designed rather than run; read when the layout is read.
    void setUserMode(bool userMode) { mUserMode = userMode; }

    // Resolves a colour through this control's palette.
    quint32 ResolveColor(quint32 color) const;

signals:
    void PropertyChanged(const QString& PropertyName);

    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void KeyDown(qint16 KeyCode, qint16 Shift);
    void KeyUp(qint16 KeyCode, qint16 Shift);
    // Declared for completeness; the control never raises it.
    void KeyPress(qint16 KeyAcsii);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class OrlobuttonProbe;

    // The size hook keeps the control at least this high and wide.
    static constexpr double kMinimumTwips = 220;

    void notify(const QString& name) { emit PropertyChanged(name); }
    void mFont_FontChanged(const QString& PropertyName);
    void ApplyStyleDefaults();
    void UpdateAccessKey();
    void RepaintButton();
    void ApplyButtonRegion();
    void UserControl_Resize();
    void UserControl_Paint();
    ButtonDraw::FaceInput faceInput() const;
    void DrawCaptionAndPicture();
    static void DrawGrayedPicture(QPainter& hDC, const PictureObject& Picture, int X, int Y,
                                  int Width, int Height);

    void UserControl_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void UserControl_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void UserControl_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void UserControl_DblClick();
    void UserControl_KeyDown(qint16 KeyCode, qint16 Shift);
    void UserControl_KeyUp(qint16 KeyCode, qint16 Shift);
    void UserControl_AccessKeyPress(qint16 KeyAscii);
    void UserControl_GotFocus();
    void UserControl_LostFocus();

    void startRunTime();
    void setHandCursorIfWanted();
    void applyMousePointer();
    bool pointerOverOwnWindow(QPointF position) const;
    void TrackLeave();
    void leaveNotice();
    void ownWindowNotice(WindowNotice notice);
    void moveFocus(bool next);
    QFont ambientFont() const;

    // Stored property values.
    quint32 mBackColor = 0;
    qint32 mButtonStyle = 0;
    QString mCaption;
    qint32 mCaptionAlign = 0;
    bool mCheckBoxMode = false;
    bool mEnabled = true;
    quint32 mForeColor = 0;
    bool mHandPointer = false;
    quint32 mMaskColor = 0;
    qint32 mPictureAlign = 0;
    qint32 mPictureSize = 0;
    bool mShowFocusRect = false;
    bool mUseMaskColor = false;
    bool mValue = false;

    // The base surface's own pointer and access keys.
    qint16 mMousePointer = 0;
    PictureObject mMouseIcon;
    QString mAccessKeys;
    int mAccessKeyShortcut = 0;

    // Ambient values the container supplies.
    bool mAmbientDisplayAsDefault = false;
    bool mUserMode = true;

    std::optional<QFont> mFont;
    PictureObject mPicture;
    PictureObject mPictureHover;
    qint32 mPicWidth = 0;
    qint32 mPicHeight = 0;
    qint32 mState = StateNormal;
    bool mLeftDown = false;
    bool mMouseOver = false;
    bool mHasFocus = false;
    bool mSpaceDown = false;
    bool mIsDefault = false;
    bool mParentActive = false;
    std::optional<QCursor> mHandCursor;
    // The containing window, whose activation the event filter watches once running.
    QPointer<QWidget> mParentHwnd;
    QRect mCaptionRect;
    QRect mFaceRect;
    qint16 mLastButton = 0;
    qint16 mLastShift = 0;
    float mLastX = 0;
    float mLastY = 0;
    qint32 mHeight = 0;
    qint32 mWidth = 0;
    // Hover is tracked (the watch is on) once a layout has been read at run time.
    bool mTrackAvailable = false;

    // Qt delivers a double click after a press of its own; the press already ran MouseDown.
    bool mPressSinceRelease = false;
    // The one-shot leave notice asked for by TrackLeave.
    bool mLeaveArmed = false;
    bool mShowingHand = false;
    // What the control looks like; paintEvent only shows it.
    QImage mImage;
    // The base surface's own back colour, which every repaint clears to first; some looks
    // set it to the container's colour.
    quint32 mSurfaceColor = SystemColors::ButtonFace;
    // The look may have changed without a repaint (an inherited font): the paint hook redraws.
    bool mImageStale = true;
    bool mInPaintHook = false;
    // The caption's size as last measured: measuring shapes the whole text, which costs about
    // as much as drawing it, on every repaint. Kept with what it depends on.
    struct CaptionMeasure {
        QString caption;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<CaptionMeasure> mCaptionMeasure;
};
