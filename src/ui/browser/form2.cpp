#include "form2.h"

#include <memory>

#include <QLabel>
#include <QTimer>

#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/web_browser.h"
#include "resolve/play_api.h"
#include "core/site_config.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/main_window.h"
#include "ui/frame/window_layout.h"
#include "ui/frame/window_placer.h"

const QString Form2::kCaptionSuffix = QStringLiteral("的搜索结果");
const QString Form2::kHandBackText = QStringLiteral("地址获取成功，请点击搜索按钮获取视频真实地址");
const QString Form2::kBlankAddress = QStringLiteral("about: blank");
const QString Form2::kNoEngineText = QStringLiteral("内部浏览器无法启动，无法打开网页！");
const QString Form2::kRootText =
    QStringLiteral("以 root 身份运行时，内部浏览器的沙箱无法启动，无法打开网页！\r\n"
                   "请以普通用户运行；如确需以 root 使用内部浏览器，请用 tamsel --no-sandbox 启动，"
                   "或设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1（只适合浏览可信的网页）。");

Form2::Form2(MainWindow& main, QWidget* parent) : QWidget(parent), mMain(main) {
    // Made first so that it lies under the banner and the button.
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    orlobutton2 = new orlobutton(this);
    orlobutton2->setObjectName(QStringLiteral("orlobutton2"));
    Timer1 = new Timer(1, true, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    WindowLayout::apply(this, QStringLiteral("form2"));
    // The main window sizes this window for a search before it shows it, so that the page is
    // laid out and drawn once; it still opens where the window of its first size would.
    mPlacer = new WindowPlacer(
        this, [this] { return mMain.mainWidget()->frameGeometry(); },
        WindowPlacer::Centring::AtFirstSize);

    connect(orlobutton2, &orlobutton::Click, this, &Form2::orlobutton2_Click);
    // The watch looks each time the browser's address changes instead of every millisecond:
    // the address changes only with that signal, and an idle window then costs nothing.
    Timer1->tickOn(WebBrowser1, &WebBrowser::LocationChanged);
    connect(Timer1, &Timer::Tick, this, &Form2::Timer1_Timer);
    connect(WebBrowser1, &WebBrowser::NewWindow2, this, &Form2::WebBrowser1_NewWindow2,
            Qt::DirectConnection);
    Form_Load();
}

Form2::~Form2() = default;

QSize Form2::searchSize() {
    return {toPixels(23670), toPixels(12480)};
}

QSize Form2::designSize() {
    return {toPixels(21360), toPixels(11970)};
}

void Form2::search(const QString& text) {
    // Sized before it shows: the engine lays the page out and draws it once, at the size the
    // window opens with, instead of once at its first size and once more at this one.
    resize(searchSize());
    show();
    WebBrowser1->Navigate(searchAddress(mMain.config().searchHost, text));
    setWindowTitle(text + kCaptionSuffix);
}

void Form2::open(const QString& address) {
    WebBrowser1->Navigate(address);
    // Whatever size a search left the hidden window at.
    if (!isVisible()) {
        resize(designSize());
        mPlacer->centreAtNextShow();
    }
    show();
}

void Form2::Form_Load() {
    WebBrowser1->setSilent(true);
    Timer1->setEnabled(true);
    mLoaded = true;
}

void Form2::Form_Resize() {
    // The page's title, once it has one: an empty title would wipe the search caption the main
    // window set just before it sized the window.
    const QString name = WebBrowser1->LocationName();
    if (!name.isEmpty())
        setWindowTitle(name);
    if (isMinimized())
        return;
    // The window's own size, frame included, as the layout measures it.
    const int width = static_cast<int>(toTwips(frameGeometry().width()));
    const int height = static_cast<int>(toTwips(frameGeometry().height()));
    setWidthTwips(Label1, width);
    setWidthTwips(Picture1, width - 100);
    WebBrowser1->setSize(width - 100, height - 20);
}

void Form2::Form_Unload() {
    hide();
    mMain.showMain();
    WebBrowser1->Navigate(kBlankAddress);
    Timer1->setEnabled(false);
    mLoaded = false;
    // A window a page asked for is not used again; it goes once this event is over.
    if (mOpener)
        QTimer::singleShot(0, mOpener, [opener = mOpener, this] { opener->releasePopup(this); });
}

void Form2::orlobutton2_Click() {
    WebBrowser1->Navigate(searchAddress(mMain.config().searchHost, mMain.inputText()));
}

void Form2::Timer1_Timer() {
    const QString prefix =
        QStringLiteral("http://") + mMain.config().pageHost + QStringLiteral("/ptv/vplay/");
    if (!WebBrowser1->LocationURL().contains(prefix, Qt::CaseSensitive))
        return;
    hide();
    const QString address = WebBrowser1->LocationURL();
    mMain.requestRun(address, kHandBackText);
    WebBrowser1->Navigate(kBlankAddress);
    WebBrowser1->Navigate(kBlankAddress);
    setVisible(false);
    Timer1->setEnabled(false);
    mMain.showMain();
    emit handedBack(address);
}

void Form2::WebBrowser1_NewWindow2(QObject** ppDisp, bool* Cancel) {
    // The count stays bounded: windows nothing can show again make room, and with none of
    // those the page gets no window.
    Form2* top = this;
    while (top->mOpener)
        top = top->mOpener;
    Form2& root = *top;
    if (root.windowCount() >= kMaxWindows)
        root.releaseIdlePopups(this);
    if (root.windowCount() >= kMaxWindows) {
        *Cancel = true;
        return;
    }
    hide();
    Timer1->setEnabled(false);
    auto popup = std::make_unique<Form2>(mMain);
    popup->mOpener = this;
    popup->show();
    *ppDisp = popup->WebBrowser1->Object();
    mPopups.push_back(std::move(popup));
    setWindowTitle(mMain.inputText() + kCaptionSuffix);
}

std::vector<Form2*> Form2::popups() const {
    std::vector<Form2*> open;
    for (const auto& popup : mPopups)
        open.push_back(popup.get());
    return open;
}

std::size_t Form2::windowCount() const {
    std::size_t count = 1;
    for (const auto& popup : mPopups)
        count += popup->windowCount();
    return count;
}

void Form2::releaseIdlePopups(const Form2* keep) {
    for (auto it = mPopups.begin(); it != mPopups.end();) {
        Form2* popup = it->get();
        popup->releaseIdlePopups(keep);
        if (popup == keep || popup->isVisible() || popup->Timer1->Enabled() ||
            !popup->mPopups.empty()) {
            ++it;
            continue;
        }
        // Deleted once this event is over, not inside the engine's call asking for a window.
        it->release()->deleteLater();
        it = mPopups.erase(it);
    }
}

void Form2::engineMissing() {
    hide();
    mMain.showMain();
    MessageBox::show(mMain.mainWidget(), WebBrowser::sandboxRefused() ? kRootText : kNoEngineText,
                     QStringLiteral("提示！"));
}

void Form2::showEvent(QShowEvent* event) {
    if (!mLoaded)
        Form_Load();
    // Nothing to browse in: say so and give the main window back, once whoever shows this
    // window has finished (a search hides the main window right after).
    if (!WebBrowser1->hasEngine())
        QTimer::singleShot(0, this, &Form2::engineMissing);
    QWidget::showEvent(event);
}

void Form2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form2::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void Form2::releasePopup(const Form2* popup) {
    std::erase_if(mPopups, [popup](const auto& p) { return p.get() == popup; });
}
