// The button's interaction: sequences of mouse, key, focus and window input, and the events
// and looks they give.
#include <functional>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "orlobutton_probe.h"
#include "ui/button/orlobutton.h"
#include "ui/button/property_bag.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int Normal = orlobutton::StateNormal;
constexpr int Hot = orlobutton::StateHot;
constexpr int Down = orlobutton::StateDown;

// A window with an edit box, the button, and another edit box after it in the tab order.
class ButtonInput : public ::testing::Test {
public:
    // Each test gets a new form, so no state carries over between tests. The widgets are parented
    // to the form, which deletes them. They are created in the order before, button, after, and
    // that order is the tab order the arrow-key and Focus tests rely on.
    void SetUp() override {
        // The button covers form pixels 20..108 across and 20..52 down. The edit boxes sit below
        // it, at rows 70..89.
        form.resize(300, 120);
        before = new QLineEdit(&form);
        before->setGeometry(10, 70, 80, 20);
        button = new orlobutton(&form);
        button->setObjectName(u"orlobutton1"_s);
        button->setGeometry(20, 20, 89, 33);
        after = new QLineEdit(&form);
        after->setGeometry(150, 70, 80, 20);
        // recordEvents appends the name of each event the button raises to log, in the order they
        // are raised; takeLog reads and clears it.
        recordEvents(button, log);
        // Start with the pointer away from where any test's button stands.
        QCursor::setPos(QPoint(700, 500));
        // The cursor move is processed here, before any test sends input. Otherwise a stale enter
        // or leave could land in the first step's events.
        QApplication::processEvents();
    }

    // Reads the layout as a running window does, which is what sets up hover tracking.
    void load(PropertyBag bag = {}) {
        // A layout without a ButtonStyle key reads as style 1 (see ReadingALayout in the model
        // tests), so style 0 is written unless the caller gave one.
        if (!bag.contains(u"ButtonStyle"_s))
            bag.WriteProperty(u"ButtonStyle"_s, 0);
        // Only ReadProperties turns hover tracking on. WithoutALayoutReadThereIsNoHover shows that
        // InitProperties alone gives no MouseEnter or MouseLeave.
        button->ReadProperties(bag);
        form.show();
        // If this ASSERT fails it returns only from this helper, and the calling test keeps
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Tests that depend on an active window use this helper: focus moving between siblings, Alt
    // shortcuts, and deactivation.
    void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Pointer moves without a button go through the window system, with its enter and leave.
    void hoverTo(QPoint inButton) {
        // mapTo turns a button-local point into form coordinates. The move is sent to the form, so
        // the window system delivers enter and leave as a real pointer would. A QTest::mouseMove
        // sent straight to the button does not, and DragOutAndBackIn uses that on purpose.
        QTest::mouseMove(&form, button->mapTo(&form, inButton));
        QApplication::processEvents();
    }
    void hoverAway() {
        // (280, 110) is inside the 300x120 form but clear of the button (20..108, 20..52) and of
        // both edit boxes, which end at row 89.
        QTest::mouseMove(&form, QPoint(280, 110));
        QApplication::processEvents();
    }

    // Each step checks only the events it raised, because this hands back the log and leaves it
    // empty.
    QStringList takeLog() { return std::exchange(log, {}); }

    QWidget form;
    QLineEdit* before = nullptr;
    orlobutton* button = nullptr;
    QLineEdit* after = nullptr;
    // The button's event names in the order they were raised, for example "MouseMove" or
    // "KeyDown(32)".
    QStringList log;
};

// inside and inside2 are two different points within the 89x33 button, so hovering from one to the
// other is a real move. outside is at x = 150, past the button's width of 89.
const QPoint inside(44, 16);
const QPoint inside2(50, 20);
const QPoint outside(150, 16);

// One input to apply, the exact event list it must raise, and the state value expected after it.
struct Step {
    const char* what;
    std::function<void(ButtonInput&, orlobutton*)> input;
    QStringList events;
    int state;
};

// The last argument marks the event as auto-repeat, as a held key produces. Each repeat is sent as
// a release followed by a press, so press selects which half is sent.
void spaceRepeat(orlobutton* b, bool press) {
    QTest::simulateEvent(b, press, Qt::Key_Space, Qt::NoModifier, u" "_s, true);
}

} // namespace

