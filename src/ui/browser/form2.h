#pragma once
// The search browser window: the site search and the movie channel, whose watch hands the video
// page the user opens back to the main window.
#include <cstddef>
#include <memory>
#include <vector>

#include <QWidget>

#include "ui/frame/search_window.h"

class MainWindow;
class PictureBox;
class QLabel;
class Timer;
class WebBrowser;
class WindowPlacer;
class orlobutton;

class Form2 final : public QWidget, public SearchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    explicit Form2(MainWindow& main, QWidget* parent = nullptr);
    ~Form2() override;

    // Named calls of the main window.
    void search(const QString& text) override;
    void open(const QString& address) override;

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void orlobutton2_Click();
    void Timer1_Timer();
    void WebBrowser1_NewWindow2(QObject** ppDisp, bool* Cancel);

    // The windows this one made for pages' new-window requests and that are still open.
    std::vector<Form2*> popups() const;

    static const QString kCaptionSuffix; // the caption is the search text followed by this
    static const QString kHandBackText;  // the main window's status after a hand-back
    static const QString kBlankAddress;  // loaded to leave a page
    static const QString kNoEngineText;  // told when the browser engine cannot start
    static const QString kRootText;      // and when it may not, running as root
    // The most search windows open at once; each holds a whole browser page.
    static constexpr std::size_t kMaxWindows = 4;

signals:
    // The watch handed address back to the main window (sent after the last step).
    void handedBack(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The size a search gives the window, and the window's own size, in pixels.
    static QSize searchSize();
    static QSize designSize();
    void releasePopup(const Form2* popup);
    // Search windows in this one's tree, itself included.
    std::size_t windowCount() const;
    // Lets go of the windows below this one that nothing can show or watch again (hidden, watch
    // off, no windows of their own), except keep.
    void releaseIdlePopups(const Form2* keep);
    void engineMissing();

    WebBrowser* WebBrowser1;
    PictureBox* Picture1;
    QLabel* Label1;
    orlobutton* orlobutton2;
    Timer* Timer1;

    MainWindow& mMain;
    WindowPlacer* mPlacer;
    // The window whose page asked for this one; null for the main window's own.
    Form2* mOpener = nullptr;
    // A closed window is loaded anew when it is next shown.
    bool mLoaded = false;
    std::vector<std::unique_ptr<Form2>> mPopups;
};
