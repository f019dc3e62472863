#pragma once
// Finding what an orlobutton drew: solid test pictures, a font with known metrics, and the box
// of the pixels that change when only one colour of the control changes.
#include <functional>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/button/orlobutton.h"
#include "ui/button/picture_object.h"
#include "ui/button/system_colors.h"

namespace PaintTest {

// 13-pixel DejaVu Sans Mono: "Abc" is 23 pixels wide and a line 15 high; both odd, so that
// halving each term and halving the difference give different layouts.
inline QFont knownFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    return font;
}
constexpr int kCaptionWidth = 23;
constexpr int kCaptionHeight = 15;

inline QImage rendered(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRect changedBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The box of what `draw` paints in a colour that it is given, found by drawing twice.
inline QRect inkBox(const std::function<QImage(QColor)>& draw) {
    return changedBox(draw(Qt::black), draw(Qt::white));
}

inline PictureObject solidPicture(QSize size, QColor color,
                                  PictureObject::Type type = PictureObject::Bitmap) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return PictureObject(image, type);
}

// `text` as a caption box of width x height at the origin shows it, on `background`.
inline QImage drawnText(const QString& text, const QFont& font, QSize box, QColor pen,
                        QColor background) {
    QImage image(box, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QRect(QPoint(0, 0), box), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    return image;
}

inline QRect textInk(const QString& text, const QFont& font, QSize box) {
    return inkBox([&](QColor pen) { return drawnText(text, font, box, pen, Qt::gray); });
}

inline quint32 bgr(QColor color) {
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// Where the caption's pixels are, found by drawing it black and then white.
inline QRect captionInk(orlobutton& button) {
    const quint32 before = button.ForeColor();
    const QRect box = inkBox([&](QColor pen) {
        button.setForeColor(bgr(pen));
        return rendered(button);
    });
    button.setForeColor(before);
    return box;
}

// Where the picture's pixels are, found by showing it in two colours.
inline QRect pictureInk(orlobutton& button, QSize size,
                        PictureObject::Type type = PictureObject::Bitmap) {
    return inkBox([&](QColor color) {
        button.setPicture(solidPicture(size, color, type));
        return rendered(button);
    });
}

// The watch's report that the pointer came over the control.
inline void pointerOver(orlobutton& button) {
    button.watchNotice(orlobutton::WindowNotice::PointerOver);
}

// A button of no look on a window: its plain surface, picture and caption, 120 x 46 pixels,
// caption "Abc" in the known font, picture before the caption, both centred.
class ButtonOnForm : public ::testing::Test {
protected:
    static constexpr int kW = 120;
    static constexpr int kH = 46;

    void SetUp() override {
        button = new orlobutton(&form);
        button->setObjectName(QStringLiteral("orlobutton1"));
        button->InitProperties();
        button->setGeometry(0, 0, kW, kH);
        button->setButtonStyle(16);
        button->setFont(knownFont());
        button->setCaption(QStringLiteral("Abc"));
        const QFontMetrics metrics(knownFont());
        ASSERT_EQ(metrics.horizontalAdvance(button->Caption()), kCaptionWidth) << "another font";
        ASSERT_EQ(metrics.height(), kCaptionHeight) << "another font";
    }

    QRgb surface() const {
        return SystemColors::toQColor(button->ResolveColor(SystemColors::ButtonFace)).rgb();
    }

    QWidget form;
    orlobutton* button = nullptr;
};

} // namespace PaintTest
