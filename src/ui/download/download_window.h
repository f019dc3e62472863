#pragma once
// The small window of the downloads started from the main window's context menu: one row each
// with title, quality, size, a progress bar, rate, time left, and pause/resume, cancel and open
// folder. It stays beside the specified windows and takes none of their behaviour; the folder
// chosen last is remembered in the settings Tamsel keeps.
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "core/download.h"

class Aria2Rpc;

class DownloadWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadWindow)
public:
    static const QString kTitle;       // "下载"
    static const QString kSaveTo;      // "下载到…"
    static const QString kSendToAria2; // "发送到 aria2"

    // The window of parent (made on first use, a window of its own, shown).
    static DownloadWindow& of(QWidget& parent);
    ~DownloadWindow() override;

    // The folder the last download went to; the home folder at first.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);
    // The aria2 endpoint the hand-off uses (settings key download/aria2Rpc).
    static QString aria2Endpoint();

    // Asks for a folder (starting at the last one) and downloads there.
    void chooseFolderAndAdd(const QString& title, int quality, const QString& address);
    // Starts a download of address as "<title> <quality>" into folder; a new row.
    void add(const QString& title, int quality, const QString& address, const QString& folder);
    // Hands the address to aria2, under the same name in the last folder; the outcome shows
    // in the status line.
    void sendToAria2(const QString& title, int quality, const QString& address);

    QTableWidget* list() const { return mList; }
    QString status() const { return mStatus->text(); }
    const Download* download(int row) const { return mRows[std::size_t(row)].download.get(); }

private:
    explicit DownloadWindow(QWidget* parent);
    void refresh(int row);
    void finished(int row, const DownloadOutcome& outcome);
    void togglePause(int row);
    void cancel(int row);

    struct Row {
        std::unique_ptr<Download> download;
        QElapsedTimer clock;
        qint64 startBytes = 0;
        QString state;
    };
    std::vector<Row> mRows;
    std::unique_ptr<Aria2Rpc> mAria2;
    QTableWidget* mList;
    QLabel* mStatus;
};
