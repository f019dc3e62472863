// The button's paint pipeline: window shapes, the minimum size, what the looks hand back, and
// how pictures and the caption are drawn enabled, disabled, masked, hot and checked.
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "paint_test_support.h"
#include "platform/twips.h"
#include "ui/button/orlobutton.h"
#include "ui/button/system_colors.h"

using namespace PaintTest;
using namespace Qt::StringLiterals;

namespace {

// Fixture for paint checks on a button that sits on a form. Each pixel helper below calls
// rendered() again, so a read reflects the properties set just before it.
class ButtonPaint : public ButtonOnForm {
protected:
    // PictureAtLeft with a centred caption: a 16 x 16 picture stands at (4, 15), clear of the
    // caption at x = 57.
    static constexpr QPoint kPictureAt{4, 15};

    // Sizes the form to 200 x 100 and waits until it is exposed, for tests that read the mask or
    // the form's own pixels. A failed wait ends only this helper, because a GoogleTest fatal
    // assertion returns from the void function it is in, not from the test.
    void showForm() {
        form.resize(200, 100);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Renders the whole button on every call, so when several pixels must come from one state,
    // read them from a single rendered() image.
    QRgb pixel(int x, int y) { return rendered(*button).pixel(x, y); }
    // The middle of the 16 x 16 picture at kPictureAt: (4 + 8, 15 + 8) = (12, 23).
    QRgb pictureCentre() { return pixel(kPictureAt.x() + 8, kPictureAt.y() + 8); }
};

// Opaque grey with equal channels. The disabled-picture checks expect the plain mean of a colour's
// channels; for example, (200, 40, 90) gives 110.
QRgb grey(int level) {
    return qRgb(level, level, level);
}

// A 48 x 48 picture of four 24 x 24 quadrants whose grey means are 70, 40, 85 and 255.
PictureObject quadrants(PictureObject::Type type) {
    QImage image(48, 48, QImage::Format_ARGB32);
    // Quadrant index is (y / 24) * 2 + x / 24, so red is top-left, green top-right, blue
    // bottom-left and white bottom-right. Their channel means are 210 / 3 = 70, 120 / 3 = 40, 255
    // / 3 = 85 and 255.
    const QRgb colors[] = {qRgb(210, 0, 0), qRgb(0, 120, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            image.setPixel(x, y, colors[(y / 24) * 2 + x / 24]);
    }
    return PictureObject(image, type);
}

TEST_F(ButtonPaint, RoundedLooksShapeTheControlAndTheWindowShowsThroughTheCorners) {
    // A window colour unlike any look's paint, so a pixel equal to it can only be the form showing
    // through.
    const QColor window(10, 200, 30);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, window);
    form.setPalette(palette);
    button->setGeometry(20, 20, 89, 33);
    showForm();
    // The seven looks with rounded corners. Every other style from 0 to 16 must keep the full 89 x
    // 33 rectangle as its mask.
    const std::vector<int> rounded = {orlobutton::BlueRim,     orlobutton::SilverBevel,
                                      orlobutton::GlassBlue,   orlobutton::ShadedBack,
                                      orlobutton::GlassIce,    orlobutton::GlossBack,
                                      orlobutton::PixelCapsule};
    for (int style = 0; style <= 16; ++style) {
        button->setButtonStyle(style);
        const QRegion mask = button->mask();
        // Every style's mask spans the whole control; only its corners may be cut.
        EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 89, 33)) << style;
        if (std::find(rounded.begin(), rounded.end(), style) == rounded.end()) {
            EXPECT_EQ(mask, QRegion(0, 0, 89, 33)) << style;
            continue;
        }
        // Rounded looks cut all four corner pixels but keep the midpoints of all four edges.
        for (const QPoint corner : {QPoint(0, 0), QPoint(88, 0), QPoint(0, 32), QPoint(88, 32)})
            EXPECT_FALSE(mask.contains(corner)) << style;
        for (const QPoint edge : {QPoint(44, 0), QPoint(0, 16), QPoint(88, 16), QPoint(44, 32)})
            EXPECT_TRUE(mask.contains(edge)) << style;
        // Form pixel (20, 20) is the control's top-left corner, outside the mask, so the form's
        // window colour must show there.
        EXPECT_EQ(rendered(form).pixel(20, 20), window.rgb()) << style;
        // The capsule's corner ellipse is 18 pixels across, the others' 3 or 4.
        const int firstInTopRow = style == orlobutton::PixelCapsule ? 6 : 1;
        // The last cut pixel in the top row is firstInTopRow - 1: x = 0 for the small ellipses and
        // x = 5 for the capsule.
        EXPECT_FALSE(mask.contains(QPoint(firstInTopRow - 1, 0))) << style;
        EXPECT_TRUE(mask.contains(QPoint(firstInTopRow, 0))) << style;
    }

