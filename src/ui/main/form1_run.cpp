// The parse run of the main window: from the input box to the five quality slots, and its watchdog.
#include "form1.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "codec/utf8.h"
#include "platform/inet.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/script_control.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/uuflv.h"
#include "platform/web_browser.h"
#include "resolve/extraction.h"
#include "resolve/page_scrape.h"
#include "resolve/play_api.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/player/formb.h"

namespace {
const QString kTitlePrefix = QStringLiteral("视频名称：");
} // namespace

void Form1::runResolution() {
    const quint64 run = ++mRun;
    formb().UUFlv1->StopPlay();

    const QString input = Text1->Text();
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
    if (!input.contains(mConfig.pageHost)) {
        filmNameSearch();
        return;
    }

    List1->Clear();
    formb().List1->Clear();
    Label4->setText(QStringLiteral("正在获取视频地址......"));
    Label1->show();
    Label1->setText(QString());
    hideQualityRow();
    clearSlotsAndActions();
    Picture1->setEnabled(false);
    Label1->show();
    // Restarted, so the check comes eight whole ticks after this run's reset.
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
    mCounter = 0;

    resolveAddress(run);
}

void Form1::resolveAddress(quint64 run) {
    if (auto normalised = normaliseAddress(Text1->Text()))
        Text1->setText(*normalised);
    const QString address = Text1->Text();

    const std::optional<QByteArray> page = Inet1->OpenUrlBytes(address);
    if (run != mRun)
        return; // overtaken by a newer run while waiting
    if (page)
        if (auto text = DecodeUtf8(*page))
            Text2->setText(*text);

    const QString pageText = Text2->Text();
    const EpisodeLists lists = scrapeEpisodes(pageText, Text1->Text());
    List1->AddItems(lists.urls);
    formb().List1->AddItems(lists.titles);
    if (lists.selected >= 0)
        List1->setListIndex(static_cast<int>(lists.selected));

    if (auto title = scrapeTitle(pageText)) {
        Label1->setText(kTitlePrefix + *title);
        formb().Text1->setText(kTitlePrefix + *title);
    }

    queryPlayApi(run, videoId(address).value_or(QString()));
}

void Form1::queryPlayApi(quint64 run, const QString& videoId) {
    const std::optional<qint32> t = timeValue(QDateTime::currentDateTime());
    ScriptControl1->setLanguage(QStringLiteral("JScript"));
    ScriptControl1->Reset();
    ScriptControl1->AddCode(kKeyFunction);
    const std::optional<QJSValue> key =
        t ? ScriptControl1->Run(QStringLiteral("getKey"), {*t}) : std::nullopt;
    if (key && key->isNumber()) {
        const std::optional<QString> answer = Inet1->OpenUrlText(
            playApiAddress(mConfig.apiHost, mConfig.pageHost, videoId, key->toInt()));
        if (run != mRun)
            return;
        if (answer)
            Text2->setText(*answer);
    }
    extractAddresses();
}

void Form1::hideQualityRow() {
    Label2->hide();
    Label3->hide();
    for (QRadioButton* option : Option1)
        option->hide();
}

void Form1::clearSlotsAndActions() {
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        box->setText(QString());
    orlobutton3->hide();
    orlobutton4->hide();
    orlobutton5->hide();
}

TextBox* Form1::slotBox(int slot) const {
    return std::array{Text3, Text4, Text5, Text7, Text8}[slot];
}

void Form1::extractAddresses() {
    const QString answer = Text2->Text();
    const QString tail = addressTail().value_or(QString());
    const auto& table = qualitySlots();
    for (int i = 0; i < 5; ++i) {
        if (!answer.contains(table[i].gate)) {
            if (i == 0)
                failureOutcome();
            return;
        }
        slotBox(i)->setText(fillSlot(answer, i, tail, slotBox(i)->Text()));
        if (i == 0)
            Text6->setText(QStringLiteral("1"));
        successDisplay(i);
        if (i == 0)
            Label3->show();
    }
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
    Form2& browser = form2();
    browser.show();
    hide();
    browser.WebBrowser1->Navigate(searchAddress(mConfig.searchHost, Text1->Text()));
    browser.setWindowTitle(Text1->Text() + QStringLiteral("的搜索结果"));
    Label1->setText(QString());
    Label4->setText(QString());
    hideQualityRow();
    clearSlotsAndActions();
    browser.resize(toPixels(23670), toPixels(12480));
}
