/*
 * AddressMenu adds a context menu and two shortcuts to the main window without changing the form's
 * own handlers. It filters events on Label1, Label2, Label3 and the five quality options. A
 * context-menu press over any of them builds a fresh menu whose actions work on the quality under
 * the pointer or, failing that, the checked one. Ctrl+C copies the checked quality's address and
 * Ctrl+J opens the download list. The series export dialog is held through a QPointer, so at most
 * one exists; the pointer turns null once the dialog deletes itself on close.
 */
#include "ui/main/address_menu.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>

#include "core/series_export.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/shell.h"
#include "platform/text_box.h"
#include "resolve/extraction.h"
#include "ui/frame/other_windows.h"
#include "ui/frame/player_window.h"
#include "ui/main/form1.h"
#include "ui/download/download_window.h"
#include "ui/main/series_export_dialog.h"

const QString AddressMenu::kCopyAddress = QStringLiteral("复制地址");
const QString AddressMenu::kCopyThunderLink = QStringLiteral("复制迅雷链接");
const QString AddressMenu::kExportSeries = QStringLiteral("导出整部剧集…");
const QString AddressMenu::kDownloadList = QStringLiteral("下载列表");

// Parented to the form, so the menu lives and dies with it; mForm is therefore valid for every
// call.
AddressMenu::AddressMenu(Form1& form) : QObject(&form), mForm(form) {
    mForm.Label1->installEventFilter(this);
    mForm.Label2->installEventFilter(this);
    mForm.Label3->installEventFilter(this);
    for (QRadioButton* option : mForm.Option1)
        option->installEventFilter(this);
    // A text field with the focus keeps Ctrl+C for its own selection.
    auto* shortcut = new QShortcut(QKeySequence::Copy, &mForm);
    // The shortcut belongs to the form, so it fires anywhere in the window unless the focused
    // widget handles the key first.
    connect(shortcut, &QShortcut::activated, this, &AddressMenu::copy);
    // The menu's list entry shows this same key; this shortcut is what makes Ctrl+J work while no
    // menu is open.
    auto* list = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), &mForm);
    connect(list, &QShortcut::activated, this, [this] { DownloadWindow::of(mForm).showList(); });
}

// Only context-menu events are taken. Returning true stops the watched widget from handling the
// event itself; every other event goes through unchanged.
bool AddressMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    // Only the widgets registered in the constructor are filtered, so watched is always a QWidget.
    popup(static_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}

// For example, a right-click over a visible Option1[2] gives 2 even when Option1[4] is checked. A
// press over a label, a hidden option or nullptr falls back to the checked quality, or nullopt if
// none is checked.
std::optional<int> AddressMenu::qualityFor(const QWidget* over) const {
    for (int i = 0; i < 5; ++i)
        if (over == mForm.Option1[i] && mForm.Option1[i]->isVisible())
            return i;
    return mForm.checkedQuality();
}

// The empty string stands for "no usable address"; popup and copy both test for it.
QString AddressMenu::address(std::optional<int> quality) const {
    if (!quality)
        return {};
    // Only a web address is copied; anything else a slot holds counts as none.
    const QString address = mForm.slotBox(*quality)->Text();
    return isWebAddress(address) ? address : QString();
}

// Everything the actions need is computed now and captured by value, so an action acts on what the
// menu showed, even if the slots change while it is open.
void AddressMenu::popup(QWidget* over, const QPoint& global) {
    const std::optional<int> quality = qualityFor(over);
    const QString chosen = address(quality);
    // thunderLink may yield nothing for an address it cannot encode; that disables the copy-link
    // entry.
    const std::optional<QString> link = chosen.isEmpty() ? std::nullopt : thunderLink(chosen);
    // Shown without a modal loop; the menu goes when it closes.
    auto* menu = new QMenu(&mForm);
    // The menu deletes itself on close, so building one per popup leaves nothing behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAddress =
        menu->addAction(kCopyAddress, this, [chosen] { Shell::setClipboardText(chosen); });
    copyAddress->setEnabled(!chosen.isEmpty());
    QAction* copyLink = menu->addAction(
        kCopyThunderLink, this, [link] { Shell::setClipboardText(link.value_or(QString())); });
    copyLink->setEnabled(link.has_value());
    menu->addSeparator();
    QAction* exportSeries =
        menu->addAction(kExportSeries, this, [this, quality] { openExport(quality); });
    // Export is offered only when List1 holds at least one episode address.
    exportSeries->setEnabled(mForm.List1->ListCount() > 0);
    // Saving the video, beside the window's own actions.
    const QString title = mForm.Label1->text().remove(Form1::kTitlePrefix);
    const QString input = mForm.inputText().trimmed();
    // The input is passed as the page only when it is a web address; otherwise it is passed empty.
    const QString page = isWebAddress(input) ? input : QString();
    // Builds two entries, save-to first and then aria2. Both are enabled only when chosen is
    // non-empty, which needs quality to hold a value, so *quality is read only in that case.
    for (const bool aria2 : {false, true})
        menu->addAction(aria2 ? DownloadWindow::kSendToAria2 : DownloadWindow::kSaveTo, this,
                        [this, aria2, title, quality, chosen, page] {
                            DownloadWindow& w = DownloadWindow::of(mForm);
                            aria2 ? w.sendToAria2(title, *quality, chosen, page)
                                  : w.chooseFolderAndAdd(title, *quality, chosen, page);
                        })
            ->setEnabled(!chosen.isEmpty());
    menu->addSeparator();
    QAction* list =
        menu->addAction(kDownloadList, this, [this] { DownloadWindow::of(mForm).showList(); });
    list->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    menu->addAction(DownloadWindow::kSettings, this,
                    [this] { DownloadWindow::of(mForm).openSettings(); });
    // popup does not block; the chosen action runs later through its lambda.
    menu->popup(global);
}

void AddressMenu::copy() {
    // With nullptr no option matches, so only the checked quality counts. With nothing checked, or
    // no web address in its slot, the clipboard is left as it was.
    const QString chosen = address(qualityFor(nullptr));
    if (!chosen.isEmpty())
        Shell::setClipboardText(chosen);
}

SeriesExportDialog* AddressMenu::exportDialog() const {
    return mExportDialog;
}

void AddressMenu::openExport(std::optional<int> quality) {
    // An open dialog is brought forward instead; a new one is built only after the old one has
    // closed and deleted itself.
    if (mExportDialog) {
        mExportDialog->raise();
        mExportDialog->activateWindow();
        return;
    }
    // The episode list as the run left it: addresses here, titles in the player window.
    const PlayerWindow* player = mForm.mOthers.madePlayer();
    const QStringList titles = player ? player->playlist() : QStringList();
    QList<SeriesEpisode> episodes;
    // Addresses and titles are paired by index. With 3 addresses and 2 titles, the third episode
    // gets an empty title.
    for (int i = 0; i < mForm.List1->ListCount(); ++i)
        episodes.append({i < titles.size() ? titles[i] : QString(), mForm.List1->List(i)});
    // No quality chosen in the window: the one the last export ran at, else the best there is.
    if (!quality && !SeriesExportDialog::keptQuality())
        quality = mForm.bestOfferedQuality();
    QString title = mForm.Label1->text();
    title.remove(Form1::kTitlePrefix);
    // Parented to the form, so the dialog goes no later than the main window.
    mExportDialog = new SeriesExportDialog(mForm.resolver(), episodes, title, quality, &mForm);
    mExportDialog->setAttribute(Qt::WA_DeleteOnClose);
    mExportDialog->show();
}
