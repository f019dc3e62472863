#pragma once
// The search browser window: the site search and the movie channel, whose watch hands the video
// page the user opens back to the main window.
#include <cstddef>
#include <memory>
#include <vector>

#include <QWidget>

class Form1;
class PictureBox;
class QLabel;
class Timer;
class WebBrowser;
class orlobutton;

class Form2 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    explicit Form2(Form1& main, QWidget* parent = nullptr);
    ~Form2() override;

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void orlobutton2_Click();
    void Timer1_Timer();
    void WebBrowser1_NewWindow2(QObject** ppDisp, bool* Cancel);

    // The windows this one made for pages' new-window requests and that are still open.
    std::vector<Form2*> popups() const;

    WebBrowser* WebBrowser1;
    PictureBox* Picture1;
    QLabel* Label1;
    orlobutton* orlobutton2;
    Timer* Timer1;

    static const QString kCaptionSuffix; // the caption is the search text followed by this
    static const QString kHandBackText;  // the main window's status after a hand-back
    static const QString kBlankAddress;  // loaded to leave a page
    static const QString kNoEngineText;  // told when the browser engine cannot start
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
    void releasePopup(const Form2* popup);
    // Search windows in this one's tree, itself included.
    std::size_t windowCount() const;
    // Lets go of the windows below this one that nothing can show or watch again (hidden, watch
    // off, no windows of their own), except keep.
    void releaseIdlePopups(const Form2* keep);
    void engineMissing();

    Form1& mMain;
    // The window whose page asked for this one; null for the main window's own.
    Form2* mOpener = nullptr;
    // A closed window is loaded anew when it is next shown.
    bool mLoaded = false;
    std::vector<std::unique_ptr<Form2>> mPopups;
};
