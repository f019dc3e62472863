// Painting of orlobutton: every change of look renders the whole control into one image, which
// the paint event only shows. The look's face routine draws first, then picture and caption.
#include "orlobutton.h"

#include <algorithm>
#include <optional>

#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QPainter>

#include "platform/twips.h"
#include "ui/button/draw/button_color.h"
#include "ui/button/draw/button_face.h"
#include "ui/button/draw/button_region.h"
#include "ui/button/draw/face_input.h"

using SystemColors::toQColor;

namespace {

// Where the picture's top-left corner and the caption's go.
struct Placement {
    int picX = 0;
    int picY = 0;
    int tx = 0;
    int ty = 0;
};

// Every halving below rounds toward zero and applies to its own term: W/2 - tw/2 is not
// (W - tw)/2, and buttons have always been laid out so.
Placement placeByPictureAlign(int pictureAlign, int W, int H, int tw, int th, int pw, int ph) {
    const int centredY = H / 2 - th / 2;
    switch (pictureAlign) {
    case orlobutton::PictureAtLeft:
        return {4, (H - ph) / 2, std::max(W / 2 - tw / 2 + pw / 2, pw + 8), centredY};
    case orlobutton::PictureBeforeText:
        return {std::max((W - (pw + tw)) / 2, 4), (H - ph) / 2,
                std::max(W / 2 - tw / 2 + pw / 2 + 3, pw + 8), centredY};
    case orlobutton::PictureAtRight:
        return {W - pw - 4, (H - ph) / 2, W - tw - 4 - pw, centredY};
    case orlobutton::PictureAfterText: {
        int tx = W / 2 - tw / 2 - pw / 2 - 3;
        if (tx < 0)
            tx = W - tw - 4 - pw;
        return {std::min((W - (pw - tw)) / 2, W - pw - 4), (H - ph) / 2, tx, centredY};
    }
    case orlobutton::PictureCentered:
        return {(W - pw) / 2, (H - ph) / 2, W / 2 - tw / 2, centredY};
    case orlobutton::PictureAtTop:
        return {(W - pw) / 2, 4, W / 2 - tw / 2, ph / 2 + H / 2 - th / 2 + 2};
    case orlobutton::PictureOverText:
        return {(W - pw) / 2, std::max((H - (th + ph)) / 2, 4), W / 2 - tw / 2,
                ph / 2 + H / 2 - th / 2 + 2};
    case orlobutton::PictureAtBottom:
        return {(W - pw) / 2, H - ph - 4, W / 2 - tw / 2, H / 2 - ph / 2 - th / 2 - 2};
    case orlobutton::PictureUnderText:
        return {(W - pw) / 2, std::min((H - (ph - th)) / 2, H - ph - 4), W / 2 - tw / 2,
                H / 2 - ph / 2 - th / 2 - 2};
    default:
        return {};
    }
}

void alignCaptionBesidePicture(int captionAlign, int pictureAlign, int W, int tw, int pw,
                               Placement& p) {
    switch (captionAlign) {
    case orlobutton::TextLeft:
        switch (pictureAlign) {
        case orlobutton::PictureAtLeft:
            p.tx = pw + 8;
            break;
        case orlobutton::PictureBeforeText:
            p.picX = 4;
            p.tx = pw + 8;
            break;
        case orlobutton::PictureAtRight:
            if (p.tx >= 4)
                p.tx = 4;
            break;
        case orlobutton::PictureAfterText:
            p.tx = 4;
            p.picX = tw + 4;
            break;
        default:
            p.tx = 4;
            break;
        }
        break;
    case orlobutton::TextCenter:
        if (pictureAlign == orlobutton::PictureAtRight && p.tx >= 0)
            p.tx = W / 2 - tw / 2;
        break;
    case orlobutton::TextRight:
        switch (pictureAlign) {
        case orlobutton::PictureAtLeft:
            p.tx = std::max(W - tw - 4, pw + 4);
            break;
        case orlobutton::PictureBeforeText:
            p.tx = W - tw - 4;
            p.picX = p.tx - pw - 4;
            break;
        case orlobutton::PictureAtRight:
            p.tx = W - tw - 4 - pw;
            break;
        case orlobutton::PictureAfterText:
            p.picX = W - pw - 4;
            p.tx = W - tw - 4 - pw;
            break;
        default:
            p.tx = W - tw - 4;
            break;
        }
        break;
    default:
        break;
    }
}

// A rectangle given by its edges, right and bottom exclusive.
QRect edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// The top-left width x height pixels of a bitmap, unscaled; pixels of `maskColor` (when given)
// become transparent. A picture smaller than the box leaves the rest of the box alone.
QImage bitmapPart(const QImage& bitmap, int width, int height, std::optional<quint32> maskColor) {
    QImage part =
        bitmap.copy(0, 0, std::min(width, bitmap.width()), std::min(height, bitmap.height()));
    if (!maskColor)
        return part;
    part = part.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = ButtonDraw::toPixel(*maskColor) & 0x00FFFFFFu;
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == transparent && qAlpha(line[x]) != 0)
                line[x] = 0;
        }
    }
    return part;
}

