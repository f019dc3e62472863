// The button's data: what each property setter announces, the style defaults, a newly placed
// control, the stored layout it writes and reads, system colours, About and accessibility.
#include <functional>

#include <QAccessible>
#include <QPalette>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "orlobutton_probe.h"
#include "platform/message_box.h"
#include "ui/button/orlobutton.h"
#include "ui/button/property_bag.h"
#include "ui/button/system_colors.h"

using namespace Qt::StringLiterals;
using SystemColors::rgb;

namespace {

// Returns a solid 8x8 image wrapped as the given picture type: Bitmap by default, or Icon where
// MouseIcon is set.
PictureObject picture(PictureObject::Type type = PictureObject::Bitmap) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return PictureObject(image, type);
}

// Collects the first argument of each recorded PropertyChanged signal, which is the property's
// name, in the order they were announced.
QStringList names(const QSignalSpy& spy) {
    QStringList result;
    for (const QList<QVariant>& call : spy)
        result.append(call.at(0).toString());
    return result;
}

class ButtonModel : public ::testing::Test {
protected:
    // The button gets the object name orlobutton1 and then InitProperties, as a newly placed
    // control does. ANewlyPlacedControl shows the caption taken from that name.
    void SetUp() override {
        form.resize(200, 100);
        button = new orlobutton(&form);
        button->setObjectName(u"orlobutton1"_s);
        button->setGeometry(10, 10, 89, 33);
        button->InitProperties();
    }

    // Returns a new bag holding only what WriteProperties stores, so the tests can check exactly
    // which keys are written.
    PropertyBag written() const {
        PropertyBag bag;
        button->WriteProperties(bag);
        return bag;
    }

    QWidget form;
    orlobutton* button = nullptr;
};

} // namespace

TEST_F(ButtonModel, SettersAnnounceWhatTheyChange) {
    const struct {
        const char* what;
        std::function<void(orlobutton&)> set;
        QStringList notices;
    } cases[] = {
        {"BackColor", [](orlobutton& b) { b.setBackColor(0xFF); }, {u"BackColor"_s}},
        {"ButtonStyle", [](orlobutton& b) { b.setButtonStyle(7); }, {u"ButtonStyle"_s}},
        {"Caption", [](orlobutton& b) { b.setCaption(u"&Go"_s); }, {u"Caption"_s}},
        {"CaptionAlign", [](orlobutton& b) { b.setCaptionAlign(0); }, {u"CaptionAlign"_s}},
        {"CheckBoxMode",
         [](orlobutton& b) { b.setCheckBoxMode(true); },
         {u"Value"_s, u"CheckBoxMode"_s}},
        {"Enabled", [](orlobutton& b) { b.setEnabled(false); }, {u"Enabled"_s}},
        {"Font", [](orlobutton& b) { b.setFont(QFont(u"Serif"_s)); }, {u"Font"_s, u"Font"_s}},
        {"ForeColor", [](orlobutton& b) { b.setForeColor(0xFF); }, {u"ForeColor"_s}},
        {"HandPointer", [](orlobutton& b) { b.setHandPointer(true); }, {u"HandPointer"_s}},
        {"MaskColor", [](orlobutton& b) { b.setMaskColor(0); }, {u"MaskColor"_s}},
        {"MouseIcon",
         [](orlobutton& b) { b.setMouseIcon(picture(PictureObject::Icon)); },
         {u"MouseIcon"_s}},
        {"MousePointer", [](orlobutton& b) { b.setMousePointer(2); }, {u"MousePointer"_s}},
        {"Picture", [](orlobutton& b) { b.setPicture(picture()); }, {u"Picture"_s}},
        {"Picture none", [](orlobutton& b) { b.setPicture({}); }, {}},
        {"PictureAlign", [](orlobutton& b) { b.setPictureAlign(4); }, {u"PictureAlign"_s}},
        {"PictureSize", [](orlobutton& b) { b.setPictureSize(2); }, {u"PictureSize"_s}},
        {"PictureHover",
         [](orlobutton& b) { b.setPictureHover(picture()); },
         {u"Picture"_s, u"PictureHover"_s}},
        {"ShowFocusRect", [](orlobutton& b) { b.setShowFocusRect(false); }, {u"ShowFocusRect"_s}},
        {"UseMaskColor", [](orlobutton& b) { b.setUseMaskColor(true); }, {u"UseMaskColor"_s}},
        {"Value outside check mode", [](orlobutton& b) { b.setValue(true); }, {}},
        {"Value in check mode",
         [](orlobutton& b) {
             b.setCheckBoxMode(true);
             b.setValue(true);
         },
         {u"Value"_s, u"CheckBoxMode"_s, u"Value"_s}},
    };
    // Each case uses a new button, so announcements never depend on what an earlier case changed.
    for (const auto& c : cases) {
        orlobutton fresh(&form);
        fresh.InitProperties();
        QSignalSpy spy(&fresh, &orlobutton::PropertyChanged);
        c.set(fresh);
        EXPECT_EQ(names(spy), c.notices) << c.what;
    }
}