class ButtonSequences : public ButtonInput {
protected:
    // The checks use EXPECT, so a mismatch is reported with the step's name and the remaining
    // steps still run.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            step.input(*this, button);
            EXPECT_EQ(takeLog(), step.events) << step.what;
            EXPECT_EQ(button->state(), step.state) << step.what;
        }
    }

    // The first move over the button is reported as MouseMove, then MouseEnter, and the look turns
    // Hot.
    const Step hoverIn{"hover in",
                       [](ButtonInput& t, orlobutton*) { t.hoverTo(inside); },
                       {u"MouseMove"_s, u"MouseEnter"_s},
                       Hot};
    const Step hoverOn{
        "hover on", [](ButtonInput& t, orlobutton*) { t.hoverTo(inside2); }, {u"MouseMove"_s}, Hot};
    // Leaving through the window raises only MouseLeave. There is no MouseMove, because the new
    // position is outside the button.
    const Step hoverOut{
        "hover out", [](ButtonInput& t, orlobutton*) { t.hoverAway(); }, {u"MouseLeave"_s}, Normal};
    // The press is sent straight to the button. It raises MouseDown and shows Down whether or not
    // the pointer was hot.
    const Step press{
        "press",
        [](ButtonInput&, orlobutton* b) { QTest::mousePress(b, Qt::LeftButton, {}, inside); },
        {u"MouseDown"_s},
        Down};
};

TEST_F(ButtonSequences, HoverAndClick) {
    load();
    // On a release inside, Click comes before MouseUp. The look stays Down until the next move,
    // which turns it back to Hot.
    run({hoverIn,
         hoverOn,
         press,
         {"release inside",
          [](ButtonInput&, orlobutton* b) { QTest::mouseRelease(b, Qt::LeftButton, {}, inside); },
          {u"Click"_s, u"MouseUp"_s},
          Down},
         {"next move",
          [](ButtonInput& t, orlobutton*) { t.hoverTo(inside); },
          {u"MouseMove"_s},
          Hot},
         hoverOut});
}

TEST_F(ButtonSequences, DoubleClickGivesTwoClicks) {
    load();
    // The double-click event acts as a second press. It raises MouseDown, then DblClick, and the
    // release that follows raises Click and MouseUp.
    const QStringList twoClicks{u"MouseDown"_s, u"Click"_s, u"MouseUp"_s, u"MouseDown"_s,
                                u"DblClick"_s,  u"Click"_s, u"MouseUp"_s};
    // Qt sends press, release, press, double click, release; a bare double-click event
    // without its press gives the same events.
    run({hoverIn,
         {"press, release, press, double click, release",
          [](ButtonInput&, orlobutton* b) {
              QTest::mouseClick(b, Qt::LeftButton, {}, inside);
              QTest::mousePress(b, Qt::LeftButton, {}, inside);
              QTest::mouseDClick(b, Qt::LeftButton, {}, inside);
              QTest::mouseRelease(b, Qt::LeftButton, {}, inside);
          },
          twoClicks, Down},
         {"press, release, double click, release",
          [](ButtonInput&, orlobutton* b) {
              QTest::mouseClick(b, Qt::LeftButton, {}, inside);
              QTest::mouseDClick(b, Qt::LeftButton, {}, inside);
              QTest::mouseRelease(b, Qt::LeftButton, {}, inside);
          },
          twoClicks, Down},
         {"right double click",
          [](ButtonInput&, orlobutton* b) {
              // The right button raises no MouseDown, Click or DblClick. Each of its two releases
              // raises only MouseUp, and the look stays Down from the previous step.
              QTest::mouseClick(b, Qt::RightButton, {}, inside);
              QTest::mouseDClick(b, Qt::RightButton, {}, inside);
              QTest::mouseRelease(b, Qt::RightButton, {}, inside);
          },
          {u"MouseUp"_s, u"MouseUp"_s},
          Down}});
}

