// The download list through the real windows against the loopback site: Ctrl+J and closing
// that only hides; a list kept across a quit that continues to the same bytes; each row's words
// and the actions that fit it; settings that reach the queue and a real aria2 with a secret that
// shows nowhere; a notification that reaches the desktop's service (a recording one on this
// test's own session bus) and whose click opens the list; a second tamsel that hands its
// address to the first, and a stale lock that is taken over.
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/download_list_store.h"
#include "core/download_settings.h"
#include "core/logging.h"
#include "core/single_instance.h"
#include "site/loopback_site.h"
#include "support/aria2_daemon.h"
#include "support/event_wait.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/download/download_settings_dialog.h"
#include "ui/download/download_window.h"
#include "ui/windows.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using State = DownloadEntry::State;
using Action = DownloadQueue::Action;

constexpr qint64 kClipSize = 1024 * 1024 + 5;

QByteArray clipBytes() {
    QByteArray bytes(kClipSize, Qt::Uninitialized);
    quint32 seed = 11;
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The desktop's notification service, as a test double that records what it is asked to show.
class NotificationRecorder final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList shown; // "summary|body"
public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        shown << summary + u'|' + body;
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return {u"actions"_s, u"body"_s}; }
};

class DownloadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(DownloadListStore::defaultPath());
        QFile::remove(DownloadSettings::fileName());
        QFile file(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clip);
        file.close();
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
        open();
    }
    void open() {
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Ctrl+J in the main window; the list it shows.
    DownloadWindow* ctrlJ() {
        form->activateWindow();
        waitUntil([&] { return QApplication::activeWindow() == form; }, 5000);
        QTest::keyClick(form, Qt::Key_J, Qt::ControlModifier);
        DownloadWindow* w = DownloadWindow::made(*form);
        return w && waitUntil([&] { return w->isVisible(); }) ? w : nullptr;
    }
    QString address(int vid, const QString& query = {}) const {
        return site.streamAddress(vid, u"1000"_s) + query;
    }
    static QString status(DownloadWindow& w, int row) {
        return w.queue().data(w.queue().index(row), DownloadQueue::StatusRole).toString();
    }
    static void click(DownloadWindow& w, int row, Action action) {
        w.list()->setCurrentIndex(w.queue().index(row));
        QPushButton* b = w.button(action);
        ASSERT_TRUE(b->isVisible()) << DownloadQueue::caption(action).toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    const QByteArray clip = clipBytes();
    QTemporaryDir clips;
    QTemporaryDir out;
    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
};

TEST_F(DownloadWindowTest, TheListIsKeptAcrossAQuitAndCtrlJBringsItBack) {
    DownloadWindow* w = ctrlJ();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"下载列表"_s);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(DownloadWindow::made(*form), w); // hidden, not gone
    ASSERT_EQ(ctrlJ(), w);

    site.setLineRate(96 * 1024);
    w->add(u"示例剧集第2集"_s, 1, address(2002), out.path());
    const QString file = out.filePath(u"示例剧集第2集 高清.mp4"_s);
    EXPECT_EQ(w->queue().data(w->queue().index(0), Qt::DisplayRole), u"示例剧集第2集 高清.mp4"_s);
    ASSERT_TRUE(waitUntil([&] { return w->queue().entry(0).bytes > 200000; }));
    ASSERT_TRUE(waitUntil([&] { return w->queue().live(0).rate > 0; }));
    EXPECT_TRUE(status(*w, 0).contains(u" / 1.0 MB · "_s)) << status(*w, 0).toStdString();
    EXPECT_TRUE(status(*w, 0).contains(u"/s · 剩余 0:"_s)) << status(*w, 0).toStdString();
    click(*w, 0, Action::Pause);
    EXPECT_TRUE(status(*w, 0).startsWith(u"已暂停 · "_s));
    EXPECT_TRUE(w->button(Action::Resume)->isVisible());
    EXPECT_FALSE(w->button(Action::Pause)->isVisible());
    click(*w, 0, Action::Resume);
    ASSERT_TRUE(waitUntil([&] { return w->queue().entry(0).bytes > 300000; }));

    // Quitting with the main window ends Tamsel at once; the next start reads the list only
    // when it is first shown.
    windows.reset();
    site.setLineRate(0);
    open();
    EXPECT_EQ(DownloadWindow::made(*form), nullptr);
    w = ctrlJ();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->queue().rowCount(), 1);
    EXPECT_EQ(w->queue().entry(0).state, State::Paused);
    EXPECT_TRUE(status(*w, 0).startsWith(u"已暂停 · "_s));
    ASSERT_TRUE(w->resumeAllButton()->isEnabled());
    QTest::mouseClick(w->resumeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w->queue().entry(0).state == State::Finished; }));
    EXPECT_EQ(readAll(file), clip);
    EXPECT_EQ(status(*w, 0), u"已完成 · 1.0 MB"_s);
    // A finished row offers no 取消; it opens, and leaves the list with its file kept.
    w->list()->setCurrentIndex(w->queue().index(0));
    EXPECT_FALSE(w->button(Action::Cancel)->isVisible());
    EXPECT_TRUE(w->button(Action::Open)->isVisible());
    ASSERT_TRUE(w->clearFinishedButton()->isEnabled());
    QTest::mouseClick(w->clearFinishedButton(), Qt::LeftButton);
    EXPECT_EQ(w->queue().rowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
}