TEST_F(ButtonModel, PropertiesWithSideEffects) {
    // Value is only taken in check mode, and switching check mode off keeps it.
    button->setValue(true);
    EXPECT_FALSE(button->Value());
    button->setCheckBoxMode(true);
    button->setValue(true);
    button->setCheckBoxMode(false);
    EXPECT_TRUE(button->Value());

    button->setMouseIcon(picture(PictureObject::Icon));
    // Setting a MouseIcon makes MousePointer 99, and clearing the icon sets it back to 0.
    EXPECT_EQ(button->MousePointer(), 99);
    button->setMouseIcon({});
    EXPECT_EQ(button->MousePointer(), 0);

    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());

    // The hover picture fills an empty Picture, but not one that is set.
    const PictureObject hover = picture();
    button->setPictureHover(hover);
    EXPECT_EQ(button->Picture(), hover);
    EXPECT_EQ(button->PictureHover(), hover);
    const PictureObject icon = picture(PictureObject::Icon);
    button->setPictureHover(icon);
    EXPECT_EQ(button->Picture(), hover);

    // Choosing a style resets the colours chosen before; colours chosen after it stay.
    button->setBackColor(0x123456);
    // Choosing this style replaced the colour set before it with the style's own back colour.
    button->setButtonStyle(orlobutton::BlueRim);
    EXPECT_EQ(button->BackColor(), rgb(236, 235, 231));
    button->setBackColor(0x123456);
    EXPECT_EQ(button->BackColor(), 0x123456u);

    // The control never gets smaller than 220 twips either way.
    button->resize(5, 40);
    EXPECT_EQ(button->size(), QSize(15, 40));
}

TEST_F(ButtonModel, StyleDefaults) {
    // These are the machine's own button colours. Styles without a colour of their own use face
    // for BackColor and text for ForeColor.
    const quint32 face = button->ResolveColor(SystemColors::ButtonFace);
    const quint32 text = button->ResolveColor(SystemColors::ButtonText);
    const struct {
        qint32 style;
        quint32 back;
        bool focusRect;
    } cases[] = {
        {0, face, true},
        {1, face, true},
        {2, rgb(236, 235, 231), false},
        {3, face, false},
        {4, 0x00E3E3E3, false},
        {5, rgb(0, 109, 170), true},
        {6, rgb(213, 214, 225), true},
        {7, rgb(173, 209, 255), false},
        {8, face, false},
        {9, face, false},
        {10, rgb(173, 209, 255), false},
        {11, face, false},
        {12, face, false},
        {13, rgb(202, 225, 252), false},
        {14, rgb(208, 208, 208), false},
        {15, rgb(167, 202, 230), true},
        {16, face, false},
        {-1, face, false},
    };
    // Style 5 is the only one with a white ForeColor. The out-of-range styles 16 and -1 fall back
    // to face with no focus rectangle.
    for (const auto& c : cases) {
        button->setButtonStyle(c.style);
        EXPECT_EQ(button->BackColor(), c.back) << c.style;
        EXPECT_EQ(button->ShowFocusRect(), c.focusRect) << c.style;
        EXPECT_EQ(button->ForeColor(), c.style == 5 ? 0x00FFFFFFu : text) << c.style;
    }
}

