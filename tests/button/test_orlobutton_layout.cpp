// Where the button puts its picture and caption: every picture alignment with every caption
// alignment, the halvings of each term, the access-key offset, and the pressed offsets.
#include <vector>

#include <gtest/gtest.h>

#include "paint_test_support.h"
#include "ui/button/orlobutton.h"

using namespace PaintTest;
using namespace Qt::StringLiterals;

namespace {

// The fixture's sizes are even and the caption and picture odd: W/2 - tw/2 = 49 where
// (W - tw)/2 would be 48, H/2 - th/2 = 16 where (H - th)/2 would be 15.
const QSize kPicture(15, 11);

class ButtonLayout : public ButtonOnForm {
protected:
    void SetUp() override {
        ButtonOnForm::SetUp();
        reference = textInk(button->Caption(), knownFont(), QSize(kCaptionWidth, kCaptionHeight));
        ASSERT_FALSE(reference.isEmpty());
    }

    QRect captionAt(int tx, int ty) const { return reference.translated(tx, ty); }

    QRect reference; // the caption's pixels when its box stands at the origin
};

struct Placement {
    int pictureAlign;
    int captionAlign;
    int picX, picY, tx, ty;
};

void PrintTo(const Placement& p, std::ostream* out) {
    *out << "PictureAlign " << p.pictureAlign << ", CaptionAlign " << p.captionAlign;
}

class WithPicture : public ButtonLayout, public ::testing::WithParamInterface<Placement> {};

TEST_P(WithPicture, PictureAndCaptionStandWhereTheTablesPutThem) {
    const Placement& p = GetParam();
    button->setPictureAlign(p.pictureAlign);
    button->setCaptionAlign(p.captionAlign);
    EXPECT_EQ(pictureInk(*button, kPicture), QRect(QPoint(p.picX, p.picY), kPicture));
    EXPECT_EQ(captionInk(*button), captionAt(p.tx, p.ty));
}

// CaptionAlign 3 is out of range and leaves the caption where the picture alignment put it;
// PictureAlign 9 puts the picture at (1, 1) and the caption at (0, 0) first.
INSTANTIATE_TEST_SUITE_P(
    EveryAlignment, WithPicture,
    ::testing::ValuesIn(std::vector<Placement>{
        {0, 0, 4, 17, 23, 16},   {0, 1, 4, 17, 56, 16},   {0, 2, 4, 17, 93, 16},
        {0, 3, 4, 17, 56, 16},   {1, 0, 4, 17, 23, 16},   {1, 1, 41, 17, 59, 16},
        {1, 2, 74, 17, 93, 16},  {1, 3, 41, 17, 59, 16},  {2, 0, 101, 17, 4, 16},
        {2, 1, 101, 17, 49, 16}, {2, 2, 101, 17, 78, 16}, {2, 3, 101, 17, 78, 16},
        {3, 0, 27, 17, 4, 16},   {3, 1, 64, 17, 39, 16},  {3, 2, 101, 17, 78, 16},
        {3, 3, 64, 17, 39, 16},  {4, 0, 52, 17, 4, 16},   {4, 1, 52, 17, 49, 16},
        {4, 2, 52, 17, 93, 16},  {4, 3, 52, 17, 49, 16},  {5, 0, 52, 4, 4, 23},
        {5, 1, 52, 4, 49, 23},   {5, 2, 52, 4, 93, 23},   {5, 3, 52, 4, 49, 23},
        {6, 0, 52, 10, 4, 23},   {6, 1, 52, 10, 49, 23},  {6, 2, 52, 10, 93, 23},
        {6, 3, 52, 10, 49, 23},  {7, 0, 52, 31, 4, 9},    {7, 1, 52, 31, 49, 9},
        {7, 2, 52, 31, 93, 9},   {7, 3, 52, 31, 49, 9},   {8, 0, 52, 25, 4, 9},
        {8, 1, 52, 25, 49, 9},   {8, 2, 52, 25, 93, 9},   {8, 3, 52, 25, 49, 9},
        {9, 0, 1, 1, 4, 0},      {9, 1, 1, 1, 0, 0},      {9, 2, 1, 1, 93, 0},
        {9, 3, 1, 1, 0, 0},
    }));

TEST_F(ButtonLayout, WithoutAPictureOnlyTheCaptionAlignmentCounts) {
    const struct {
        int pictureAlign, captionAlign, tx;
    } cases[] = {
        {1, 0, 4},  {1, 1, 49}, {1, 2, 93}, {1, 3, 52}, // 3 keeps W/2 - tw/2 + 0/2 + 3
        {4, 3, 49}, {9, 1, 49}, {9, 3, 0},
    };
    for (const auto& c : cases) {
        button->setPictureAlign(c.pictureAlign);
        button->setCaptionAlign(c.captionAlign);
        EXPECT_EQ(captionInk(*button), captionAt(c.tx, 16))
            << c.pictureAlign << " " << c.captionAlign;
    }
}

TEST_F(ButtonLayout, AnAccessKeyMovesTheCaptionThreePixelsRightAndIsUnderlined) {
    // Left-aligned without a picture the caption box starts at 4, or at 7 with an access key.
    const struct {
        QString caption;
        QString shown;
        bool accessKey;
    } cases[] = {
        {u"A&bc"_s, u"Abc"_s, true},
        {u"A&&bc"_s, u"A&bc"_s, false},
        {u"&&&bc"_s, u"&bc"_s, true},
        {u"Ab&"_s, u"Ab"_s, false},
    };
    button->setCaptionAlign(orlobutton::TextLeft);
    for (const auto& c : cases) {
        button->setCaption(c.caption);
        const QSize box(QFontMetrics(knownFont()).horizontalAdvance(c.caption), kCaptionHeight);
        const QRect shown = textInk(c.shown, knownFont(), box).translated(c.accessKey ? 7 : 4, 16);
        const QRect ink = captionInk(*button);
        EXPECT_EQ(ink.topLeft(), shown.topLeft()) << c.caption.toStdString();
        EXPECT_EQ(ink.right(), shown.right()) << c.caption.toStdString();
        // The marked letter's underline is the only thing below the letters.
        EXPECT_EQ(ink.bottom() > shown.bottom(), c.accessKey) << c.caption.toStdString();
    }
}

TEST_F(ButtonLayout, APictureTooLargeForTheControlIsCut) {
    button->setGeometry(0, 0, 89, 33);
    button->setPictureAlign(orlobutton::PictureAtLeft);
    // 100 wide from x = 4 is cut to W - 8; 60 high from y = 1 to H - 4.
    EXPECT_EQ(pictureInk(*button, QSize(100, 20)), QRect(4, 6, 81, 20));
    button->setPictureAlign(orlobutton::PictureBeforeText);
    EXPECT_EQ(pictureInk(*button, QSize(60, 60)), QRect(4, 1, 60, 29));
}

TEST_F(ButtonLayout, PictureSizesAboveThreeKeepTheLastLaidOutSize) {
    button->setPictureAlign(orlobutton::PictureCentered);
    button->setPictureSize(orlobutton::Size24);
    button->setPictureSize(7);
    EXPECT_EQ(pictureInk(*button, QSize(40, 40)), QRect(48, 11, 24, 24));
}

TEST_F(ButtonLayout, PressedLooksMoveThePictureAndTheCaption) {
    // From the places of PictureBeforeText with TextCenter: picture (41, 17), caption (59, 16).
    const struct {
        int style;
        QPoint pictureAtRest, captionAtRest, picturePressed, captionPressed;
    } cases[] = {
        {orlobutton::SoftEdge, {0, 0}, {0, 0}, {1, 1}, {1, 1}},
        {orlobutton::GlassIce, {0, 0}, {0, 0}, {1, 1}, {1, 1}},
        {orlobutton::DropShadow, {-1, -1}, {-2, -2}, {2, 2}, {1, 2}},
        {orlobutton::PixelCapsule, {0, 0}, {0, -1}, {0, 0}, {0, -1}},
        {orlobutton::BlueRim, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {orlobutton::AmberGlow, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    const QRect picture(QPoint(41, 17), kPicture);
    const QRect caption = captionAt(59, 16);
    for (const auto& c : cases) {
        button->setButtonStyle(c.style);
        button->setForeColor(0);
        // Checked buttons of these looks are drawn pressed.
        button->setCheckBoxMode(false);
        EXPECT_EQ(pictureInk(*button, kPicture), picture.translated(c.pictureAtRest)) << c.style;
        EXPECT_EQ(captionInk(*button), caption.translated(c.captionAtRest)) << c.style;
        button->setCheckBoxMode(true);
        button->setValue(true);
        ASSERT_EQ(button->state(), orlobutton::StateDown);
        EXPECT_EQ(pictureInk(*button, kPicture), picture.translated(c.picturePressed)) << c.style;
        EXPECT_EQ(captionInk(*button), caption.translated(c.captionPressed)) << c.style;
    }
}

} // namespace
