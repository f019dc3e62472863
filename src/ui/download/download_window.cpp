#include "ui/download/download_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/aria2_rpc.h"
#include "platform/shell.h"
#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

enum Column { Title, Quality, Size, Progress, Rate, Left, Actions, Columns };

QSettings userSettings() {
    return QSettings(u"Tamsel"_s, u"Tamsel"_s);
}

QString byteSize(qint64 bytes) {
    if (bytes < 0)
        return u"?"_s;
    if (bytes < 1024 * 1024)
        return u"%1 KiB"_s.arg(bytes / 1024.0, 0, 'f', 1);
    return u"%1 MiB"_s.arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}
} // namespace

const QString DownloadWindow::kTitle = u"下载"_s;
const QString DownloadWindow::kSaveTo = u"下载到…"_s;
const QString DownloadWindow::kSendToAria2 = u"发送到 aria2"_s;

DownloadWindow& DownloadWindow::of(QWidget& parent) {
    auto* window = parent.findChild<DownloadWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new DownloadWindow(&parent);
    window->show();
    window->raise();
    return *window;
}

DownloadWindow::DownloadWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), mList(new QTableWidget(0, Columns, this)),
      mStatus(new QLabel(this)) {
    setObjectName(u"DownloadWindow"_s);
    setWindowTitle(kTitle);
    resize(760, 260);
    mList->setObjectName(u"DownloadList"_s);
    mList->setHorizontalHeaderLabels(
        {u"标题"_s, u"清晰度"_s, u"大小"_s, u"进度"_s, u"速度"_s, u"剩余时间"_s, QString()});
    mList->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    mList->verticalHeader()->hide();
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mStatus->setObjectName(u"DownloadStatus"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList);
    layout->addWidget(mStatus);
}

DownloadWindow::~DownloadWindow() {
    mRows.clear(); // the downloads go before their client; their parts stay
}

QString DownloadWindow::lastFolder() {
    const QString folder = userSettings().value(u"download/folder"_s).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void DownloadWindow::setLastFolder(const QString& folder) {
    userSettings().setValue(u"download/folder"_s, folder);
}

QString DownloadWindow::aria2Endpoint() {
    return userSettings()
        .value(u"download/aria2Rpc"_s, QString::fromLatin1(Aria2Rpc::kDefaultEndpoint))
        .toString();
}

void DownloadWindow::chooseFolderAndAdd(const QString& title, int quality, const QString& address) {
    auto* dialog = new QFileDialog(this, kSaveTo, lastFolder());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shown without a modal loop of its own.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, title, quality, address](const QString& folder) {
                setLastFolder(folder);
                add(title, quality, address, folder);
            });
    dialog->open();
}

void DownloadWindow::add(const QString& title, int quality, const QString& address,
                         const QString& folder) {
    const int row = mList->rowCount();
    mList->insertRow(row);
    mList->setItem(row, Title, new QTableWidgetItem(title));
    mList->setItem(row, Quality, new QTableWidgetItem(qualitySlots()[quality].caption));
    for (const int c : {Size, Rate, Left})
        mList->setItem(row, c, new QTableWidgetItem());
    mList->setCellWidget(row, Progress, new QProgressBar);

    auto* actions = new QWidget;
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, const QString& name, auto slot) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setObjectName(name);
        connect(b, &QToolButton::clicked, this, [this, row, slot] { (this->*slot)(row); });
        buttons->addWidget(b);
    };
    button(u"暂停"_s, u"pause"_s, &DownloadWindow::togglePause);
    button(u"取消"_s, u"cancel"_s, &DownloadWindow::cancel);
    auto* open = new QToolButton;
    open->setText(u"打开文件夹"_s);
    open->setObjectName(u"openFolder"_s);
    connect(open, &QToolButton::clicked, this, [folder] { Shell::ShellExecute(folder); });
    buttons->addWidget(open);
    mList->setCellWidget(row, Actions, actions);
    mList->resizeColumnToContents(Actions);

    QDir().mkpath(folder); // a folder that cannot be made shows as the download's failure
    const QString target =
        QDir(folder).filePath(downloadFileName(title, quality, address, u"video"_s));
    Row r;
    r.download = std::make_unique<Download>(address, target, DownloadOptions{});
    connect(r.download.get(), &Download::progress, this, [this, row] { refresh(row); });
    connect(r.download.get(), &Download::finished, this,
            [this, row](const DownloadOutcome& o) { finished(row, o); });
    r.clock.start();
    r.startBytes = QFileInfo(r.download->partPath()).size();
    r.state = u"下载中"_s;
    mRows.push_back(std::move(r));
    mRows.back().download->start();
    refresh(row);
}