TEST_F(ButtonModel, ANewlyPlacedControl) {
    EXPECT_EQ(button->ButtonStyle(), orlobutton::Classic3D);
    EXPECT_TRUE(button->ShowFocusRect());
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(button->Caption(), u"orlobutton1");
    EXPECT_EQ(button->font().family(), u"Tahoma");
    // The Tahoma font shown is not marked as chosen, so it is not written.
    EXPECT_FALSE(OrlobuttonProbe(*button).hasFont());
    EXPECT_EQ(button->PictureAlign(), orlobutton::PictureBeforeText);
    EXPECT_EQ(button->CaptionAlign(), orlobutton::TextCenter);
    EXPECT_FALSE(button->UseMaskColor());
    EXPECT_EQ(button->MaskColor(), rgb(224, 224, 224));
    EXPECT_EQ(button->BackColor(), button->ResolveColor(SystemColors::ButtonFace));
    EXPECT_FALSE(button->CheckBoxMode());
    EXPECT_EQ(button->PictureSize(), orlobutton::SizeNatural);

    // Style 0 is always written, and the machine's own colours and the default name never.
    const PropertyBag bag = written();
    // Keys are written in lower case. A new control writes only its style and ShowFocusRect,
    // leaving out the default caption and the machine colours.
    EXPECT_EQ(bag.keys(), (QStringList{u"buttonstyle"_s, u"showfocusrect"_s}));
    orlobutton loaded(&form);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.ButtonStyle(), orlobutton::Classic3D);
    // The caption was not written, so the loaded control does not take the first button's name
    // "orlobutton1".
    EXPECT_EQ(loaded.Caption(), u"orlobutton");
    EXPECT_EQ(loaded.BackColor(), button->BackColor());
    EXPECT_EQ(loaded.ForeColor(), button->ForeColor());
}

TEST_F(ButtonModel, ReadingALayout) {
    // Without "ButtonStyle" a layout holds style 1; keys match whatever their case.
    PropertyBag bag;
    bag.WriteProperty(u"CAPTION"_s, u"E&xit"_s);
    bag.WriteProperty(u"picturesize"_s, 3);
    bag.WriteProperty(u"usemaskcolor"_s, true);
    bag.WriteProperty(u"Backcolor"_s, rgb(255, 128, 128));
    bag.WriteProperty(u"font"_s, QFont(u"宋体"_s, 9));
    orlobutton loaded(&form);
    loaded.ReadProperties(bag);
    // A missing ButtonStyle reads as style 1, and the mixed-case keys above are found.
    EXPECT_EQ(loaded.ButtonStyle(), orlobutton::SoftEdge);
    EXPECT_EQ(loaded.Caption(), u"E&xit");
    EXPECT_EQ(loaded.AccessKeys(), u"x");
    EXPECT_EQ(loaded.PictureSize(), 3);
    EXPECT_TRUE(loaded.UseMaskColor());
    EXPECT_EQ(loaded.BackColor(), rgb(255, 128, 128));
    EXPECT_EQ(loaded.Font().family(), u"宋体");
    // Font() and the widget's font() both give the family read from the layout.
    EXPECT_EQ(loaded.font().family(), u"宋体");
    // No style defaults run on reading: the stored colour stays.
    EXPECT_FALSE(loaded.ShowFocusRect());

    // An empty layout gives the container's font and the machine's colours.
    orlobutton empty(&form);
    // Values that are absent from the bag fall back to the container's font and the palette
    // colours.
    empty.ReadProperties(PropertyBag());
    EXPECT_EQ(empty.Font(), form.font());
    EXPECT_EQ(empty.BackColor(), empty.ResolveColor(SystemColors::ButtonFace));
    EXPECT_EQ(empty.ForeColor(), empty.ResolveColor(SystemColors::ButtonText));
    EXPECT_TRUE(empty.Enabled());
    EXPECT_EQ(empty.MaskColor(), rgb(224, 224, 224));
}

TEST_F(ButtonModel, WritingALayout) {
    // Value set outside check mode is not kept, so not written.
    button->setValue(true);
    // Value is not written because it only takes effect in check mode.
    EXPECT_FALSE(written().contains(u"Value"_s));

    button->setButtonStyle(orlobutton::DropShadow);
    button->setEnabled(false);
    button->setFont(QFont(u"宋体"_s, 9));
    button->setBackColor(rgb(192, 255, 192));
    button->setCaption(u"普通下载"_s);
    button->setCheckBoxMode(true);
    button->setValue(true);
    button->setMousePointer(2);
    button->setHandPointer(true);
    button->setMouseIcon(picture(PictureObject::Icon));
    button->setPictureHover(picture());
    button->setPictureAlign(0);
    button->setPictureSize(1);
    button->setUseMaskColor(true);
    button->setMaskColor(0);
    // Setting the mouse icon after MousePointer 2 replaces it with 99. So 99 is what is written
    // and read back.
    button->setCaptionAlign(2);

    const PropertyBag bag = written();
    // The keys come out in this fixed order, whatever order the setters ran in.
    EXPECT_EQ(bag.keys(),
              (QStringList{u"buttonstyle"_s, u"showfocusrect"_s, u"enabled"_s, u"font"_s,
                           u"backcolor"_s, u"caption"_s, u"forecolor"_s, u"checkboxmode"_s,
                           u"value"_s, u"mousepointer"_s, u"handpointer"_s, u"mouseicon"_s,
                           u"picture"_s, u"picturehover"_s, u"picturealign"_s, u"picturesize"_s,
                           u"usemaskcolor"_s, u"maskcolor"_s, u"captionalign"_s}));

    orlobutton loaded(&form);
    loaded.ReadProperties(bag);
    PropertyBag again;
    loaded.WriteProperties(again);
    // Reading the bag and writing it again must give the same keys and the same values.
    EXPECT_EQ(again.keys(), bag.keys());
    for (const QString& key : bag.keys())
        EXPECT_EQ(again.ReadProperty(key), bag.ReadProperty(key)) << key.toStdString();
    EXPECT_EQ(loaded.MousePointer(), 99);
}

