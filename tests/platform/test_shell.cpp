// The desktop hand-off: what reaches xdg-open, and the line a hand-off that never started
// leaves when asked for.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/handoff_recorder.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(ShellExecute, HandsTheTextOverAsOneArgument) {
    const HandoffRecorder recorder;
    const LogCapture log(u"tamsel.shell"_s);
    const QString link = u"thunder://QUFodHRwOi8vZXhhbXBsZS5vcmcvYSBiJmM9WlpaWg=="_s;
    Shell::ShellExecute(link);
    ASSERT_TRUE(recorder.waitForCalls(1));
    // value(0) yields an empty list when no call was recorded, so a missing call fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(recorder.calls().value(0), QStringList{link});
    EXPECT_EQ(log.lines(), QStringList());
}

TEST(ShellExecute, WithoutAHandlerSaysSoWhenAskedTo) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // With PATH pointing only at an empty folder, xdg-open cannot be found and the hand-off never
    // starts.
    qputenv("PATH", empty.path().toUtf8());
    const LogCapture log(u"tamsel.shell"_s);
    Shell::ShellExecute(u"http://example.org/"_s);
    // PATH is restored before any ASSERT, which would return early and leave it empty for later
    // tests.
    qputenv("PATH", path);
    ASSERT_EQ(log.lines().size(), 1) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.lines()[0].startsWith(u"xdg-open could not start: "_s))
        << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].endsWith(u"(19 characters to hand over)"_s))
        << log.lines()[0].toStdString();
}