bool sinksWhenPressed(int buttonStyle) {
    return buttonStyle == orlobutton::Classic3D || buttonStyle == orlobutton::SoftEdge ||
           buttonStyle == orlobutton::SilverBevel || buttonStyle == orlobutton::GlassIce;
}

// The caption's box for the caption placed at (tx, ty).
QRect captionBox(int buttonStyle, bool down, int tx, int ty, int tw, int th) {
    if (down && sinksWhenPressed(buttonStyle))
        return edges(tx + 1, ty + 1, tx + tw + 1, ty + th + 1);
    if (down && buttonStyle == orlobutton::DropShadow) {
        // Its bottom moves down by two as its top does, so that the caption's lowest row is not
        // clipped off.
        return edges(tx + 1, ty + 2, tx + tw + 1, ty + th + 2);
    }
    if (buttonStyle == orlobutton::PixelCapsule)
        return edges(tx, ty - 1, tx + tw, ty + th - 1);
    if (buttonStyle == orlobutton::DropShadow)
        return edges(tx - 2, ty - 2, tx + tw - 2, ty + th - 2);
    return edges(tx, ty, tx + tw, ty + th);
}

// An enabled picture: `shown` for the state, or `checkedPicture` for a checked button. An icon is
// drawn to the box's size, and a checked one again over its state picture; a bitmap shows its
// top-left part unscaled.
void drawPicture(QPainter& painter, const QRect& box, const PictureObject& shown,
                 const PictureObject& checkedPicture, bool checked,
                 std::optional<quint32> maskColor) {
    if (shown.type() == PictureObject::Icon) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, shown.image());
        if (checked)
            painter.drawImage(box, checkedPicture.image());
        painter.restore();
        return;
    }
    const PictureObject& bitmap = checked ? checkedPicture : shown;
    painter.drawImage(box.topLeft(),
                      bitmapPart(bitmap.image(), box.width(), box.height(), maskColor));
}

// The caption as the prefix rule shows it: "&&" is one "&", and a single "&" is dropped and
// marks the character after it.
struct PrefixedText {
    QString text;
    QList<qsizetype> marked;
};

PrefixedText applyPrefixes(const QString& caption) {
    PrefixedText shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (++i == caption.size())
                break;
            if (caption.at(i) != u'&')
                shown.marked.append(shown.text.size());
        }
        shown.text.append(caption.at(i));
    }
    return shown;
}

// Single line, left and top aligned, clipped to `box`. The marks are underlines kept inside the
// box: fonts whose descent is a single pixel would otherwise lose them to the clipping.
void drawPrefixedText(QPainter& painter, const QRect& box, const QString& caption) {
    const PrefixedText shown = applyPrefixes(caption);
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown.text);
    if (!shown.marked.isEmpty()) {
        const QFontMetrics metrics = painter.fontMetrics();
        const int underlineY = std::min(box.top() + metrics.ascent() + metrics.underlinePos(),
                                        box.bottom() - metrics.lineWidth() + 1);
        for (const qsizetype at : shown.marked) {
            const int x = box.left() + metrics.horizontalAdvance(shown.text.left(at));
            painter.fillRect(x, underlineY, metrics.horizontalAdvance(shown.text.at(at)),
                             metrics.lineWidth(), painter.pen().color());
        }
    }
    painter.restore();
}

} // namespace

void orlobutton::changeEvent(QEvent* e) {
    // An inherited font changes the caption's size without any property being set.
    if (e->type() == QEvent::FontChange) {
        mImageStale = true;
        update();
    }
    QWidget::changeEvent(e);
}