void DownloadWindow::refresh(int row) {
    Row& r = mRows[std::size_t(row)];
    const qint64 received = r.download->received();
    const qint64 total = r.download->total();
    mList->item(row, Size)->setText(byteSize(total));
    auto* bar = static_cast<QProgressBar*>(mList->cellWidget(row, Progress));
    bar->setRange(0, 1000);
    bar->setValue(total > 0 ? int(received * 1000 / total) : 0);
    bar->setFormat(total > 0 ? u"%1%"_s.arg(received * 100 / total) : r.state);
    if (!r.download->isRunning()) {
        mList->item(row, Rate)->setText(r.state);
        mList->item(row, Left)->setText(QString());
        return;
    }
    const double seconds = std::max<qint64>(1, r.clock.elapsed()) / 1000.0;
    const double rate = std::max<qint64>(0, received - r.startBytes) / seconds;
    mList->item(row, Rate)->setText(byteSize(qint64(rate)) + u"/s"_s);
    mList->item(row, Left)->setText(
        total > 0 && rate > 0 ? u"%1 秒"_s.arg(qint64((total - received) / rate)) : QString());
}

void DownloadWindow::finished(int row, const DownloadOutcome& o) {
    Row& r = mRows[std::size_t(row)];
    switch (o.status) {
    case DownloadOutcome::Status::Saved:
        r.state = u"完成"_s;
        break;
    case DownloadOutcome::Status::AlreadyThere:
        r.state = u"已存在"_s;
        break;
    case DownloadOutcome::Status::Failed:
        r.state = u"失败"_s;
        mStatus->setText(o.error);
        break;
    case DownloadOutcome::Status::Stopped:
        break;
    }
    auto* pause = mList->cellWidget(row, Actions)->findChild<QToolButton*>(u"pause"_s);
    pause->setText(o.status == DownloadOutcome::Status::Failed ||
                           o.status == DownloadOutcome::Status::Stopped
                       ? u"继续"_s
                       : u"暂停"_s);
    pause->setEnabled(o.status != DownloadOutcome::Status::Saved &&
                      o.status != DownloadOutcome::Status::AlreadyThere && r.state != u"已取消"_s);
    refresh(row);
}

void DownloadWindow::togglePause(int row) {
    Row& r = mRows[std::size_t(row)];
    if (r.download->isRunning()) {
        r.state = u"已暂停"_s;
        r.download->stop();
        return;
    }
    r.state = u"下载中"_s;
    r.clock.restart();
    r.startBytes = QFileInfo(r.download->partPath()).size();
    mList->cellWidget(row, Actions)->findChild<QToolButton*>(u"pause"_s)->setText(u"暂停"_s);
    r.download->start();
}

void DownloadWindow::cancel(int row) {
    Row& r = mRows[std::size_t(row)];
    r.state = u"已取消"_s;
    if (r.download->isRunning())
        r.download->stop();
    // A cancelled download leaves nothing of itself behind.
    QFile::remove(r.download->partPath());
    QFile::remove(r.download->metaPath());
    finished(row, {DownloadOutcome::Status::Stopped, r.download->target(), 0, {}});
    mList->cellWidget(row, Actions)->findChild<QToolButton*>(u"pause"_s)->setEnabled(false);
}

void DownloadWindow::sendToAria2(const QString& title, int quality, const QString& address) {
    mAria2 = std::make_unique<Aria2Rpc>(aria2Endpoint(), 30'000);
    const QString name = downloadFileName(title, quality, address, u"video"_s);
    connect(mAria2.get(), &Aria2Rpc::finished, this,
            [this, name](const QString& gid, const QString& error) {
                mStatus->setText(error.isEmpty() ? u"已发送到 aria2：%1（%2）"_s.arg(name, gid)
                                                 : u"发送到 aria2 失败：%1"_s.arg(error));
            });
    mStatus->setText(u"正在发送到 aria2：%1"_s.arg(name));
    mAria2->addUri(address, lastFolder(), name);
}
