// The download window against the loopback site: a row per download that fills in and ends
// complete, pause keeps the part and resume continues it, cancel leaves nothing behind, and the
// folder chosen last is remembered.
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "ui/download/download_window.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qint64 kClipSize = 1024 * 1024 + 5;

class DownloadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kClipSize, 'v'));
        file.close();
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
    }
    QString address() const { return site.streamAddress(1001, u"1000"_s); }
    QToolButton* button(DownloadWindow& w, int row, const QString& name) const {
        return w.list()->cellWidget(row, 6)->findChild<QToolButton*>(name);
    }

    QTemporaryDir clips;
    QTemporaryDir out;
    LoopbackSite site;
    QWidget host;
};

TEST_F(DownloadWindowTest, ARowFillsInAndEndsComplete) {
    DownloadWindow& w = DownloadWindow::of(host);
    EXPECT_EQ(&DownloadWindow::of(host), &w); // one window
    w.add(u"示例电影第1集"_s, 1, address(), out.path());
    ASSERT_EQ(w.list()->rowCount(), 1);
    EXPECT_EQ(w.list()->item(0, 0)->text(), u"示例电影第1集"_s);
    EXPECT_EQ(w.list()->item(0, 1)->text(), u"高清"_s);
    const QString file = out.filePath(u"示例电影第1集 高清.mp4"_s);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() == kClipSize; }));
    ASSERT_TRUE(waitUntil([&] { return w.list()->item(0, 4)->text() == u"完成"_s; }));
    EXPECT_EQ(static_cast<QProgressBar*>(w.list()->cellWidget(0, 3))->value(), 1000);
    EXPECT_EQ(w.list()->item(0, 2)->text(), u"1.0 MiB"_s);
    EXPECT_FALSE(button(w, 0, u"pause"_s)->isEnabled());
}

TEST_F(DownloadWindowTest, PauseKeepsThePartResumeContinuesCancelLeavesNothing) {
    site.setLineRate(200 * 1024);
    DownloadWindow& w = DownloadWindow::of(host);
    w.add(u"慢"_s, 0, address(), out.path());
    const QString file = out.filePath(u"慢 标清.mp4"_s);
    ASSERT_TRUE(waitUntil([&] { return w.download(0)->received() > 100000; }));
    QTest::mouseClick(button(w, 0, u"pause"_s), Qt::LeftButton);
    EXPECT_FALSE(w.download(0)->isRunning());
    EXPECT_EQ(button(w, 0, u"pause"_s)->text(), u"继续"_s);
    EXPECT_GT(QFileInfo(file + u".part"_s).size(), 0);

    site.setLineRate(0);
    QTest::mouseClick(button(w, 0, u"pause"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() == kClipSize; }));

    site.setLineRate(100 * 1024);
    w.add(u"取消"_s, 0, address(), out.path());
    const QString cancelled = out.filePath(u"取消 标清.mp4"_s);
    ASSERT_TRUE(waitUntil([&] { return w.download(1)->received() > 0; }));
    QTest::mouseClick(button(w, 1, u"cancel"_s), Qt::LeftButton);
    EXPECT_FALSE(w.download(1)->isRunning());
    EXPECT_FALSE(QFileInfo::exists(cancelled + u".part"_s));
    EXPECT_FALSE(QFileInfo::exists(cancelled));
    EXPECT_FALSE(button(w, 1, u"pause"_s)->isEnabled());
}

TEST(DownloadFolder, TheLastFolderIsRemembered) {
    QTemporaryDir dir;
    DownloadWindow::setLastFolder(dir.path());
    EXPECT_EQ(DownloadWindow::lastFolder(), dir.path());
}

} // namespace