void orlobutton::paintEvent(QPaintEvent*) {
    if (mImageStale || mImage.size() != size())
        UserControl_Paint();
    QPainter painter(this);
    painter.drawImage(0, 0, mImage);
}

// The image keeps what was drawn, so the paint hook redraws only a look that went stale.
void orlobutton::UserControl_Paint() {
    mInPaintHook = true;
    RepaintButton();
    mInPaintHook = false;
}

void orlobutton::resizeEvent(QResizeEvent*) {
    UserControl_Resize();
}

void orlobutton::UserControl_Resize() {
    const int minimum = toPixels(kMinimumTwips);
    const bool lowerThanMinimum = toTwips(height()) < kMinimumTwips;
    const bool narrowerThanMinimum = toTwips(width()) < kMinimumTwips;
    if (lowerThanMinimum || narrowerThanMinimum)
        resize(narrowerThanMinimum ? minimum : width(), lowerThanMinimum ? minimum : height());
    ApplyButtonRegion();
    RepaintButton();
}

// Taken from the current size rather than the last painted one, so that a control resized
// while hot or pressed gets the shape of its new size at once.
void orlobutton::ApplyButtonRegion() {
    setMask(ButtonDraw::ButtonRegion(mButtonStyle, width(), height()));
}

ButtonDraw::FaceInput orlobutton::faceInput() const {
    using namespace SystemColors;
    ButtonDraw::FaceInput in;
    in.mState = mState;
    in.BackColor = ResolveColor(mBackColor);
    in.Enabled = mEnabled;
    in.CheckBoxMode = mCheckBoxMode;
    in.Value = mValue;
    in.ShowFocusRect = mShowFocusRect;
    in.mMouseOver = mMouseOver;
    in.mLeftDown = mLeftDown;
    in.mHasFocus = mHasFocus;
    in.mIsDefault = mIsDefault;
    in.mParentActive = mParentActive;
    in.UserMode = mUserMode;
    in.mCaptionRect = mCaptionRect;
    const QWidget* container = parentWidget();
    in.AmbientBackColor = container
                              ? fromQColor(container->palette().color(container->backgroundRole()))
                              : ResolveColor(ButtonFace);
    in.system = {
        .highlight = ResolveColor(ButtonHighlight),
        .light = ResolveColor(Light3D),
        .shadow = ResolveColor(ButtonShadow),
        .darkShadow = ResolveColor(DarkShadow3D),
        .appWorkspace = ResolveColor(AppWorkspace),
        .grayText = ResolveColor(GrayText),
        .buttonText = ResolveColor(ButtonText),
    };
    return in;
}

void orlobutton::RepaintButton() {
    mHeight = height();
    mWidth = width();
    mFaceRect = QRect(0, 0, mWidth, mHeight);
    // These looks draw the checked state themselves; the others show it pressed.
    if (mCheckBoxMode && mValue && mButtonStyle != Classic3D && mButtonStyle != SilverBevel &&
        mButtonStyle != BlueFrame)
        mState = StateDown;
    if (mImage.size() != size())
        mImage = QImage(size(), QImage::Format_RGB32);
    if (mImage.isNull())
        return;
    mImage.fill(ButtonDraw::toPixel(ResolveColor(mSurfaceColor)));

    const ButtonDraw::FaceResult face = ButtonDraw::PaintFace(mButtonStyle, faceInput(), mImage);
    // Kept as plain values: the setters would repaint from inside this repaint.
    if (face.surfaceColor)
        mSurfaceColor = *face.surfaceColor;
    if (face.foreColor)
        mForeColor = *face.foreColor;
    if (face.regionApplied)
        ApplyButtonRegion();
    DrawCaptionAndPicture();

    mImageStale = false;
    if (!mInPaintHook)
        update();
}

