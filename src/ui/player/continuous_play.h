#pragma once
// The player window's "连续播放": a remembered toggle, off by default. When on, an episode the
// playlist moves to plays as soon as the main window has its addresses, at the quality chosen
// last or else the best offered; when off, the user plays it from the main window as always.
#include <QObject>
#include <QString>

class Formb;
class MainWindow;
class QAction;

class ContinuousPlay final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContinuousPlay)
public:
    static const QString kCaption;
    static const QString kSettingsKey;

    ContinuousPlay(MainWindow& main, Formb& player);

    bool isOn() const;
    void setOn(bool on);
    // The checkable menu entry that shows and switches the toggle.
    QAction* action() const { return mAction; }

    // The playlist has asked the main window to resolve this episode's page.
    void episodeRequested(const QString& address);
    // The main window's run has ended; plays what the playlist asked for if it came.
    void resolutionEnded(bool resolved);

private:
    void play();

    MainWindow& mMain;
    Formb& mPlayer;
    QAction* mAction;
    QString mPending; // the episode page the playlist moved to, until its run ends
};
