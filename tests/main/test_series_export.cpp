// The main window's context menu and the series export, under a real X server against the
// loopback site: copying the chosen quality's address and Thunder link (menu and Ctrl+C), the
// export dialog writing each format with its progress, 取消 stopping the remaining fetches and
// writing nothing, and the summary of failed episodes with a retry.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/download_list_store.h"
#include "core/download_settings.h"
#include "core/series_export.h"
#include "platform/label.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/site_suite.h"
#include "support/aria2_daemon.h"
#include "support/box_recorder.h"
#include "support/event_wait.h"
#include "support/export_fixtures.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/download/download_window.h"
#include "ui/main/address_menu.h"
#include "ui/main/form1.h"
#include "ui/main/series_export_dialog.h"
#include "ui/windows.h"

namespace {
using namespace Qt::Literals::StringLiterals;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SeriesExport : public SiteSuite {
protected:
    void SetUp() override {
        site->setDelayMs(0);
        // No format, quality or folder kept from an earlier run, nor a download list.
        QFile::remove(DownloadSettings::fileName());
        QFile::remove(DownloadListStore::defaultPath());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site->authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        site->setClipDirectory({});
        windows.reset();
        form = nullptr;
        EXPECT_EQ(boxes, QStringList());
    }

    static QString page(int id) { return site->pageAddress(id); }
    void resolve(int id) {
        ui(*form).Text1->setText(page(id));
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ui(*form).Label4->text() == Form1::kSuccessText; }));
    }
    // Resolves the page with every clip of the site a 1,000-byte file, and chooses 高清.
    void resolveWithClips(int id) {
        QFile clip(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write(QByteArray(1000, 'c'));
        clip.close();
        site->setClipDirectory(clips.path());
        resolve(id);
        QTest::mouseClick(ui(*form).Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    }
    AddressMenu& menu() { return *form->findChild<AddressMenu*>(); }

    // A right click as the window system delivers it (through the window, which makes the
    // context menu event of it); the menu that pops up.
    static QMenu* contextMenuOf(QWidget* widget) {
        // Under Wayland a click that comes while the menu closed just before still lets go of
        // its pointer grab can be lost in the nested compositor: one more click then.
        QMenu* menu = nullptr;
        for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
            waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
            QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                              widget->mapTo(widget->window(), QPoint(5, 5)));
            waitUntil(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                2000);
        }
        return menu;
    }
    static QAction* entry(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    static void pick(QMenu* menu, const QString& caption) {
        ASSERT_NE(menu, nullptr) << "no menu for " << caption.toStdString();
        QAction* a = entry(menu, caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
    static QString clipboardAfter(const std::function<void()>& action) {
        QGuiApplication::clipboard()->setText(u"(before)"_s);
        action();
        QString text;
        waitUntil([&] { return (text = QGuiApplication::clipboard()->text()) != u"(before)"_s; },
                  3000);
        return text;
    }
    SeriesExportDialog* openExport() {
        QMenu* m = contextMenuOf(ui(*form).Label1);
        if (!m)
            return nullptr;
        pick(m, AddressMenu::kExportSeries);
        SeriesExportDialog* dialog = menu().exportDialog();
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }
    static bool exported(SeriesExportDialog* dialog) {
        QTest::mouseClick(dialog->exportButton, Qt::LeftButton);
        return waitUntil([&] { return !dialog->resolver().isRunning(); }, 60000);
    }

    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
    QTemporaryDir dir;
    QTemporaryDir clips;
};

TEST_F(SeriesExport, MenuAndCtrlCCopyTheChosenQualitysAddressAndThunderLink) {
    resolve(2002);
    // No quality chosen: nothing to copy yet, but the series can be exported.
    QMenu* m = contextMenuOf(ui(*form).Label1);
    ASSERT_NE(m, nullptr);
    QStringList captions;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions,
              (QStringList{u"复制地址"_s, u"复制迅雷链接"_s, u"导出整部剧集…"_s, u"下载到…"_s,
                           u"发送到 aria2"_s, u"下载列表"_s, u"下载设置…"_s}));
    EXPECT_FALSE(entry(m, DownloadWindow::kSaveTo)->isEnabled());
    EXPECT_FALSE(entry(m, DownloadWindow::kSendToAria2)->isEnabled());
    EXPECT_FALSE(entry(m, AddressMenu::kCopyAddress)->isEnabled());
    EXPECT_FALSE(entry(m, AddressMenu::kCopyThunderLink)->isEnabled());
    EXPECT_TRUE(entry(m, AddressMenu::kExportSeries)->isEnabled());
    m->close();

    QTest::mouseClick(ui(*form).Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(ui(*form).Option1[1]->isChecked());
    const QString address = ui(*form).Text4->Text();
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(
        clipboardAfter([&] { pick(contextMenuOf(ui(*form).Label1), AddressMenu::kCopyAddress); }),
        address);
    EXPECT_EQ(clipboardAfter(
                  [&] { pick(contextMenuOf(ui(*form).Label2), AddressMenu::kCopyThunderLink); }),
              *thunderLink(address));
    // Over another quality's option, the menu is about that quality.
    EXPECT_EQ(clipboardAfter(
                  [&] { pick(contextMenuOf(ui(*form).Option1[3]), AddressMenu::kCopyAddress); }),
              ui(*form).Text7->Text());
    // Ctrl+C with the chosen option focused copies its address.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Under Wayland the window is given back its activation only some time after the menu
    // closed, and a shortcut waits for it.
    waitUntil([&] { return QApplication::activeWindow() == form; }, 5000);
    ui(*form).Option1[1]->setFocus();
    EXPECT_EQ(clipboardAfter(
                  [&] { QTest::keyClick(ui(*form).Option1[1], Qt::Key_C, Qt::ControlModifier); }),
              address);
    // The input box keeps Ctrl+C for its own text.
    ui(*form).Text1->lineEdit()->setFocus();
    ui(*form).Text1->lineEdit()->selectAll();
    EXPECT_EQ(clipboardAfter([&] {
                  QTest::keyClick(ui(*form).Text1->lineEdit(), Qt::Key_C, Qt::ControlModifier);
              }),
              page(2002));
    // Nothing of the window changed.
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_TRUE(ui(*form).Option1[1]->isChecked());
}

// A slot may hold anything an answer put there: only a web address is copied, as it is the only
// kind handed anywhere.
TEST_F(SeriesExport, AnAddressThatIsNoWebAddressIsNotCopied) {
    resolve(5001); // its 标清 slot holds "file:///etc/passwd…"
    QTest::mouseClick(ui(*form).Option1[0], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(ui(*form).Option1[0]->isChecked());
    ASSERT_TRUE(ui(*form).Text3->Text().startsWith(u"file:"_s));
    QMenu* m = contextMenuOf(ui(*form).Label1);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(entry(m, AddressMenu::kCopyAddress)->isEnabled());
    EXPECT_FALSE(entry(m, AddressMenu::kCopyThunderLink)->isEnabled());
    m->close();
    // Over 高清, whose address is a web address, both are there.
    m = contextMenuOf(ui(*form).Option1[1]);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(entry(m, AddressMenu::kCopyAddress)->isEnabled());
    EXPECT_TRUE(entry(m, AddressMenu::kCopyThunderLink)->isEnabled());
    m->close();
}

TEST_F(SeriesExport, TheDialogWritesEachFormatAndCountsTheEpisodes) {
    resolve(2002);
    QTest::mouseClick(ui(*form).Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"导出整部剧集"_s);
    EXPECT_EQ(dialog->qualityBox->currentText(), u"高清"_s);
    EXPECT_TRUE(dialog->fileEdit->text().endsWith(u"/示例剧集.m3u"_s))
        << dialog->fileEdit->text().toStdString();
    const QString fixtures[] = {u"three_episode_series.m3u"_s, u"three_episode_series.aria2.txt"_s,
                                u"three_episode_series.thunder.txt"_s,
                                u"three_episode_series.list.txt"_s};
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(fixtures[format].toStdString());
        dialog->formatBox->setCurrentIndex(format);
        const QString file = dir.filePath(fixtures[format]);
        dialog->fileEdit->setText(file);
        QSignalSpy progress(dialog->progressBar, &QProgressBar::valueChanged);
        ASSERT_TRUE(exported(dialog));
        EXPECT_EQ(asFixture(readFile(file), site->authority()), fixture(fixtures[format]));
        QList<int> seen;
        for (const QList<QVariant>& values : progress)
            seen << values.first().toInt();
        EXPECT_EQ(seen.mid(seen.indexOf(1)), (QList<int>{1, 2, 3}));
        EXPECT_EQ(dialog->progressBar->text(), u"3/3"_s);
        EXPECT_EQ(dialog->statusLabel->text(), u"导出完成：已写入 3 集"_s);
        EXPECT_FALSE(dialog->failureList->isVisible());
    }
}

// 集数 takes part of the series, checked as it is typed: only those episodes are fetched and
// written, and a range past the end says so before anything is fetched.
TEST_F(SeriesExport, EpisodesTakesPartOfTheSeries) {
    resolve(2002);
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    dialog->formatBox->setCurrentIndex(3); // 纯地址列表
    const QString file = dir.filePath(u"part.txt"_s);
    dialog->fileEdit->setText(file);
    QTest::keyClicks(dialog->episodesEdit, u"5-"_s);
    EXPECT_FALSE(dialog->exportButton->isEnabled());
    EXPECT_TRUE(dialog->statusLabel->text().startsWith(u"集数有误："_s))
        << dialog->statusLabel->text().toStdString();
    dialog->episodesEdit->clear();
    QTest::keyClicks(dialog->episodesEdit, u"2-"_s);
    EXPECT_TRUE(dialog->exportButton->isEnabled());
    EXPECT_EQ(dialog->statusLabel->text(), u"共 3 集，将获取 2 集"_s);
    site->clearRequests();
    ASSERT_TRUE(exported(dialog));
    const QString written = QString::fromUtf8(readFile(file));
    EXPECT_EQ(written.count(u'\n'), 2) << written.toStdString();
    EXPECT_TRUE(written.contains(u"/clip/2002_"_s) && written.contains(u"/clip/2003_"_s))
        << written.toStdString();
    EXPECT_FALSE(written.contains(u"/clip/2001_"_s));
    EXPECT_FALSE(site->requests().contains(u"/ptv/vplay/2001.html"_s));
    EXPECT_EQ(dialog->statusLabel->text(), u"导出完成：已写入 2 集"_s);
}

// Saving the videos themselves: the menu offers it for the chosen quality, and the export
// dialog's 下载 format puts every episode of a series into the download list's queue, into a
// folder it chooses, two at a time; reopened, it offers the same format, quality and folder.
TEST_F(SeriesExport, TheDownloadFormatQueuesEveryEpisodeIntoTheFolder) {
    QFile::remove(DownloadListStore::defaultPath());
    QFile::remove(QFileInfo(DownloadListStore::defaultPath()).dir().filePath(u"archive.txt"_s));
    resolveWithClips(7501); // 20 episodes
    QMenu* m = contextMenuOf(ui(*form).Label1);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(entry(m, DownloadWindow::kSaveTo), nullptr);
    EXPECT_NE(entry(m, DownloadWindow::kSendToAria2), nullptr);
    EXPECT_NE(entry(m, AddressMenu::kDownloadList), nullptr);
    EXPECT_NE(entry(m, DownloadWindow::kSettings), nullptr);
    m->close();
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    dialog->formatBox->setCurrentIndex(4);
    EXPECT_EQ(dialog->formatBox->currentText(), u"下载"_s);
    EXPECT_EQ(dialog->fileLabel->text(), u"文件夹："_s);
    EXPECT_EQ(dialog->exportButton->text(), u"下载"_s);
    EXPECT_EQ(dialog->fileEdit->text(), DownloadSettings::load().folder);
    const QString folder = dir.filePath(u"下载剧集"_s);
    dialog->fileEdit->setText(folder);
    site->setLineRate(4000);
    ASSERT_TRUE(exported(dialog));
    EXPECT_EQ(dialog->statusLabel->text(), u"已加入下载列表：20 集"_s);
    DownloadWindow* list = DownloadWindow::made(*form);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    DownloadQueue& queue = list->queue();
    ASSERT_EQ(queue.rowCount(), 20);
    int most = 0;
    QObject::connect(&queue, &QAbstractItemModel::dataChanged, list,
                     [&] { most = std::max(most, queue.running()); });
    EXPECT_EQ(queue.running(), 2);
    EXPECT_TRUE(waitUntil(
        [&] {
            for (int i = 0; i < queue.rowCount(); ++i)
                if (queue.entry(i).state != DownloadEntry::State::Finished)
                    return false;
            return true;
        },
        120000));
    EXPECT_EQ(most, 2);
    EXPECT_EQ(QFileInfo(folder + u"/下载剧集第7集 高清.mp4"_s).size(), 1000);
    site->setLineRate(0);
    // The same again, also once the list is cleared: the list's archive holds them all, and
    // nothing is fetched again.
    ASSERT_TRUE(exported(dialog));
    EXPECT_EQ(dialog->statusLabel->text(), u"新增 0 集，已有 20 集"_s);
    QTest::mouseClick(list->clearFinishedButton(), Qt::LeftButton);
    ASSERT_EQ(queue.rowCount(), 0);
    ASSERT_TRUE(exported(dialog));
    EXPECT_EQ(dialog->statusLabel->text(), u"新增 0 集，已有 20 集"_s);
    EXPECT_EQ(queue.rowCount(), 0);
    dialog->close();
    delete dialog; // rather than waiting for its deferred deletion
    dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->formatBox->currentText(), u"下载"_s);
    EXPECT_EQ(dialog->qualityBox->currentText(), u"高清"_s);
    EXPECT_EQ(dialog->fileEdit->text(), folder);
}

// 下载到… asks for a folder in a dialog of its own (starting in the desktop's download folder)
// and only then shows the list, with the chosen quality saving there under the title and
// quality; 发送到 aria2 hands the same address and name to a real aria2 with its secret, which
// saves into its own folder; an aria2 that is not running is said plainly.
TEST_F(SeriesExport, TheMenuSavesIntoAChosenFolderAndHandsToAria2) {
    QFile::remove(DownloadListStore::defaultPath());
    QSettings(u"Tamsel"_s, u"Tamsel"_s).remove(u"download"_s);
    resolveWithClips(2002);
    const QString title = ui(*form).Label1->text().remove(Form1::kTitlePrefix);
    ASSERT_FALSE(title.isEmpty());
    const QString folder = dir.filePath(u"视频"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + u'/' + title + u" 高清.mp4"_s;
    // The desktop's download folder, as the desktop names it.
    const QString downloads = dir.filePath(u"下载"_s);
    ASSERT_TRUE(QDir().mkpath(downloads));
    QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               u"/user-dirs.dirs"_s);
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads.toUtf8() + "\"\n");
    dirs.close();
    ASSERT_EQ(DownloadSettings::defaultFolder(), downloads);

    pick(contextMenuOf(ui(*form).Label1), DownloadWindow::kSaveTo);
    QFileDialog* chooser = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chooser = form->findChild<QFileDialog*>()); }));
    EXPECT_TRUE(waitUntil([&] { return chooser->isVisible(); }));
    EXPECT_EQ(QDir(chooser->directory()), QDir(downloads));
    DownloadWindow* window = DownloadWindow::made(*form);
    EXPECT_TRUE(!window || !window->isVisible()); // nothing to show before a folder is chosen
    chooser->selectFile(folder);
    QMetaObject::invokeMethod(chooser, "accept"); // as its 选择 button does
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(file).size() == 1000; })) << file.toStdString();
    window = DownloadWindow::made(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QDir(DownloadWindow::lastFolder()), QDir(folder));

    QTemporaryDir own;
    Aria2Daemon aria2(own.path(), u"geheim"_s);
    ASSERT_TRUE(aria2.ready());
    DownloadSettings settings = DownloadSettings::load();
    settings.aria2Address =
        QUrl(aria2.endpoint(u"geheim"_s)).adjusted(QUrl::RemoveUserInfo).toString();
    settings.aria2Secret = u"geheim"_s;
    ASSERT_TRUE(settings.save());
    window->close();
    windows.reset(); // the settings are read when the list is first made
    windows = std::make_unique<Windows>(SiteConfig::loopback(site->authority()));
    form = &windows->form1();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    resolveWithClips(2002);
    pick(contextMenuOf(ui(*form).Label1), DownloadWindow::kSendToAria2);
    window = DownloadWindow::made(*form);
    ASSERT_NE(window, nullptr);
    const int row = window->queue().rowCount() - 1;
    const auto status = [&] {
        return window->queue()
            .data(window->queue().index(row), DownloadQueue::StatusRole)
            .toString();
    };
    EXPECT_TRUE(waitUntil([&] { return status() == u"已交给 aria2"_s; })) << status().toStdString();
    const QString inOwn = own.filePath(title + u" 高清.mp4"_s);
    EXPECT_TRUE(waitUntil(
        [&] { return QFileInfo(inOwn).size() == 1000 && !QFileInfo::exists(inOwn + u".aria2"_s); },
        30000));

    aria2.stop();
    pick(contextMenuOf(ui(*form).Label1), DownloadWindow::kSendToAria2);
    const int next = window->queue().rowCount() - 1;
    EXPECT_TRUE(waitUntil([&] {
        return window->queue().data(window->queue().index(next), DownloadQueue::StatusRole) ==
               u"失败：无法连接服务器"_s;
    }));
}

