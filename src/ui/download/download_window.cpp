/*
 * A top-level window, owned by a parent widget, lists the entries of a DownloadQueue through
 * DownloadRowDelegate, with one button per action for the current row, a notice line and buttons
 * for the whole list. made and of find the one window under a parent or create it. add and
 * sendToAria2 queue an entry and show the list; chooseFolderAndAdd first asks for a folder without
 * a modal loop. Settings are loaded at construction and replaced when the settings dialog is
 * accepted, and applySettings pushes them into the queue and the shared HTTP client. updateButtons
 * runs after every selection or model change, so the buttons shown always match the actions the
 * queue allows.
 */
#include "ui/download/download_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "core/download.h"
#include "core/download_list_store.h"
#include "core/file_naming.h"
#include "core/http_client.h"
#include "platform/desktop_notifier.h"
#include "platform/shell.h"
#include "resolve/extraction.h"
#include "ui/download/download_row_delegate.h"
#include "ui/download/download_settings_dialog.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using Action = DownloadQueue::Action;

QSettings userSettings() {
    // A new QSettings is made on each call with organisation and application both set, so every
    // caller reads and writes the same store.
    return QSettings(u"Tamsel"_s, u"Tamsel"_s);
}

// The order here is the order of the row buttons, and each name becomes its button's object name.
const struct {
    Action action;
    QStringView name;
} kButtons[] = {
    {Action::Pause, u"pause"},           {Action::Resume, u"resume"}, {Action::Retry, u"retry"},
    {Action::Overwrite, u"overwrite"},   {Action::Cancel, u"cancel"}, {Action::Open, u"open"},
    {Action::OpenFolder, u"openFolder"}, {Action::Remove, u"remove"},
};
} // namespace

const QString DownloadWindow::kTitle = u"下载列表"_s;
const QString DownloadWindow::kSaveTo = u"下载到…"_s;
const QString DownloadWindow::kSendToAria2 = u"发送到 aria2"_s;
const QString DownloadWindow::kSettings = u"下载设置…"_s;
const QString DownloadWindow::kInList = u"已在下载列表中"_s;
const QString DownloadWindow::kResumeAll = u"全部继续"_s;
const QString DownloadWindow::kClearFinished = u"清除已完成"_s;