TEST_F(ButtonSequences, DragOutAndBackIn) {
    PropertyBag bag;
    bag.WriteProperty(u"CheckBoxMode"_s, true);
    load(bag);
    // The moves go straight to the button with the left button held, so no window enter or leave
    // is involved. Moving out raises MouseLeave, MouseMove, MouseLeave and shows Normal.
    const Step dragOut{"drag out",
                       [](ButtonInput&, orlobutton* b) { QTest::mouseMove(b, outside); },
                       {u"MouseLeave"_s, u"MouseMove"_s, u"MouseLeave"_s},
                       Normal};
    run({hoverIn,
         press,
         dragOut,
         {"release outside",
          [](ButtonInput&, orlobutton* b) { QTest::mouseRelease(b, Qt::LeftButton, {}, outside); },
          {u"MouseUp"_s},
          Normal}});
    // A release outside raised no Click, so check mode's Value stayed false.
    EXPECT_FALSE(button->Value());

    // The button already counts the pointer as gone, so moving away through the window raises
    // nothing. The next hoverIn then starts from a clean state.
    run({{"pointer away", [](ButtonInput& t, orlobutton*) { t.hoverAway(); }, {}, Normal},
         hoverIn,
         press,
         dragOut,
         {"first move back in",
          [](ButtonInput&, orlobutton* b) { QTest::mouseMove(b, inside); },
          {u"MouseMove"_s, u"MouseEnter"_s},
          Hot},
         {"next move",
          [](ButtonInput&, orlobutton* b) { QTest::mouseMove(b, inside2); },
          {u"MouseMove"_s},
          Down},
         {"release inside",
          [](ButtonInput&, orlobutton* b) { QTest::mouseRelease(b, Qt::LeftButton, {}, inside2); },
          {u"Click"_s, u"MouseUp"_s},
          Down}});
    // This time the release inside raised Click, and in check mode that set Value to true.
    EXPECT_TRUE(button->Value());
}

// A disabled control gets no mouse input: the pointer passing over it neither lights it up nor
// leaves it lit, whether the layout or the program disabled it.
TEST_F(ButtonSequences, ADisabledButtonTakesNoPointer) {
    PropertyBag bag;
    bag.WriteProperty(u"Enabled"_s, false);
    load(bag);
    const std::vector<Step> passOver{
        {"hover in, disabled", [](ButtonInput& t, orlobutton*) { t.hoverTo(inside); }, {}, Normal},
        {"hover on, disabled", [](ButtonInput& t, orlobutton*) { t.hoverTo(inside2); }, {}, Normal},
        {"hover out, disabled", [](ButtonInput& t, orlobutton*) { t.hoverAway(); }, {}, Normal}};
    // Disabled from the layout, the button raises no events and stays Normal. Enabling it in code
    // brings hover back, and disabling it again in code stops it again.
    run(passOver);
    button->setEnabled(true);
    run({hoverIn, hoverOut});
    button->setEnabled(false);
    run(passOver);
}