    // A control resized while hot takes the shape of its new size at once.
    button->setButtonStyle(orlobutton::BlueRim);
    // Puts the control in the hot state first, so that the resize below is checked while hot.
    pointerOver(*button);
    ASSERT_EQ(button->state(), orlobutton::StateHot);
    button->resize(120, 40);
    EXPECT_EQ(button->mask().boundingRect(), QRect(0, 0, 120, 40));
    // The new bottom-right corner is cut as well.
    EXPECT_FALSE(button->mask().contains(QPoint(119, 39)));
}

TEST_F(ButtonPaint, TheControlStaysAtLeast220TwipsHighAndWide) {
    // 220 twips must come out as 15 pixels. At the 15 twips per pixel the 225-twip case implies,
    // 14 pixels would be only 210 twips, so 15 is the smallest size that reaches 220.
    const int minimum = toPixels(220);
    ASSERT_EQ(minimum, 15);
    // The size hook holds even without the widget's own minimum.
    button->setMinimumSize(0, 0);
    showForm();
    const struct {
        QSize asked, kept;
    } cases[] = {
        {{10, 40}, {15, 40}},
        {{100, 14}, {100, 15}},
        {{3, 3}, {15, 15}},
        {{15, 15}, {15, 15}}, // 225 twips
    };
    // Each side is raised to 15 on its own: 10 x 40 keeps its height, 3 x 3 grows both ways, and
    // an exact 15 x 15 is left alone. The rendered image must match the kept size too.
    for (const auto& c : cases) {
        button->resize(c.asked);
        EXPECT_EQ(button->size(), c.kept) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(rendered(*button).size(), c.kept);
    }
}

TEST_F(ButtonPaint, ALookKeepsTheColoursItHandsBackWithoutSettingTheProperties) {
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    form.setPalette(palette);
    showForm();
    // Records every PropertyChanged notice. The loop at the end requires that none names
    // ForeColor, even though SilverBevel changes what ForeColor() returns.
    QSignalSpy notices(button, &orlobutton::PropertyChanged);

    // SilverBevel writes the caption colour: white while pressed.
    button->setButtonStyle(orlobutton::SilverBevel);
    pointerOver(*button);
    // The press lands inside the control while the pointer is over it, which moves the state to
    // StateDown.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_EQ(button->state(), orlobutton::StateDown);
    EXPECT_EQ(button->ForeColor(), 0x00FFFFFFu);

    // DropShadow clears the control to its window's colour, and the control keeps that colour
    // for the looks after it.
    button->setButtonStyle(orlobutton::DropShadow);
    // Top-right pixel of the control after switching to DropShadow; it must be the form's window
    // colour.
    EXPECT_EQ(pixel(kW - 1, 0), qRgb(10, 200, 30));
    // Style 16 is painted next, and its corners still show the window colour that DropShadow left
    // in the control.
    button->setButtonStyle(16);
    EXPECT_EQ(pixel(kW - 1, kH - 1), qRgb(10, 200, 30));
    EXPECT_EQ(pixel(0, 0), qRgb(10, 200, 30));

    // The first argument of each notice is the property name.
    for (const QList<QVariant>& notice : notices)
        EXPECT_NE(notice.at(0).toString(), u"ForeColor");
}

TEST_F(ButtonPaint, ShadedBackFramesTheCaptionWhenFocused) {
    button->setButtonStyle(orlobutton::ShadedBack);
    // Reference image taken before focus; only the pixels of the focus frame may differ from it
    // afterwards.
    const QImage unfocused = rendered(*button);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(button, &focusIn);
    button->watchNotice(orlobutton::WindowNotice::ParentActivated);
    // The caption box (49, 16, 23 x 15) widened by two on the left and one on the other sides.
    EXPECT_EQ(changedBox(unfocused, rendered(*button)), QRect(47, 16, 26, 16));
}

