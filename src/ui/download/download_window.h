#pragma once
// 下载列表: every download Tamsel was asked for, one row each (file name, progress, a status
// line), with the actions that fit the selected row as buttons and as a context menu. It is
// made on first use (which reads the kept list), stays beside the main window's behaviour, and
// closing it only hides it: the main window's menu and Ctrl+J bring it back. A download or a
// series that ends is told as a desktop notification, whose click opens the list.
#include <memory>

#include <QHash>
#include <QString>
#include <QWidget>

#include "core/download_queue.h"
#include "core/download_settings.h"

class DesktopNotifier;
class QLabel;
class QListView;
class QPushButton;

class DownloadWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadWindow)
public:
    static const QString kTitle;         // "下载列表"
    static const QString kSaveTo;        // "下载到…"
    static const QString kSendToAria2;   // "发送到 aria2"
    static const QString kSettings;      // "下载设置…"
    static const QString kInList;        // "已在下载列表中"
    static const QString kResumeAll;     // "全部继续"
    static const QString kClearFinished; // "清除已完成"

    // The window of parent, made (hidden) on first use.
    static DownloadWindow& of(QWidget& parent);
    // Null while it was never made.
    static DownloadWindow* made(QWidget& parent);
    ~DownloadWindow() override;

    // Shows it in front.
    void showList();
    // The folder 下载到… starts in: the one chosen last, else the download folder.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);

    // Asks for a folder; once one is chosen, the download joins the list, which shows.
    void chooseFolderAndAdd(const QString& title, int quality, const QString& address,
                            const QString& page = {});
    // Queues a download of address as "<title> <quality>" into folder, and shows the list. A file
    // the list holds already is refused, and the list says so.
    DownloadQueue::Added add(const QString& title, int quality, const QString& address,
                             const QString& folder, const QString& page = {},
                             const QString& batch = {}, const QString& videoId = {});
    // Hands the address to aria2 as the settings say; the row shows how it went.
    void sendToAria2(const QString& title, int quality, const QString& address,
                     const QString& page = {});
    // 下载设置, shown without a modal loop; saved and applied when accepted.
    void openSettings();

    DownloadQueue& queue() { return *mQueue; }
    QListView* list() const { return mList; }
    // The last word about a request the list refused; empty when none.
    QString notice() const;
    // The button of an action (object names: pause, resume, cancel, retry, overwrite, open,
    // openFolder, remove), shown only while it fits the selected row.
    QPushButton* button(DownloadQueue::Action action) const { return mButtons.value(action); }
    QPushButton* resumeAllButton() const { return mResumeAll; }
    QPushButton* clearFinishedButton() const { return mClearFinished; }
    DesktopNotifier& notifier() { return *mNotifier; }

private:
    explicit DownloadWindow(QWidget* parent);
    QString fileName(const QString& title, int quality, const QString& address) const;
    int currentRow() const;
    void act(int row, DownloadQueue::Action action);
    void updateButtons();
    void contextMenu(const QPoint& pos);
    void applySettings();
    void ended(const QString& title, int saved, int failed);

    DownloadSettings mSettings;
    std::unique_ptr<DownloadQueue> mQueue;
    QListView* mList;
    QLabel* mNotice;
    QHash<DownloadQueue::Action, QPushButton*> mButtons;
    QPushButton* mResumeAll;
    QPushButton* mClearFinished;
    QPushButton* mSettingsButton;
    DesktopNotifier* mNotifier;
};