TEST_F(ButtonSequences, Keys) {
    load();
    button->setFocus();
    // Enter clicks on key down, raising Click before its KeyDown(13), and its release raises
    // nothing. Space only presses on key down and clicks on release, with Click before KeyUp(32).
    // With Alt held, space is logged as KeyDown(18) and does not press.
    run({{"Enter down",
          [](ButtonInput&, orlobutton* b) { QTest::keyPress(b, Qt::Key_Return); },
          {u"Click"_s, u"KeyDown(13)"_s},
          Normal},
         {"Enter up",
          [](ButtonInput&, orlobutton* b) { QTest::keyRelease(b, Qt::Key_Return); },
          {},
          Normal},
         {"space down",
          [](ButtonInput&, orlobutton* b) { QTest::keyPress(b, Qt::Key_Space); },
          {u"KeyDown(32)"_s},
          Down},
         {"space up, pointer away",
          [](ButtonInput&, orlobutton* b) { QTest::keyRelease(b, Qt::Key_Space); },
          {u"Click"_s, u"KeyUp(32)"_s},
          Normal},
         {"Alt+space",
          [](ButtonInput&, orlobutton* b) { QTest::keyClick(b, Qt::Key_Space, Qt::AltModifier); },
          {u"KeyDown(18)"_s},
          Normal},
         {"letter",
          [](ButtonInput&, orlobutton* b) { QTest::keyClick(b, Qt::Key_Q); },
          {u"KeyDown(81)"_s},
          Normal},
         hoverIn,
         {"space down over the button",
          [](ButtonInput&, orlobutton* b) { QTest::keyPress(b, Qt::Key_Space); },
          {u"KeyDown(32)"_s},
          Down},
         {"leave while space is held",
          [](ButtonInput& t, orlobutton*) { t.hoverAway(); },
          {},
          Down},
         {"space up",
          [](ButtonInput&, orlobutton* b) { QTest::keyRelease(b, Qt::Key_Space); },
          {u"Click"_s, u"KeyUp(32)"_s},
          Normal},
         hoverIn,
         {"space up over the button",
          [](ButtonInput&, orlobutton* b) {
              // When space is released while the pointer is over the button, the look returns to
              // Hot, not Normal.
              QTest::keyPress(b, Qt::Key_Space);
              QTest::keyRelease(b, Qt::Key_Space);
          },
          {u"KeyDown(32)"_s, u"Click"_s, u"KeyUp(32)"_s},
          Hot},
         {"space up with the left button held",
          [](ButtonInput&, orlobutton* b) {
              // If the left button is already down, space neither clicks nor raises Click on
              // release. The later left-button release inside gives the only Click.
              QTest::mousePress(b, Qt::LeftButton, {}, inside);
              QTest::keyPress(b, Qt::Key_Space);
              QTest::keyRelease(b, Qt::Key_Space);
          },
          {u"MouseDown"_s, u"KeyDown(32)"_s, u"KeyUp(32)"_s},
          Down},
         {"then the left button",
          [](ButtonInput&, orlobutton* b) { QTest::mouseRelease(b, Qt::LeftButton, {}, inside); },
          {u"Click"_s, u"MouseUp"_s},
          Down}});
}

TEST_F(ButtonSequences, HeldSpaceInCheckModeTogglesOnEveryRepeat) {
    PropertyBag bag;
    bag.WriteProperty(u"CheckBoxMode"_s, true);
    load(bag);
    button->setFocus();
    // In check mode the first press toggles Value at once, before any release.
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->Value());
    // Each auto-repeat pair toggles Value again and logs another KeyDown(32). The repeat releases
    // log nothing.
    spaceRepeat(button, false);
    spaceRepeat(button, true);
    EXPECT_FALSE(button->Value());
    spaceRepeat(button, false);
    spaceRepeat(button, true);
    EXPECT_TRUE(button->Value());
    // The final real release raises Click and KeyUp, but Value stays true. The toggle came from
    // the presses, not from this Click.
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(takeLog(), (QStringList{u"KeyDown(32)"_s, u"KeyDown(32)"_s, u"KeyDown(32)"_s,
                                      u"Click"_s, u"KeyUp(32)"_s}));
    EXPECT_TRUE(button->Value());
}

TEST_F(ButtonInput, ArrowKeysMoveTheFocusAndStillRaiseKeyDown) {
    load();
    const struct {
        Qt::Key key;
        QWidget* focus;
    } cases[] = {{Qt::Key_Right, after},
                 {Qt::Key_Down, after},
                 {Qt::Key_Left, before},
                 {Qt::Key_Up, before}};
    // The window must be active, or focus would not move to the sibling edit boxes.
    activate(form);
    for (const auto& c : cases) {
        // Focus is reset on each pass because the previous case moved it away. The takeLog that
        // follows drops any events the focus change raised.
        button->setFocus();
        QApplication::processEvents();
        takeLog();
        QTest::keyClick(button, c.key);
        EXPECT_TRUE(button->hasFocus()) << "moves once the key is handled";
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.key;
        // Qt::Key_Left, Up, Right and Down are consecutive, so the codes are Left 37, Up 38, Right
        // 39, Down 40. value(0) gives an empty string if nothing was logged, so the check fails
        // without indexing past the end.
        EXPECT_EQ(takeLog().value(0), u"KeyDown(%1)"_s.arg(c.key - Qt::Key_Left + 37));
    }
}