DownloadWindow* DownloadWindow::made(QWidget& parent) {
    // Only a direct child counts, so a window made under another widget is not found here.
    return parent.findChild<DownloadWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

DownloadWindow& DownloadWindow::of(QWidget& parent) {
    DownloadWindow* window = made(parent);
    // When there is none, one is created with the parent as its Qt owner, which deletes it; the
    // result is therefore never null.
    return window ? *window : *new DownloadWindow(&parent);
}

DownloadWindow::DownloadWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), mSettings(DownloadSettings::load()),
      mQueue(std::make_unique<DownloadQueue>(DownloadListStore::defaultPath())),
      mList(new QListView(this)), mNotice(new QLabel(this)),
      mResumeAll(new QPushButton(kResumeAll, this)),
      mClearFinished(new QPushButton(kClearFinished, this)),
      mSettingsButton(new QPushButton(u"设置…"_s, this)), mNotifier(new DesktopNotifier(this)) {
    setObjectName(u"DownloadWindow"_s);
    setWindowTitle(kTitle);
    resize(640, 420);
    // mQueue already exists from the initialiser list, so transfers, the endpoint and the cap
    // apply before anything runs.
    applySettings();
    mList->setObjectName(u"DownloadList"_s);
    mList->setModel(mQueue.get());
    mList->setItemDelegate(new DownloadRowDelegate(mList));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes are correct because the delegate's sizeHint does not depend on the row.
    mList->setUniformItemSizes(true);
    mList->setContextMenuPolicy(Qt::CustomContextMenu);
    mNotice->setObjectName(u"DownloadNotice"_s);
    mNotice->setWordWrap(true);
    mNotice->hide();

    auto* rowButtons = new QHBoxLayout;
    for (const auto& [action, name] : kButtons) {
        auto* b = new QPushButton(DownloadQueue::caption(action), this);
        b->setObjectName(name.toString());
        // The row is read when the button is clicked, not when it is made; act ignores -1.
        connect(b, &QPushButton::clicked, this, [this, action] { act(currentRow(), action); });
        rowButtons->addWidget(b);
        // mButtons maps each action to its button so updateButtons can show or hide it.
        mButtons.insert(action, b);
    }
    rowButtons->addStretch(1);
    auto* listButtons = new QHBoxLayout;
    mResumeAll->setObjectName(u"resumeAll"_s);
    mClearFinished->setObjectName(u"clearFinished"_s);
    mSettingsButton->setObjectName(u"settings"_s);
    listButtons->addWidget(mResumeAll);
    listButtons->addWidget(mClearFinished);
    listButtons->addStretch(1);
    listButtons->addWidget(mSettingsButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rowButtons);
    layout->addWidget(mList, 1);
    layout->addWidget(mNotice);
    layout->addLayout(listButtons);

    connect(mResumeAll, &QPushButton::clicked, mQueue.get(), &DownloadQueue::resumeAll);
    connect(mClearFinished, &QPushButton::clicked, mQueue.get(), &DownloadQueue::clearFinished);
    connect(mSettingsButton, &QPushButton::clicked, this, &DownloadWindow::openSettings);
    connect(mList, &QListView::customContextMenuRequested, this, &DownloadWindow::contextMenu);
    connect(mList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click opens the file only when the queue offers Open for that row, and does
        // nothing otherwise.
        if (mQueue->actions(index.row()).contains(Action::Open))
            act(index.row(), Action::Open);
    });
    // These four connections keep the buttons in step with both the current row and changes inside
    // the queue.
    connect(mList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DownloadWindow::updateButtons);
    connect(mQueue.get(), &QAbstractItemModel::dataChanged, this, &DownloadWindow::updateButtons);
    connect(mQueue.get(), &QAbstractItemModel::rowsInserted, this, &DownloadWindow::updateButtons);
    connect(mQueue.get(), &QAbstractItemModel::rowsRemoved, this, &DownloadWindow::updateButtons);
    connect(mQueue.get(), &DownloadQueue::ended, this, &DownloadWindow::ended);
    connect(mNotifier, &DesktopNotifier::activated, this, &DownloadWindow::showList);
    // With no current row yet, this hides every row button and sets the list-wide buttons from the
    // queue's state.
    updateButtons();
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::showList() {
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QString DownloadWindow::lastFolder() {
    const QString folder = userSettings().value(u"download/lastFolder"_s).toString();
    // Without a remembered folder it falls back to the folder in the saved settings, read from
    // storage rather than from a window's copy.
    return folder.isEmpty() ? DownloadSettings::load().folder : folder;
}

void DownloadWindow::setLastFolder(const QString& folder) {
    userSettings().setValue(u"download/lastFolder"_s, folder);
}

QString DownloadWindow::notice() const {
    // Hidden notice text counts as none, so an earlier duplicate message is not reported after a
    // successful add.
    return mNotice->isVisible() ? mNotice->text() : QString();
}

int DownloadWindow::currentRow() const {
    // -1 means there is no current row.
    return mList->currentIndex().isValid() ? mList->currentIndex().row() : -1;
}

void DownloadWindow::chooseFolderAndAdd(const QString& title, int quality, const QString& address,
                                        const QString& page) {
    // Owned by the main window: the list shows only once there is something in it to show.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    // The dialog starts in the last folder chosen.
    auto* dialog = new QFileDialog(owner, kSaveTo, lastFolder());
    dialog->setObjectName(u"DownloadFolderDialog"_s);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shown without a modal loop of its own.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, title, quality, address, page](const QString& folder) {
                setLastFolder(folder);
                add(title, quality, address, folder, page);
            });
    dialog->open();
}

DownloadQueue::Added DownloadWindow::add(const QString& title, int quality, const QString& address,
                                         const QString& folder, const QString& page,
                                         const QString& batch, const QString& videoId) {
    const QString target = QDir(folder).filePath(fileName(title, quality, address));
    // The generated name may contain a subfolder, so the target's folder is created before the
    // entry is queued.
    QDir(folder).mkpath(QFileInfo(target).path()); // a template may name a folder
    const DownloadQueue::Added added =
        mQueue->add({title, quality, address, page, target, batch, videoId});
    if (added == DownloadQueue::Added::InList) {
        // For a duplicate the notice names the file and the selection stays where it was.
        mNotice->setText(u"%1：%2"_s.arg(kInList, QFileInfo(target).fileName()));
        mNotice->show();
    } else {
        mNotice->hide();
        // Otherwise the notice goes and the queue's last row is made current.
        mList->setCurrentIndex(mQueue->index(mQueue->rowCount() - 1));
    }
    // The list is shown and raised in both cases.
    showList();
    return added;
}

void DownloadWindow::sendToAria2(const QString& title, int quality, const QString& address,
                                 const QString& page) {
    const QString name = fileName(title, quality, address);
    // aria2's own folder unless the user chose Tamsel's: then the absolute download folder.
    const QString dir =
        mSettings.aria2OwnFolder ? QString() : QDir(mSettings.folder).absolutePath();
    // Only the file name is passed here, not a full path.
    mQueue->sendToAria2({title, quality, address, page, name, {}}, mSettings.aria2Endpoint(), dir);
    mList->setCurrentIndex(mQueue->index(mQueue->rowCount() - 1));
    showList();
}