// TAMSEL_SCREENSHOT_DIR=docs keeps the picture of a list for the README: two episodes coming in,
// one waiting its turn, one that failed.
TEST_F(DownloadWindowTest, TheListAsTheReadmeShowsIt) {
    const QString shots = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "only for the README's picture";
    DownloadWindow* w = ctrlJ();
    ASSERT_NE(w, nullptr);
    site.setLineRate(160 * 1024);
    w->add(u"示例剧集第1集"_s, 1, address(2001, u"&status=404"_s), out.path());
    w->add(u"示例剧集第2集"_s, 1, address(2002), out.path());
    w->add(u"示例剧集第3集"_s, 1, address(2003), out.path());
    w->add(u"示例剧集第4集"_s, 1, address(2004), out.path());
    ASSERT_TRUE(waitUntil([&] { return w->queue().entry(0).state == State::Failed; }));
    ASSERT_TRUE(waitUntil([&] { return w->queue().live(2).rate > 0; }));
    pump(2500);
    w->list()->setCurrentIndex(w->queue().index(1));
    w->grab().save(shots + u"/download_list.png"_s);
}

TEST_F(DownloadWindowTest, SettingsReachTheQueueAndAria2AndTheSecretShowsNowhere) {
    const QString secret = u"geheim-7781"_s;
    QTemporaryDir aria2Folder;
    Aria2Daemon aria2(aria2Folder.path(), secret);
    ASSERT_TRUE(aria2.ready());
    LogCapture log(QString::fromLatin1(lcFetch().categoryName()));

    DownloadWindow& w = DownloadWindow::of(*form);
    w.openSettings();
    DownloadSettingsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = w.findChild<DownloadSettingsDialog*>()); }));
    EXPECT_EQ(dialog->folderEdit->text(), DownloadSettings::defaultFolder());
    EXPECT_EQ(dialog->aria2SecretEdit->echoMode(), QLineEdit::Password);
    dialog->transfersBox->setValue(1);
    dialog->folderEdit->setText(out.path());
    dialog->aria2AddressEdit->setText(
        QUrl(aria2.endpoint(secret)).adjusted(QUrl::RemoveUserInfo).toString());
    dialog->aria2SecretEdit->setText(secret);
    dialog->accept();
    EXPECT_EQ(QFile::permissions(DownloadSettings::fileName()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);

    site.setLineRate(64 * 1024);
    ASSERT_EQ(w.add(u"甲"_s, 0, address(2001), out.path()), DownloadQueue::Added::Queued);
    w.add(u"乙"_s, 0, address(2002, u"&status=404"_s), out.path());
    EXPECT_EQ(w.queue().entry(0).state, State::Running);
    EXPECT_EQ(status(w, 1), u"排队中"_s);
    EXPECT_EQ(w.add(u"甲"_s, 0, address(2001), out.path()), DownloadQueue::Added::InList);
    EXPECT_EQ(w.notice(), u"已在下载列表中：甲 标清.mp4"_s);
    // Cancelled, the first leaves nothing and its place to the next, which fails.
    click(w, 0, Action::Cancel);
    EXPECT_EQ(status(w, 0), u"已取消"_s);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(u"甲 标清.mp4.part"_s)));
    EXPECT_EQ(w.queue().data(w.queue().index(0), DownloadQueue::ProgressRole).toInt(), 0);
    ASSERT_TRUE(waitUntil([&] { return w.queue().entry(1).state == State::Failed; }));
    EXPECT_EQ(status(w, 1), u"失败：服务器返回错误 404"_s);
    w.list()->setCurrentIndex(w.queue().index(0));
    EXPECT_TRUE(w.button(Action::Retry)->isVisible());
    EXPECT_TRUE(w.button(Action::Remove)->isVisible());

    // aria2 saves into its own folder by default: Tamsel sends no folder.
    site.setLineRate(0);
    w.sendToAria2(u"丙"_s, 1, address(2003));
    ASSERT_TRUE(waitUntil([&] { return w.queue().entry(2).state != State::Sending; }));
    EXPECT_EQ(status(w, 2), u"已交给 aria2"_s) << w.queue().entry(2).error.toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return QFileInfo(aria2Folder.filePath(u"丙 高清.mp4"_s)).size() == kClipSize; }));
    // A wrong secret is said in the user's words.
    DownloadSettings wrong = DownloadSettings::load();
    wrong.aria2Secret = u"falsch-9"_s;
    w.openSettings();
    ASSERT_TRUE(waitUntil([&] { return (dialog = w.findChild<DownloadSettingsDialog*>()); }));
    dialog->aria2SecretEdit->setText(wrong.aria2Secret);
    dialog->accept();
    w.sendToAria2(u"丁"_s, 1, address(2003));
    ASSERT_TRUE(waitUntil([&] { return w.queue().entry(3).state == State::Failed; }));
    EXPECT_EQ(status(w, 3), u"失败：aria2 密钥不对"_s);

    // The settings' name template names the file, the folder it names made inside.
    w.openSettings();
    ASSERT_TRUE(waitUntil([&] { return (dialog = w.findChild<DownloadSettingsDialog*>()); }));
    dialog->templateEdit->setText(u"{series}/{title} {quality}.{ext}"_s);
    dialog->accept();
    w.add(u"示例剧集第5集"_s, 0, address(2001), out.path());
    EXPECT_EQ(w.queue().entry(4).target, out.filePath(u"示例剧集/示例剧集第5集 标清.mp4"_s));
    EXPECT_TRUE(QFileInfo(out.filePath(u"示例剧集"_s)).isDir());

    QStringList shown{w.notice()};
    for (int row = 0; row < w.queue().rowCount(); ++row)
        for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole),
                               int(DownloadQueue::StatusRole), int(DownloadQueue::FolderRole)})
            shown << w.queue().data(w.queue().index(row), role).toString();
    shown << log.lines();
    for (const QString& text : std::as_const(shown)) {
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        EXPECT_FALSE(text.contains(wrong.aria2Secret)) << text.toStdString();
    }
}