TEST_F(ButtonInput, AccessKeys) {
    const struct {
        QString caption;
        QString key;
    } cases[] = {
        {u"&Save"_s, u"s"_s}, {u"E&xit"_s, u"x"_s}, {u"Save && Exit"_s, u""_s},
        {u"&"_s, u""_s},      {u"&&&x"_s, u"x"_s},  {u"&&"_s, u""_s},
        {u"&&&"_s, u""_s},    {u"&&&&x"_s, u""_s},  {u"a && &B"_s, u"b"_s},
        {u"Tail&"_s, u""_s},  {u"X"_s, u""_s},      {u"普通&下载"_s, u"下"_s},
    };
    load();
    // The window has to be active, with focus in the first edit box, for Alt shortcuts to reach
    // the button from elsewhere in the window.
    activate(form);
    before->setFocus();
    for (const auto& c : cases) {
        button->setCaption(c.caption);
        EXPECT_EQ(button->AccessKeys(), c.key) << c.caption.toStdString();
    }

    // Alt with the marked letter clicks the button wherever the focus is in the window.
    button->setCaption(u"&Save"_s);
    QSignalSpy clicks(button, &orlobutton::Click);
    QTest::keyClick(before, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
    QTest::keyClick(before, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
    // Once the caption has no marker, Alt+S stops clicking, so the old shortcut does not linger
    // after the caption changes.
    button->setCaption(u"Save && Exit"_s);
    QTest::keyClick(before, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ButtonInput, AccessKeysInCheckMode) {
    PropertyBag bag;
    bag.WriteProperty(u"CheckBoxMode"_s, true);
    load(bag);
    // The probe calls the button's access-key handling directly with a code, without going through
    // the window.
    OrlobuttonProbe probe(*button);
    const struct {
        qint16 code;
        bool value;
        QStringList events;
    } cases[] = {{27, false, {}},
                 {13, false, {}},
                 {u's', true, {u"Click"_s}},
                 {13, true, {}},
                 {u's', false, {u"Click"_s}}};
    for (const auto& c : cases) {
        probe.accessKeyPress(c.code);
        EXPECT_EQ(button->Value(), c.value) << c.code;
        EXPECT_EQ(takeLog(), c.events) << c.code;
    }

    // A disabled button ignores its access key.
    button->setEnabled(false);
    probe.accessKeyPress(u's');
    EXPECT_EQ(takeLog(), QStringList());
}

TEST_F(ButtonInput, AccessKeyWhileSpaceIsHeldEndsThePress) {
    load();
    OrlobuttonProbe probe(*button);
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(probe.spaceDown());
    // An access key that arrives while space is held raises Click and clears the held space, with
    // no KeyUp. Only one Click results.
    probe.accessKeyPress(u'x');
    EXPECT_FALSE(probe.spaceDown());
    EXPECT_EQ(takeLog(), (QStringList{u"KeyDown(32)"_s, u"Click"_s}));
}

TEST_F(ButtonInput, DeactivationWhileHeldShowsTheNormalLook) {
    load();
    OrlobuttonProbe probe(*button);
    // Activating this second window takes activation away from the form, which is the input this
    // test needs.
    QWidget other;
    other.resize(100, 50);
    const struct {
        const char* what;
        std::function<void()> hold;
    } cases[] = {
        {"space", [this] { QTest::keyPress(button, Qt::Key_Space); }},
        {"left button",
         [this] {
             hoverTo(inside);
             QTest::mousePress(button, Qt::LeftButton, {}, inside);
         }},
    };
    for (const auto& c : cases) {
        // Each case starts by re-activating the form, because the previous case left the other
        // window active.
        activate(form);
        EXPECT_TRUE(probe.parentActive()) << c.what;
        button->setFocus();
        c.hold();
        EXPECT_EQ(button->state(), Down) << c.what;
        activate(other);
        EXPECT_FALSE(probe.parentActive()) << c.what;
        // Losing activation while held shows Normal. It clears the left-button, space and focus
        // flags the probe exposes.
        EXPECT_EQ(button->state(), Normal) << c.what;
        EXPECT_FALSE(probe.leftDown()) << c.what;
        EXPECT_FALSE(probe.spaceDown()) << c.what;
        EXPECT_FALSE(probe.hasFocus()) << c.what;
        // The mouse is released outside and the pointer moved away, so the next case starts with
        // no button held and no hover.
        QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
        hoverAway();
    }
    // A later release of the space bar still clicks.
    takeLog();
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(takeLog(), (QStringList{u"Click"_s, u"KeyUp(32)"_s}));
}

TEST_F(ButtonInput, Focus) {
    load();
    OrlobuttonProbe probe(*button);
    activate(form);
    before->setFocus();
    // Tab from the first edit box reaches the button because the button is next in the tab order.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(probe.hasFocus());
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(probe.spaceDown());
    // Tabbing away while space is held clears the held space and the focus flag, and returns the
    // look to Normal.
    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(probe.hasFocus());
    EXPECT_FALSE(probe.spaceDown());
    EXPECT_EQ(button->state(), Normal);
    QTest::keyRelease(button, Qt::Key_Space);

    // Losing the focus with the pointer over the button in an active window leaves it hot.
    hoverTo(inside);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    after->setFocus();
    // After losing focus, the button looks Hot because the pointer is still over it in an active
    // window.
    EXPECT_EQ(button->state(), Hot);
}

TEST_F(ButtonInput, WithoutALayoutReadThereIsNoHover) {
    // InitProperties without ReadProperties leaves hover tracking off.
    button->InitProperties();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    hoverTo(inside);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    hoverAway();
    // The log holds one MouseMove and the click's events, with no MouseEnter or MouseLeave, and
    // the look never becomes Hot.
    EXPECT_EQ(takeLog(), (QStringList{u"MouseMove"_s, u"MouseDown"_s, u"Click"_s, u"MouseUp"_s}));
    EXPECT_EQ(button->state(), Normal);
}

TEST_F(ButtonInput, HandPointerFromTheLayout) {
    PropertyBag bag;
    bag.WriteProperty(u"HandPointer"_s, true);
    load(bag);
    hoverTo(inside);
    hoverTo(inside2);
    // HandPointer read from the layout shows the pointing hand once the pointer has moved within
    // the button.
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    // Switched off at run time, the hand goes at the next move.
    button->setHandPointer(false);
    hoverTo(inside);
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ButtonInput, HandPointerSetAtRunTimeWaitsForTheLayout) {
    load();
    // HandPointer set in code after the layout was read gives no pointing hand on the following
    // moves.
    button->setHandPointer(true);
    hoverTo(inside);
    hoverTo(inside2);
    EXPECT_NE(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ButtonInput, MouseEventArguments) {
    load();
    QSignalSpy downs(button, &orlobutton::MouseDown);
    QSignalSpy ups(button, &orlobutton::MouseUp);
    // MouseDown and MouseUp each carry two short values and then the point as floats. Left with
    // Shift and Control is reported as 1 and 3. Middle with Alt is reported as 4 and 4 on its
    // MouseUp.
    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, inside);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, inside);
    QTest::mouseClick(button, Qt::MiddleButton, Qt::AltModifier, inside2);
    // The middle press raised no MouseDown, so only the left press is in downs. Its release is in
    // ups, so ups holds two entries.
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.at(0), (QList<QVariant>{qint16(1), qint16(3), 44.0f, 16.0f}));
    ASSERT_EQ(ups.size(), 2);
    EXPECT_EQ(ups.at(1), (QList<QVariant>{qint16(4), qint16(4), 50.0f, 20.0f}));

    // A release on the control's edge is not inside it.
    QSignalSpy clicks(button, &orlobutton::Click);
    // These are two releases on the button's border pixels: the left column of 89, and the
    // bottom-right corner at (88, 32). Only one of them counts as a Click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(0, 16));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(88, 32));
    EXPECT_EQ(clicks.size(), 1);
}