void orlobutton::DrawCaptionAndPicture() {
    mWidth = width();
    mHeight = height();
    const int W = mWidth;
    const int H = mHeight;
    const QFont font = QWidget::font();
    const int dpiX = mImage.logicalDpiX();
    const int dpiY = mImage.logicalDpiY();
    if (!mCaptionMeasure || mCaptionMeasure->caption != mCaption || mCaptionMeasure->font != font ||
        mCaptionMeasure->dpiX != dpiX || mCaptionMeasure->dpiY != dpiY) {
        const QFontMetrics metrics(font, &mImage);
        // Measured with every "&" as drawn text.
        mCaptionMeasure = CaptionMeasure{
            mCaption, font, dpiX, dpiY, metrics.horizontalAdvance(mCaption), metrics.height()};
    }
    const int tw = mCaptionMeasure->width;
    const int th = mCaptionMeasure->height;

    const PictureObject& P = mPicture;
    switch (mPictureSize) {
    case SizeNatural:
        mPicWidth = P.size().width();
        mPicHeight = P.size().height();
        break;
    case Size16:
        mPicWidth = mPicHeight = 16;
        break;
    case Size24:
        mPicWidth = mPicHeight = 24;
        break;
    case Size32:
        mPicWidth = mPicHeight = 32;
        break;
    default: // the size of the previous paint
        break;
    }
    // A hover picture of another kind than the picture is never shown.
    const PictureObject& Q = mPictureHover.type() == P.type() ? mPictureHover : P;

    Placement p = placeByPictureAlign(mPictureAlign, W, H, tw, th, mPicWidth, mPicHeight);
    p.picX = std::max(p.picX, 1);
    p.picY = std::max(p.picY, 1);
    // A picture too large for the control is cut, and stays cut for sizes kept from this paint.
    if (W < mPicWidth + p.picX)
        mPicWidth = W - 8;
    if (H < p.picY + mPicHeight)
        mPicHeight = H - 4;
    const int pw = mPicWidth;
    const int ph = mPicHeight;

    if (P.isNone()) {
        switch (mCaptionAlign) {
        case TextLeft:
            p.tx = 4;
            break;
        case TextCenter:
            p.tx = W / 2 - tw / 2;
            break;
        case TextRight:
            p.tx = W - tw - 4;
            break;
        default:
            break;
        }
        p.ty = H / 2 - th / 2;
    } else {
        alignCaptionBesidePicture(mCaptionAlign, mPictureAlign, W, tw, pw, p);
    }
    if (!mAccessKeys.isEmpty())
        p.tx += 3;

    const bool down = mState == StateDown;
    if (down && sinksWhenPressed(mButtonStyle)) {
        p.picX += 1;
        p.picY += 1;
    } else if (mButtonStyle == DropShadow) {
        const int shift = down ? 2 : -1;
        p.picX += shift;
        p.picY += shift;
    }

    const QRect captionRect = captionBox(mButtonStyle, down, p.tx, p.ty, tw, th);
    // The frame a look may draw around the caption; pressed paints keep the last one at rest.
    if (!down && mButtonStyle != DropShadow && mButtonStyle != PixelCapsule)
        mCaptionRect = edges(p.tx - 2, p.ty, p.tx + tw + 1, p.ty + th + 1);

    QPainter painter(&mImage);
    if ((P.type() == PictureObject::Bitmap || P.type() == PictureObject::Icon) && pw > 0 &&
        ph > 0) {
        const QRect box(p.picX, p.picY, pw, ph);
        if (!mEnabled) {
            DrawGrayedPicture(painter, P, box.x(), box.y(), pw, ph);
        } else {
            const bool lit = mState == StateDown || mState == StateHot;
            drawPicture(painter, box, lit ? Q : P, Q, mCheckBoxMode && mValue,
                        mUseMaskColor ? std::optional(ResolveColor(mMaskColor)) : std::nullopt);
        }
    }

    painter.setFont(font);
    painter.setPen(toQColor(ResolveColor(mEnabled ? mForeColor : SystemColors::GrayText)));
    drawPrefixedText(painter, captionRect, mCaption);
}

// Each pixel becomes the mean of its three channels. The picture's own transparency is kept,
// so an icon leaves the background where it is transparent and a plain bitmap is opaque.
void orlobutton::DrawGrayedPicture(QPainter& hDC, const PictureObject& Picture, int X, int Y,
                                   int Width, int Height) {
    if (Picture.isNone())
        return;
    const int width = Width == -1 ? Picture.size().width() : Width;
    const int height = Height == -1 ? Picture.size().height() : Height;
    if (width <= 0 || height <= 0)
        return;
    QImage grey = Picture.image()
                      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int mean = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgba(mean, mean, mean, qAlpha(line[x]));
        }
    }
    hDC.drawImage(X, Y, grey);
}
