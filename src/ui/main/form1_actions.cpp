// The address actions on the chosen quality, and the link buttons along the bottom edge.
#include "form1.h"

#include <QLabel>
#include <QRadioButton>
#include <QUrl>

#include "codec/base64.h"
#include "core/series_export.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/text_box.h"
#include "resolve/extraction.h"
#include "resolve/text.h"
#include "ui/frame/other_windows.h"
#include "ui/frame/player_window.h"
#include "ui/frame/search_window.h"

namespace {
const QString kPrompt = QStringLiteral("提示！");
const QString kEmptySlot = QStringLiteral("下载失败，下载地址为空!");
const QString kTooLong = QStringLiteral("下载失败，下载地址过长!");

// A decoded stored value ends before the NULs the decoder leaves after it.
QString decoded(const QString& base64) {
    // A failed decode gives an empty string, so the link is built with nothing in that place.
    return upToNul(Base64Decode(base64).value_or(QString()));
}
} // namespace

std::optional<int> Form1::checkedQuality() const {
    // The first checked option of the five wins; nullopt means no quality is chosen.
    for (int i = 0; i < 5; ++i)
        if (Option1[i]->isChecked())
            return i;
    return std::nullopt;
}

bool Form1::offersQuality(int slot) const {
    // slot must be 0 to 4. isVisibleTo(this) also counts an option while the form itself is
    // hidden, for example during a film-name search.
    return Option1[slot]->isVisibleTo(this) && isWebAddress(slotBox(slot)->Text());
}

std::optional<int> Form1::bestOfferedQuality() const {
    // Scans from slot 4 down, so the highest offered slot wins. If slots 1 and 3 hold addresses,
    // the result is 3.
    for (int i = 4; i >= 0; --i)
        if (offersQuality(i))
            return i;
    return std::nullopt;
}

std::optional<int> Form1::chosenQuality() {
    const std::optional<int> quality = checkedQuality();
    if (!quality)
        MessageBox::show(this, QStringLiteral("请选择清晰度！"), kPrompt);
    return quality;
}

// Fails in one of two ways: no quality chosen (a message box from chosenQuality) or a slot without
// a web address (a status-line message).
std::optional<QString> Form1::downloadAddress() {
    const std::optional<int> quality = chosenQuality();
    if (!quality)
        return std::nullopt;
    // Only a web address is handed on; anything else a slot holds counts as none.
    const QString address = slotBox(*quality)->Text();
    if (!isWebAddress(address)) {
        Label4->setText(kEmptySlot);
        return std::nullopt;
    }
    return address;
}

void Form1::orlobutton3_Click() {
    const std::optional<QString> address = downloadAddress();
    if (!address)
        return;
    // An address the shell cannot take is reported as too long and not opened.
    if (!Shell::canHandOver(*address)) {
        Label4->setText(kTooLong);
        return;
    }
    Shell::ShellExecute(*address);
}

void Form1::orlobutton4_Click() {
    const std::optional<QString> address = downloadAddress();
    if (!address)
        return;
    // An address over the link format's length has no Thunder link.
    const std::optional<QString> link = thunderLink(*address);
    // No link and a link too long for the shell both end with the same too-long message.
    if (!link || !Shell::canHandOver(*link)) {
        Label4->setText(kTooLong);
        return;
    }
    Shell::ShellExecute(*link);
}

void Form1::orlobutton5_Click() {
    PlayerWindow& player = mOthers.player();
    // The title is set before the quality check, so the player receives it even when nothing goes
    // on to play.
    player.setTitle(Label1->text());
    const std::optional<int> quality = chosenQuality();
    if (!quality)
        return;
    // Slot 0 plays only when Text6 is "1". showSlot sets that marker when slot 0 is filled, and
    // clearSlotsAndActions empties it.
    if (*quality == 0 && Text6->Text() != QStringLiteral("1"))
        return;
    const QString address = slotBox(*quality)->Text();
    // A slot that holds no web address is passed to the player as an empty address.
    player.play(Label1->text(), isWebAddress(address) ? address : QString());
}

void Form1::playQuality(int slot) {
    // Checking the option first lets chosenQuality find it; slot must be 0 to 4.
    Option1[slot]->setChecked(true);
    orlobutton5_Click();
}

// The site label is percent-encoded, so spaces and non-ASCII characters reach the query string
// escaped.
void Form1::contactLink_Click() {
    Shell::ShellExecute(QStringLiteral("tencent://message/?uin=") + decoded(mContactNumber64) +
                        QStringLiteral("&Site=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(mConfig.siteLabel)) +
                        QStringLiteral("&Menu=yes"));
}

void Form1::orlobutton8_Click() {
    Shell::ShellExecute(mConfig.forumAddress);
}

void Form1::orlobutton9_Click() {
    Text1->setText(QString());
    Text1->setForeColor(kTypingBlue);
    const QString address = QStringLiteral("http://") + decoded(mMovieHost64);
    // The answer arrives through the callback. Yes opens the page in the search window; any other
    // answer hands it to the shell.
    MessageBox::ask(
        this, QStringLiteral("用内部浏览器打开页面可能会有卡顿现象，是否使用内部浏览器打开页面？"),
        kPrompt, this, [this, address](MessageBox::Answer answer) {
            if (answer == MessageBox::Answer::Yes)
                mOthers.searchWindow().open(address);
            else
                Shell::ShellExecute(address);
        });
}