TEST_F(SeriesExport, CancelStopsTheRemainingFetchesAndWritesNothing) {
    resolve(7201); // 200 episodes
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    const QString file = dir.filePath(u"cancelled.m3u"_s);
    dialog->fileEdit->setText(file);
    site->setDelayMs(100);
    site->clearRequests();
    QTest::mouseClick(dialog->exportButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->cancelButton->isHidden());
    ASSERT_TRUE(dialog->cancelButton->isEnabled());
    // The progress advances while the fetches go on.
    ASSERT_TRUE(waitUntil([&] { return dialog->progressBar->value() >= 3; }));
    // From here the site holds each new answer for a minute: once a request has come since, the
    // cancel is sure to find a fetch waiting, however slowly a busy machine runs this test.
    const qsizetype before = site->requests().size();
    site->setDelayMs(60000);
    ASSERT_TRUE(waitUntil([&] { return site->requests().size() > before; }));
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->resolver().isRunning());
    // The fetches in flight are closed: the site sees their connections go unanswered.
    EXPECT_TRUE(waitUntil([&] { return !site->abandoned().isEmpty(); }));
    const int done = dialog->progressBar->value();
    EXPECT_LT(done, 200);
    EXPECT_EQ(dialog->statusLabel->text(), u"已取消，没有写入文件。"_s);
    // No fetch starts any more: the pages asked for are those done and those that were in
    // flight, and for longer than an answer takes no new request arrives.
    pump(300);
    const qsizetype asked = site->requests().size();
    pump(300);
    EXPECT_EQ(site->requests().size(), asked);
    QStringList pages = site->requests().filter(u"/ptv/vplay/"_s);
    pages.removeDuplicates();
    EXPECT_LE(pages.size(), done + SeriesResolver::kDefaultConcurrency);
    // At most a page and its play query for each episode in flight.
    EXPECT_LE(site->abandoned().size(), 2 * SeriesResolver::kDefaultConcurrency);
    EXPECT_EQ(dialog->progressBar->value(), done);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(dialog->exportButton->isEnabled());
}