// The settings' template when it holds one that parses and names no fixed folder of its own,
// else the default rule: the same name the command line's -o gives.
QString DownloadWindow::fileName(const QString& title, int quality, const QString& address) const {
    // The fallback is used when the template is blank, fails to parse, or names a folder of its
    // own.
    const QString fallback = downloadFileName(title, quality, address, u"video"_s);
    if (mSettings.nameTemplate.trimmed().isEmpty())
        return fallback;
    const auto parsed = NameTemplate::parse(mSettings.nameTemplate.trimmed());
    const auto* names = std::get_if<NameTemplate>(&parsed);
    // get_if gives null when parsing produced the other alternative rather than a template.
    if (!names || !names->folder().isEmpty())
        return fallback;
    return names->expand({title, {}, 0, quality, {}, address}); // each part made safe
}

void DownloadWindow::act(int row, Action action) {
    // Out-of-range rows, -1 and actions the queue no longer allows for the row are ignored, so a
    // stale button or menu entry does nothing.
    if (row < 0 || row >= mQueue->rowCount() || !mQueue->actions(row).contains(action))
        return;
    const QFileInfo file(mQueue->entry(row).target);
    switch (action) {
    // Open and OpenFolder go to the shell with the file or its folder; every other action goes to
    // the queue.
    case Action::Open:
        Shell::ShellExecute(file.absoluteFilePath());
        return;
    case Action::OpenFolder:
        Shell::ShellExecute(file.absolutePath());
        return;
    default:
        mQueue->act(row, action);
    }
}

void DownloadWindow::updateButtons() {
    const int row = currentRow();
    const QList<Action> fitting =
        row >= 0 && row < mQueue->rowCount() ? mQueue->actions(row) : QList<Action>();
    for (auto it = mButtons.cbegin(); it != mButtons.cend(); ++it)
        it.value()->setVisible(fitting.contains(it.key()));
    // The list-wide buttons are enabled only when there is something paused or finished.
    mResumeAll->setEnabled(mQueue->hasPaused());
    mClearFinished->setEnabled(mQueue->hasFinished());
}

void DownloadWindow::contextMenu(const QPoint& pos) {
    // A click below the last row gives an invalid index, and then only the list-wide entries
    // appear.
    const QModelIndex index = mList->indexAt(pos);
    // Shown without a modal loop; the menu goes when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (index.isValid()) {
        // The clicked row becomes current, so the row buttons follow the menu.
        mList->setCurrentIndex(index);
        const int row = index.row();
        for (const Action action : mQueue->actions(row))
            menu->addAction(DownloadQueue::caption(action), this,
                            [this, row, action] { act(row, action); });
        menu->addSeparator();
    }
    menu->addAction(kResumeAll, mQueue.get(), &DownloadQueue::resumeAll)
        ->setEnabled(mQueue->hasPaused());
    menu->addAction(kClearFinished, mQueue.get(), &DownloadQueue::clearFinished)
        ->setEnabled(mQueue->hasFinished());
    menu->addAction(kSettings, this, &DownloadWindow::openSettings);
    // pos is in viewport coordinates and has to be mapped to global coordinates for popup.
    menu->popup(mList->viewport()->mapToGlobal(pos));
}

void DownloadWindow::openSettings() {
    auto* dialog = new DownloadSettingsDialog(mSettings, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only acceptance changes anything: the new values replace the window's copy, are saved, and
    // then applied.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        mSettings = dialog->settings();
        mSettings.save();
        applySettings();
    });
    dialog->open();
}

void DownloadWindow::applySettings() {
    mQueue->setTransfers(mSettings.transfers);
    mQueue->setAria2Endpoint(mSettings.aria2Endpoint());
    // The cap is the client's, shared by every download the list runs.
    HttpClient::shared().setRateLimit(mSettings.speedCapKiB * 1024);
}

void DownloadWindow::ended(const QString& title, int saved, int failed) {
    // More than one entry in the batch gets a series message with the saved and failed counts; a
    // single entry gets done or failed with its title.
    if (saved + failed > 1)
        mNotifier->notify(u"剧集下载结束：%1"_s.arg(title),
                          failed ? u"已保存 %1 集，%2 集失败"_s.arg(saved).arg(failed)
                                 : u"已保存全部 %1 集"_s.arg(saved));
    else
        mNotifier->notify(saved ? u"下载完成"_s : u"下载失败"_s, title);
}