TEST_F(ButtonModel, AmbientDefaultButton) {
    OrlobuttonProbe probe(*button);
    // setDisplayAsDefault is passed straight through to the state the probe reads.
    button->setDisplayAsDefault(true);
    EXPECT_TRUE(probe.isDefault());
    button->setDisplayAsDefault(false);
    EXPECT_FALSE(probe.isDefault());
}

TEST(SystemColors, ResolveThroughThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(40, 50, 60));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 129));
    palette.setColor(QPalette::Active, QPalette::Light, QColor(250, 251, 252));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(100, 101, 102));
    palette.setColor(QPalette::Active, QPalette::Shadow, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Midlight, QColor(200, 201, 202));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 254));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 253));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(5, 6, 7));
    const struct {
        quint32 color;
        quint32 resolved;
    } cases[] = {
        {0x8000000F, rgb(10, 20, 30)},    {0x80000012, rgb(40, 50, 60)},
        {0x80000011, rgb(128, 128, 129)}, {0x80000014, rgb(250, 251, 252)},
        {0x80000010, rgb(100, 101, 102)}, {0x80000015, rgb(1, 2, 3)},
        {0x80000016, rgb(200, 201, 202)}, {0x8000000D, rgb(0, 0, 128)},
        {0x8000000E, rgb(255, 255, 254)}, {0x80000005, rgb(255, 255, 253)},
        {0x80000008, rgb(5, 6, 7)},       {0x00E7EBEC, 0x00E7EBEC},
        {0x80000019, 0xFFFFFFFF},         {0x80000063, 0xFFFFFFFF},
        {0x01000005, 0xFFFFFFFF},         {0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemColors::ResolveColor(c.color, palette), c.resolved) << std::hex << c.color;
    EXPECT_EQ(SystemColors::toQColor(rgb(1, 2, 3)), QColor(1, 2, 3));
    // In the stored colour value red is the low byte: (1, 2, 3) becomes 0x00030201.
    EXPECT_EQ(SystemColors::fromQColor(QColor(1, 2, 3)), 0x00030201u);
}

TEST_F(ButtonModel, AboutBox) {
    QString prompt;
    QString title;
    // The handler captures the text instead of showing a dialog. It is cleared afterwards so later
    // tests get the default behaviour.
    MessageBox::setHandler([&](const QString& p, const QString& t, MessageBox::Buttons) {
        prompt = p;
        title = t;
        return MessageBox::Answer::Ok;
    });
    button->About();
    MessageBox::setHandler({});
    EXPECT_EQ(title, u"About");
    EXPECT_EQ(prompt, u"OrloButton\nA Multistyle Button Control");
}

TEST_F(ButtonModel, AccessibleAsAPushButtonNamedByItsCaption) {
    const struct {
        QString caption;
        QString name;
    } cases[] = {{u"&Save"_s, u"Save"_s},
                 {u"Save && Exit"_s, u"Save & Exit"_s},
                 {u"在线观看"_s, u"在线观看"_s},
                 {u"&"_s, u""_s}};
    for (const auto& c : cases) {
        button->setCaption(c.caption);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), c.name) << c.caption.toStdString();
    }
    // With check mode on and Value set, the button reports itself as checkable and checked.
    button->setCheckBoxMode(true);
    button->setValue(true);
    const QAccessible::State state = QAccessible::queryAccessibleInterface(button)->state();
    EXPECT_TRUE(state.checkable);
    EXPECT_TRUE(state.checked);
}