TEST_F(ButtonPaint, ADisabledCaptionIsGreyWhateverItsColour) {
    // A strong red caption, so the disabled check shows that the colour is replaced, not tinted.
    button->setForeColor(SystemColors::rgb(255, 0, 0));
    // 49 is the caption's left edge in the default centred layout, the same as in the focus test.
    const QRect box(49, 16, kCaptionWidth, kCaptionHeight);
    // Builds the expected pixels: the caption drawn in the given colour on the control's surface,
    // with the same font and box size.
    const auto caption = [&](QRgb color) {
        return drawnText(button->Caption(), knownFont(), box.size(), QColor(color),
                         QColor(surface()));
    };
    EXPECT_EQ(rendered(*button).copy(box), caption(qRgb(255, 0, 0)));
    button->setEnabled(false);
    // The grey comes from the button's own colour resolution, so the check follows whatever
    // GrayText maps to.
    const QRgb grayText =
        SystemColors::toQColor(button->ResolveColor(SystemColors::GrayText)).rgb();
    // If GrayText matched the surface, the caption would vanish and the comparison could pass for
    // the wrong reason.
    ASSERT_NE(grayText, surface());
    EXPECT_EQ(rendered(*button).copy(box), caption(grayText));
}

TEST_F(ButtonPaint, ADisabledPictureIsGreyAndShrunkToItsSize) {
    // Places the picture at kPictureAt, clear of the caption, so every sampled pixel belongs to
    // the picture.
    button->setPictureAlign(orlobutton::PictureAtLeft);
    button->setPicture(solidPicture({16, 16}, QColor(200, 40, 90)));
    EXPECT_EQ(pictureCentre(), qRgb(200, 40, 90));
    button->setEnabled(false);
    // Disabled, the inked area must still be exactly 16 x 16 at (4, 15).
    EXPECT_EQ(pictureInk(*button, {16, 16}), QRect(kPictureAt, QSize(16, 16)));
    // A picture set again while disabled must be greyed as well.
    button->setPicture(solidPicture({16, 16}, QColor(200, 40, 90)));
    const QImage image = rendered(*button);
    // Every pixel becomes grey(110), the mean of 200, 40 and 90.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.pixel(kPictureAt.x() + x, kPictureAt.y() + y), grey(110));
    }

    // A 48 x 48 picture at 16 x 16: a bitmap shows its top-left corner, an icon is shrunk,
    // and both are shrunk when greyed.
    const struct {
        PictureObject::Type type;
        bool enabled;
        QRgb quadrants[4];
    } cases[] = {
        {PictureObject::Bitmap,
         true,
         {qRgb(210, 0, 0), qRgb(210, 0, 0), qRgb(210, 0, 0), qRgb(210, 0, 0)}},
        {PictureObject::Icon,
         true,
         {qRgb(210, 0, 0), qRgb(0, 120, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}},
        {PictureObject::Bitmap, false, {grey(70), grey(40), grey(85), grey(255)}},
        {PictureObject::Icon, false, {grey(70), grey(40), grey(85), grey(255)}},
    };
    // Fixes the drawn size at 16 x 16, so the 48 x 48 source must be cropped or scaled.
    button->setPictureSize(orlobutton::Size16);
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        button->setPicture(quadrants(c.type));
        const QImage shown = rendered(*button);
        for (int q = 0; q < 4; ++q) {
            // At 16 x 16 each source quadrant covers 8 x 8, so q picks the offset (8 * (q % 2), 8
            // * (q / 2)) from kPictureAt, plus 2 to stay off the seams. For example, q = 3 samples
            // (4 + 10, 15 + 10) = (14, 25) and the pixel three further along each axis.
            const QPoint inQuadrant = kPictureAt + QPoint(2 + 8 * (q % 2), 2 + 8 * (q / 2));
            EXPECT_EQ(shown.pixel(inQuadrant + QPoint(0, 0)), c.quadrants[q])
                << c.type << " " << c.enabled << " " << q;
            EXPECT_EQ(shown.pixel(inQuadrant + QPoint(3, 3)), c.quadrants[q])
                << c.type << " " << c.enabled << " " << q;
        }
    }
}

