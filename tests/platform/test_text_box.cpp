// The text box's Change: raised once for each change of its text, by the program or the user,
// never for text set to what it already holds; single-line and multi-line boxes alike.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/text_box.h"

namespace {

class TextBoxChange : public ::testing::TestWithParam<TextBox::Kind> {};

TEST_P(TextBoxChange, RaisedForEveryChangeOfTheText) {
    TextBox box(GetParam());
    QSignalSpy changes(&box, &TextBox::Change);
    const struct {
        QString set;
        int changesAfter;
    } steps[] = {
        {QStringLiteral("abc"), 1},
        {QStringLiteral("abc"), 1},                // the same text
        {QStringLiteral("abc") + QChar(u'\0'), 1}, // cut at the NUL: the same text again
        {QStringLiteral("片名"), 2},
        {QString(), 3},
    };
    for (const auto& step : steps) {
        box.setText(step.set);
        EXPECT_EQ(changes.count(), step.changesAfter) << step.set.toStdString();
    }
    box.replaceUndoably(QStringLiteral("x"));
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(box.Text(), QStringLiteral("x"));
}

TEST(TextBoxChangeTyped, TypingRaisesIt) {
    TextBox box(TextBox::Kind::SingleLine);
    box.show();
    QSignalSpy changes(&box, &TextBox::Change);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(box.Text(), QStringLiteral("ab"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextBoxChange,
                         ::testing::Values(TextBox::Kind::SingleLine, TextBox::Kind::MultiLine),
                         [](const auto& info) {
                             return info.param == TextBox::Kind::SingleLine ? "SingleLine"
                                                                            : "MultiLine";
                         });

} // namespace
