// Painting of orlobutton: every change of look renders the whole control into one image,
// which the paint event only shows.
#include "orlobutton.h"

#include <QPainter>

#include "ui/button/system_colors.h"

using SystemColors::toQColor;

void orlobutton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, mImage);
}

void orlobutton::resizeEvent(QResizeEvent*) {
    UserControl_Resize();
}

void orlobutton::UserControl_Resize() {
    ApplyButtonRegion();
    RepaintButton();
}

// Every look drawn so far is rectangular.
void orlobutton::ApplyButtonRegion() {
    clearMask();
}

void orlobutton::RepaintButton() {
    // The base surface's own back colour is the system button face; the faces cover it.
    if (mImage.size() != size())
        mImage = QImage(size(), QImage::Format_RGB32);
    mHeight = height();
    mWidth = width();
    mFaceRect = QRect(0, 0, mWidth, mHeight);
    if (mImage.isNull())
        return;
    mImage.fill(toQColor(ResolveColor(SystemColors::ButtonFace)));
    if (mCheckBoxMode && mValue && mButtonStyle != Classic3D && mButtonStyle != SilverBevel &&
        mButtonStyle != BlueFrame)
        mState = StateDown;

    QPainter painter(&mImage);
    if (mButtonStyle >= Classic3D && mButtonStyle <= SideShade) {
        const bool pressed = mState == StateDown || (mCheckBoxMode && mValue);
        painter.fillRect(mFaceRect, toQColor(ResolveColor(mBackColor)));
        painter.setPen(toQColor(
            ResolveColor(pressed ? SystemColors::DarkShadow3D : SystemColors::ButtonShadow)));
        painter.drawRect(mFaceRect.adjusted(0, 0, -1, -1));
    }
    painter.setFont(QWidget::font());
    painter.setPen(toQColor(ResolveColor(mEnabled ? mForeColor : SystemColors::GrayText)));
    painter.drawText(mFaceRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     mCaption);
    painter.end();
    update();
}