TEST_F(SeriesExport, FailedEpisodesAreListedAndCanBeTriedAgain) {
    resolve(7001);
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    const QString file = dir.filePath(u"gapped.txt"_s);
    dialog->formatBox->setCurrentIndex(3);
    dialog->fileEdit->setText(file);
    site->clearRequests();
    ASSERT_TRUE(exported(dialog));
    const QString written = QString::fromUtf8(readFile(file));
    EXPECT_EQ(written.count(u'\n'), 2);
    EXPECT_TRUE(written.contains(u"/clip/7001_1080p.mp4"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"/clip/7003_1080p.mp4"_s)) << written.toStdString();
    EXPECT_EQ(dialog->statusLabel->text(), u"导出完成：已写入 2 集，1 集失败："_s);
    ASSERT_EQ(dialog->failureList->count(), 1);
    EXPECT_TRUE(
        dialog->failureList->item(0)->text().startsWith(u"缺集剧集第2集　页面获取失败：HTTP 500"_s))
        << dialog->failureList->item(0)->text().toStdString();
    EXPECT_TRUE(dialog->retryButton->isVisible());
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7002.html"_s), 2); // tried once more
    // The list is as tall as its rows: each shows whole, none is empty.
    EXPECT_EQ(dialog->failureList->viewport()->height(), dialog->failureList->sizeHintForRow(0));

    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture for the README.
    const QString shots = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        dialog->grab().save(shots + u"/series_export.png"_s);

    // The retry asks only for the failed episode; the file keeps the others.
    site->clearRequests();
    QTest::mouseClick(dialog->retryButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->resolver().isRunning(); }, 60000));
    QStringList pages = site->requests().filter(u"/ptv/vplay/"_s);
    pages.removeDuplicates();
    EXPECT_EQ(pages, QStringList{u"/ptv/vplay/7002.html"_s});
    EXPECT_EQ(dialog->failureList->count(), 1);
    EXPECT_EQ(QString::fromUtf8(readFile(file)), written);
}

