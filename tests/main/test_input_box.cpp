// The input box as a new user meets it, under a real X server: where the focus is when the main
// window opens, a click into the box with a huge clipboard, and a paste over typed text that
// Ctrl+Z takes back.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/box_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

class InputBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    QString page(int id) const { return site.pageAddress(id); }
    QLineEdit* line() const { return ui(*form).Text1->lineEdit(); }
    void clickText1() { QTest::mouseClick(line(), Qt::LeftButton); }
    static void setClipboard(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::qWait(50);
    }

    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
};

TEST_F(InputBox, TheParseControlHoldsTheFocusWhenTheWindowOpens) {
    EXPECT_EQ(QApplication::focusWidget(), ui(*form).Picture1);
    // Typing straight away does not land behind the guidance text ...
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint);
    // ... and Enter still starts a run, which asks for an address.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(Form1::kHint));
}

// The click pastes only what can be an address; anything longer leaves the box as it is.
TEST_F(InputBox, AHugeClipboardIsNotPasted) {
    const QString head = page(1001) + QStringLiteral("?");
    const struct {
        qsizetype length;
        bool pasted;
    } cases[] = {{Form1::kMaxPastedAddress, true},
                 {Form1::kMaxPastedAddress + 1, false},
                 {1024 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ui(*form).Text1->setText(QStringLiteral("typed"));
        const QString clip = head + QString(c.length - head.size(), QLatin1Char('x'));
        setClipboard(clip);
        clickText1();
        const QString expected = c.pasted ? clip : QStringLiteral("typed");
        EXPECT_EQ(ui(*form).Text1->Text().size(), expected.size());
        EXPECT_TRUE(ui(*form).Text1->Text() == expected);
    }
}

TEST_F(InputBox, APasteOverTypedTextIsOneStepThatCtrlZTakesBack) {
    setClipboard(QStringLiteral("nothing useful"));
    clickText1(); // the guidance goes
    QTest::keyClicks(line(), QStringLiteral("transformers"));
    EXPECT_EQ(ui(*form).Text1->Text(), QStringLiteral("transformers"));

    // Clicking to move the caret, with an address of the site on the clipboard, pastes it ...
    setClipboard(page(1001));
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), page(1001));
    // ... and one Ctrl+Z brings the typed name back, a second the empty box.
    QTest::keyClick(line(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui(*form).Text1->Text(), QStringLiteral("transformers"));
    QTest::keyClick(line(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui(*form).Text1->Text(), QString());

    // A paste into the emptied guidance undoes to the empty box, never to the guidance.
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(400, 150));
    ASSERT_EQ(ui(*form).Text1->Text(), Form1::kHint);
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), page(1001));
    QTest::keyClick(line(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui(*form).Text1->Text(), QString());
}

} // namespace
