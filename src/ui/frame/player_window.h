#pragma once
// What the main window asks of the player window: the title and the address to play, stopping,
// and the series' episode titles and current name that each run finds.
#include <QString>
#include <QStringList>

class PlayerWindow {
public:
    virtual ~PlayerWindow() = default;

    // The title bar's text; the window stays as it is (hidden until something plays).
    virtual void setTitle(const QString& title) = 0;
    // Shows the window with `title` as its caption and plays `address`.
    virtual void play(const QString& title, const QString& address) = 0;
    // Harmless when nothing plays.
    virtual void stopPlayback() = 0;
    // The series' episode titles, by the same index as the main window's addresses.
    virtual void setPlaylist(const QStringList& titles) = 0;
    virtual QStringList playlist() const = 0;
    // The name of the video the latest run found.
    virtual void setCurrentName(const QString& name) = 0;

protected:
    PlayerWindow() = default;
    PlayerWindow(const PlayerWindow&) = default;
    PlayerWindow& operator=(const PlayerWindow&) = default;
};