// A retry completes the export that ran, at its quality, whatever the box was switched to
// since; once nothing failed the list goes and the dialog keeps no empty band.
TEST_F(SeriesExport, ARetryKeepsTheQualityOfTheExportItCompletes) {
    resolve(7011); // 7012's page fails twice, then answers
    SeriesExportDialog* dialog = openExport();
    ASSERT_NE(dialog, nullptr);
    const QString file = dir.filePath(u"retried.txt"_s);
    dialog->qualityBox->setCurrentIndex(4); // 1080P
    dialog->formatBox->setCurrentIndex(3);
    dialog->fileEdit->setText(file);
    ASSERT_TRUE(exported(dialog));
    ASSERT_EQ(dialog->failureList->count(), 1);
    const int withList = dialog->height();

    dialog->qualityBox->setCurrentIndex(3); // 720P
    QTest::mouseClick(dialog->retryButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->resolver().isRunning(); }, 60000));
    const QString written = QString::fromUtf8(readFile(file));
    EXPECT_EQ(written.count(u'\n'), 3);
    EXPECT_EQ(written.count(u"_1080p.mp4"_s), 3) << written.toStdString();
    EXPECT_EQ(dialog->statusLabel->text(), u"导出完成：已写入 3 集"_s);
    EXPECT_EQ(dialog->qualityBox->currentText(), u"1080P"_s);
    EXPECT_FALSE(dialog->failureList->isVisible());
    EXPECT_FALSE(dialog->retryButton->isVisible());
    EXPECT_EQ(dialog->height(), dialog->sizeHint().height());
    EXPECT_LT(dialog->height(), withList);
}

} // namespace
