#pragma once
// The player window: the player control with the series' playlist beside it, moving through the
// episodes via the main window, inside a frame of its own that moves, resizes and hides itself.
#include <QStringList>
#include <QWidget>

#include "ui/frame/player_window.h"
#include "ui/frame/window_drag.h"

class ContinuousPlay;
class ListBox;
class MainWindow;
class QLabel;
class TextBox;
class Timer;
class UUFlv;
class orlobutton;

class Formb final : public QWidget, public PlayerWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Formb)
public:
    explicit Formb(MainWindow& main, QWidget* parent = nullptr);
    ~Formb() override;

    void Form_Load();
    void Form_Resize();
    // Presses and moves on the window's own surface, where no control covers it; twips.
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    // The title bar and the picture share these: they move the window.
    void Label1_MouseDown(int Button, int Shift, double X, double Y);
    void Label1_MouseMove(int Button, int Shift, double X, double Y);
    void Label1_MouseUp(int Button, int Shift, double X, double Y);
    void List1_Click();
    void UUFlv1_DblClick();
    void UUFlv1_PlayEnded();
    void UUFlv1_PreviousRequested();
    void UUFlv1_NextRequested();
    void orlobutton1_Click();
    void orlobutton2_Click();
    void orlobutton3_Click();

    // Named calls of the main window: what to play, stopping, and the series' episode titles
    // and the current video's name as a run finds them.
    void setTitle(const QString& title) override;
    void play(const QString& title, const QString& address) override;
    void stopPlayback() override;
    void setPlaylist(const QStringList& titles) override;
    QStringList playlist() const override;
    void setCurrentName(const QString& name) override;
    // The main window's run ended (resolved: it found addresses).
    void mainResolutionEnded(bool resolved);

    // The context menu's "连续播放" toggle.
    ContinuousPlay& continuousPlay() const { return *mContinuousPlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout(bool playlistShown);
    void showMain();
    // The common start of Previous and Next: stop, cut the name, find it in the playlist.
    void findCurrentEpisode();
    void stepTo(int index);
    // Has the main window resolve the address list's entry at index (its input box as it stands
    // when there is none).
    void requestEpisode(int index);

    QLabel* Label1;
    ListBox* List1;
    TextBox* Text1; // CurrentName: the name of the video being played
    UUFlv* UUFlv1;
    orlobutton* orlobutton1;
    orlobutton* orlobutton2;
    orlobutton* orlobutton3;
    Timer* Timer1;

    MainWindow& mMain;
    ContinuousPlay* mContinuousPlay;
    qint16 mGrip = 0;
    // Moving by the title bar or the picture.
    WindowDrag mDrag{this};
};
