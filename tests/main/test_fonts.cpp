// The faces the windows' texts are drawn in: the layouts' 宋体 takes a Song face whose Latin
// letters read clearly (an address's "l" must not pass for "1"), and every other text takes a
// sans-serif face for its Chinese.
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "platform/label.h"
#include "platform/text_box.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/window_layout.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

// The faces that draw text in font, in order of appearance.
QStringList facesOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces << run.rawFont().familyName();
    return faces;
}

// The ink of one character drawn in font, black on white, in a box of fixed size.
QImage ink(QChar c, const QFont& font) {
    QImage image(64, 64, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QString(c));
    return image;
}

// How far apart two characters look: the share of their inked pixels that only one of them
// inks. 0 for the same shape, 1 for shapes that share no pixel.
double apart(QChar a, QChar b, const QFont& font) {
    const QImage x = ink(a, font);
    const QImage y = ink(b, font);
    int either = 0, one = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const bool inX = qGray(x.pixel(col, row)) < 128;
            const bool inY = qGray(y.pixel(col, row)) < 128;
            either += inX || inY ? 1 : 0;
            one += inX != inY ? 1 : 0;
        }
    }
    return either ? double(one) / either : 0;
}

// The Song face this machine gives 宋体: the first installed of the faces the windows accept.
QString expectedSongFace() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : WindowLayout::songFaces())
        if (installed.contains(face))
            return face;
    return {};
}

class Fonts : public ::testing::Test {
protected:
    Windows windows{SiteConfig::loopback(QStringLiteral("127.0.0.1:9"))};
    Form1& form = windows.form1();
};

TEST_F(Fonts, TheLayoutsSongFaceIsAClearSongFaceForChineseAndLatin) {
    const QString song = expectedSongFace();
    ASSERT_FALSE(song.isEmpty());
    // Debian's package list brings Noto Serif CJK; AR PL UMing is only a last resort.
    EXPECT_EQ(song, QStringLiteral("Noto Serif CJK SC"));

    // Every control of the three windows whose layout names 宋体, texts made in code included.
    const std::vector<QWidget*> all{&form, &windows.formb(), &windows.form2()};
    int checked = 0;
    for (QWidget* window : all) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->font().family() != QStringLiteral("宋体"))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(QFontInfo(w->font()).family(), song);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);

    // The input box draws an address and the guidance in that one face.
    const QFont box = ui(form).Text1->lineEdit()->font();
    EXPECT_EQ(facesOf(QStringLiteral("http://www.letv.com/ptv/vplay/1.html"), box),
              QStringList{song});
    EXPECT_EQ(facesOf(Form1::kHint, box), QStringList{song});
    EXPECT_EQ(facesOf(QStringLiteral("视频名称：示例电影第1集"), ui(form).Label1->font()),
              QStringList{song});
}

TEST_F(Fonts, AnAddressReadsClearly) {
    // Characters an address mixes up when a face draws them alike. Measured here at this size:
    // "l" and "1" are 0.19 apart in AR PL UMing, 0.41 in Noto Serif CJK; "0" and "O" 0.44 and 0.92.
    QFont box = ui(form).Text1->lineEdit()->font();
    box.setPixelSize(40);
    for (const auto& [a, b] : {std::pair{u'l', u'1'}, {u'0', u'O'}}) {
        SCOPED_TRACE((QString(QChar(a)) + QChar(b)).toStdString());
        EXPECT_GT(apart(a, b, box), 0.3);
    }
}

TEST_F(Fonts, OtherTextsTakeASansSerifFaceForChinese) {
    // Message boxes, the player's own controls, anything without a layout font.
    const QFont font = QApplication::font();
    EXPECT_EQ(facesOf(QStringLiteral("提示！列表播放完毕！"), font),
              QStringList{QStringLiteral("Noto Sans CJK SC")});
    QLabel plain;
    EXPECT_EQ(facesOf(QStringLiteral("播放列表"), plain.font()),
              QStringList{QStringLiteral("Noto Sans CJK SC")});
}

} // namespace
