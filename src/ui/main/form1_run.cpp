// The parse action of the main window: the request check, the reset, and showing in the controls
// what the core's resolution run yields, step by step; the watchdog; the named calls through which
// the other windows start runs and walk the episode list.
#include "form1.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/resolution_run.h"
#include "core/resolver.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "resolve/play_api.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/other_windows.h"
#include "ui/frame/player_window.h"
#include "ui/frame/search_window.h"

// Stops playback first, then checks the input. A site address resets the controls and starts a
// run; any other non-empty text goes to the film search.
void Form1::runResolution() {
    // A player never made plays nothing; a search need not make one.
    if (PlayerWindow* player = mOthers.madePlayer())
        player->stopPlayback();

    const QString input = Text1->Text();
    // The hint is shown again in both cases, but only an empty box is turned grey; a box already
    // showing the hint keeps its colour.
    if (input.isEmpty() || input == kHint) {
        MessageBox::show(this,
                         kHint + QStringLiteral("\r\n如 乐视网：http://") + mConfig.pageHost +
                             QStringLiteral("/ptv/vplay/2253753.html"),
                         QStringLiteral("提示！"));
        Text1->setText(kHint);
        if (input.isEmpty())
            Text1->setForeColor(kGuidanceGrey);
        return;
    }
    if (!isSiteAddress(input, mConfig.pageHost)) {
        filmNameSearch();
        return;
    }
    resetForRun();
    startRun();
}

void Form1::resetForRun() {
    // Clears the previous run's episodes, playlist, title, quality row and slots before the new
    // run fills them in again.
    List1->Clear();
    mOthers.player().setPlaylist({});
    Label4->setText(QStringLiteral("正在获取视频地址......"));
    Label1->show();
    Label1->setText(QString());
    hideQualityRow();
    clearSlotsAndActions();
    // Stays disabled until successDisplay, failureOutcome or the watchdog enables it again.
    Picture1->setEnabled(false);
    Label1->show();
    // Restarted, so the check comes eight whole ticks after this run's reset.
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
    // Reset together with the timer restart, so Timer1_Timer counts this run's ticks from zero.
    mCounter = 0;
}

void Form1::startRun() {
    // Only a run that really starts overtakes the one still waiting for the site.
    if (mRun) {
        mRun->abort();
        mRun->deleteLater();
    }
    // The run starts from the input address, the page text and the current contents of all five
    // slots.
    RunStart start{Text1->Text(), Text2->Text(), {}};
    for (int i = 0; i < 5; ++i)
        start.slotTexts[i] = slotBox(i)->Text();
    mRun = new ResolutionRun(*mResolver, start, this);
    // Each yield goes straight to its control as it arrives, so the window fills in step by step
    // during the run.
    connect(mRun, &ResolutionRun::addressNormalised, Text1, &TextBox::setText);
    connect(mRun, &ResolutionRun::pageFetched, Text2, &TextBox::setText);
    connect(mRun, &ResolutionRun::episodesFound, this, &Form1::showEpisodes);
    connect(mRun, &ResolutionRun::titleFound, this, &Form1::showTitle);
    connect(mRun, &ResolutionRun::answerFetched, Text2, &TextBox::setText);
    connect(mRun, &ResolutionRun::slotFilled, this, &Form1::showSlot);
    connect(mRun, &ResolutionRun::finished, this, &Form1::endRun);
    mRun->start();
}

void Form1::showEpisodes(const EpisodeLists& lists) {
    List1->AddItems(lists.urls);
    mOthers.player().setPlaylist(lists.titles);
    // A negative selected index leaves the list without a selection.
    if (lists.selected >= 0)
        List1->setListIndex(static_cast<int>(lists.selected));
}

void Form1::showTitle(const QString& title) {
    Label1->setText(kTitlePrefix + title);
    mOthers.player().setCurrentName(kTitlePrefix + title);
}

void Form1::showSlot(int slot, const QString& address) {
    slotBox(slot)->setText(address);
    // Text6 set to "1" marks that slot 0 holds an address; orlobutton5_Click checks this before
    // playing slot 0.
    if (slot == 0)
        Text6->setText(QStringLiteral("1"));
    successDisplay(slot);
    if (slot == 0)
        Label3->show();
}

void Form1::endRun(const RunResult& result) {
    // Only an unresolved run changes the status line here; a resolved one already set the success
    // text through showSlot.
    if (!result.resolved())
        failureOutcome();
    mRun->deleteLater();
    // Cleared so isResolving reports false; resolutionEnded then reaches preloadForAddresses.
    mRun = nullptr;
    emit resolutionEnded(result.resolved());
}

void Form1::hideQualityRow() {
    Label2->hide();
    Label3->hide();
    for (QRadioButton* option : Option1)
        option->hide();
}

void Form1::clearSlotsAndActions() {
    // Text2 and the Text6 marker are emptied along with the five slots.
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        box->setText(QString());
    orlobutton3->hide();
    orlobutton4->hide();
    orlobutton5->hide();
}

TextBox* Form1::slotBox(int slot) const {
    // Maps slots 0 to 4 onto Text3, Text4, Text5, Text7 and Text8, leaving out Text6; slot must be
    // within 0 to 4.
    return std::array{Text3, Text4, Text5, Text7, Text8}[slot];
}

void Form1::successDisplay(int slot) {
    Picture1->setEnabled(true);
    Label2->show();
    Option1[slot]->show();
    orlobutton3->show();
    orlobutton4->show();
    orlobutton5->show();
    Label1->show();
    Label4->setText(kSuccessText);
}

void Form1::failureOutcome() {
    Label4->setText(QStringLiteral("视频地址解析失败！"));
    Picture1->setEnabled(true);
}

void Form1::Timer1_Timer() {
    // Counts ticks since resetForRun. On the eighth tick, any status other than the success text
    // is replaced by the timeout message, and the timer stops.
    ++mCounter;
    if (mCounter != 8)
        return;
    if (Label4->text() != kSuccessText) {
        Label4->setText(QStringLiteral("获取超时，请重试或者检查视频地址是否正确！"));
        Picture1->setEnabled(true);
    }
    Timer1->setEnabled(false);
}

void Form1::filmNameSearch() {
    // Hands the text to the search window, hides the main window and clears the previous result.
    mOthers.searchWindow().search(Text1->Text());
    hide();
    Label1->setText(QString());
    Label4->setText(QString());
    hideQualityRow();
    clearSlotsAndActions();
}

QString Form1::inputText() const {
    return Text1->Text();
}

void Form1::requestRun(const std::optional<QString>& address,
                       const std::optional<QString>& status) {
    if (address)
        Text1->setText(*address);
    if (status)
        Label4->setText(*status);
    // The run itself starts on Timer2's next tick: Timer2_Timer switches the timer off and calls
    // runResolution.
    Timer2->setEnabled(true);
}

void Form1::cancelRequestedRun() {
    Timer2->setEnabled(false);
}

int Form1::episodeCount() const {
    return List1->ListCount();
}

int Form1::currentEpisode() const {
    return List1->ListIndex();
}

std::optional<QString> Form1::episodeAddress(int index) const {
    // An index outside the list gives nullopt instead of reading past it.
    if (index < 0 || index >= List1->ListCount())
        return std::nullopt;
    return List1->List(index);
}

void Form1::selectEpisode(int index) {
    List1->setListIndex(index);
}

void Form1::showMain() {
    show();
}

void Form1::bringMainForward() {
    // Clears only the minimized flag and keeps the other window-state bits, then shows, raises and
    // activates the window.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