TEST_F(ButtonPaint, AGreyedIconKeepsTheBackgroundWhereItIsTransparent) {
    // Transparent except for a left half in (30, 60, 90).
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(30, 60, 90));
    }
    button->setPictureAlign(orlobutton::PictureAtLeft);
    button->setPicture(PictureObject(image, PictureObject::Icon));
    button->setEnabled(false);
    // The opaque half greys to the mean, 60; the transparent half must show the control's surface.
    EXPECT_EQ(pixel(kPictureAt.x() + 2, kPictureAt.y() + 8), grey(60));
    EXPECT_EQ(pixel(kPictureAt.x() + 12, kPictureAt.y() + 8), surface());
}

TEST_F(ButtonPaint, UseMaskColorMakesTheMaskColourTransparent) {
    // Left half in the mask colour, right half red.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(224, 224, 224));
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    button->setPictureAlign(orlobutton::PictureAtLeft);
    button->setPicture(PictureObject(image, PictureObject::Bitmap));
    // The default mask colour is the light grey of the left half, so turning on UseMaskColor alone
    // clears that half.
    ASSERT_EQ(button->MaskColor(), SystemColors::rgb(224, 224, 224));
    // Rules out a surface of the same grey, which would let the transparency check pass without
    // proving anything.
    ASSERT_NE(surface(), qRgb(224, 224, 224));
    const QPoint left = kPictureAt + QPoint(3, 8);
    const QPoint right = kPictureAt + QPoint(12, 8);

    // With UseMaskColor off, the mask colour is drawn as is.
    EXPECT_EQ(pixel(left.x(), left.y()), qRgb(224, 224, 224));
    button->setUseMaskColor(true);
    EXPECT_EQ(pixel(left.x(), left.y()), surface());
    EXPECT_EQ(pixel(right.x(), right.y()), qRgb(255, 0, 0));
    // Changing the mask colour moves the transparency to the red half and brings the grey back.
    button->setMaskColor(SystemColors::rgb(255, 0, 0));
    EXPECT_EQ(pixel(left.x(), left.y()), qRgb(224, 224, 224));
    EXPECT_EQ(pixel(right.x(), right.y()), surface());
}

TEST_F(ButtonPaint, TheHoverPictureShowsWhileHotPressedOrCheckedWhenItIsOfTheSameKind) {
    // Dark blue for the hover picture, so it can't be confused with red or with the greyed
    // results.
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 90);
    button->setPictureAlign(orlobutton::PictureAtLeft);
    const struct {
        // hot is the colour expected at the picture centre while hot, pressed or checked: blue
        // only when both pictures are of the same type.
        PictureObject::Type picture, hover;
        QRgb hot;
    } cases[] = {
        {PictureObject::Bitmap, PictureObject::Bitmap, blue},
        {PictureObject::Icon, PictureObject::Icon, blue},
        {PictureObject::Bitmap, PictureObject::Icon, red},
        {PictureObject::Icon, PictureObject::Bitmap, red},
    };
    for (const auto& c : cases) {
        // Each case starts out of check-box mode, because the previous case left the button
        // checked.
        button->setCheckBoxMode(false);
        button->setPicture(solidPicture({16, 16}, red, c.picture));
        button->setPictureHover(solidPicture({16, 16}, blue, c.hover));
        EXPECT_EQ(pictureCentre(), red) << c.picture << " " << c.hover;
        pointerOver(*button);
        EXPECT_EQ(pictureCentre(), c.hot) << c.picture << " " << c.hover;
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 20));
        EXPECT_EQ(pictureCentre(), c.hot) << c.picture << " " << c.hover;
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 20));
        // After the release, the pointer leaving is signalled through watchNotice, which must
        // return the state to StateNormal.
        button->watchNotice(orlobutton::WindowNotice::PointerLeft);
        ASSERT_EQ(button->state(), orlobutton::StateNormal);
        EXPECT_EQ(pictureCentre(), red) << c.picture << " " << c.hover;
        // In check-box mode, a true value counts as checked and shows the hover picture without
        // the pointer.
        button->setCheckBoxMode(true);
        button->setValue(true);
        EXPECT_EQ(pictureCentre(), c.hot) << c.picture << " " << c.hover;
    }

    // Disabled, only the picture is shown, greyed, in every state.
    button->setCheckBoxMode(false);
    button->setPicture(solidPicture({16, 16}, red));
    button->setPictureHover(solidPicture({16, 16}, blue));
    button->setEnabled(false);
    pointerOver(*button);
    // Disabled and hot, the centre is grey(85), the mean of red (255, 0, 0), so the blue hover
    // picture is not used.
    EXPECT_EQ(pictureCentre(), grey(85));
}

} // namespace