TEST_F(DownloadWindowTest, ANotificationReachesTheDesktopAndItsClickOpensTheList) {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"desk"_s);
    ASSERT_TRUE(bus.isConnected()) << "no session bus of the test's own";
    NotificationRecorder recorder;
    ASSERT_TRUE(bus.registerObject(u"/org/freedesktop/Notifications"_s, &recorder,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(u"org.freedesktop.Notifications"_s));

    DownloadWindow& w = DownloadWindow::of(*form);
    w.add(u"示例电影第1集"_s, 1, address(1001), out.path());
    ASSERT_TRUE(waitUntil([&] { return !recorder.shown.isEmpty(); }));
    EXPECT_EQ(recorder.shown, QStringList{u"下载完成|示例电影第1集"_s});
    w.close();
    ASSERT_FALSE(w.isVisible());
    QDBusMessage click =
        QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                   u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    click << uint(1) << u"default"_s;
    ASSERT_TRUE(bus.send(click));
    EXPECT_TRUE(waitUntil([&] { return w.isVisible(); }));
    bus.unregisterService(u"org.freedesktop.Notifications"_s);
    QDBusConnection::disconnectFromBus(u"desk"_s);
}

// A second tamsel (the real program) hands its address to the first and ends; the first window
// resolves it. Each runs with this test's own runtime folder.
TEST_F(DownloadWindowTest, ASecondTamselHandsItsAddressToTheFirst) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A lock left by a Tamsel that crashed: its process is gone.
    QProcess gone;
    gone.start(u"true"_s);
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile stale(runtime.filePath(u"tamsel.lock"_s));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\ntamsel\n" + QSysInfo::machineHostName().toUtf8() +
                '\n');
    stale.close();
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.claim());
    EXPECT_FALSE(SingleInstance(runtime.path()).claim());
    QObject::connect(
        &first, &SingleInstance::received, form,
        [this](const QString& a, const QString& token) { windows->handOver(a, token); });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    second.setProcessEnvironment(env);
    const QString page = site.pageAddress(1001);
    second.start(qEnvironmentVariable("TAMSEL_PROGRAM"), {page});
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitUntil([&] { return ui(*form).Label4->text() == Form1::kSuccessText; }));
    EXPECT_EQ(ui(*form).Text1->Text(), page);
}

} // namespace

#include "test_download_window.moc"
