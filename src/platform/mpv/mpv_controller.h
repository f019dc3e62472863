#pragma once
// Owns the mpv core of one player: sets it up for network streams, sends it commands and
// turns its events into signals on the UI thread.
#include <initializer_list>

#include <QObject>
#include <QString>

struct mpv_handle;
struct mpv_event;

class MpvController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MpvController)

public:
    explicit MpvController(QObject* parent = nullptr);
    ~MpvController() override;

    // nullptr when the core could not be started.
    mpv_handle* handle() const { return mHandle; }
    // The current video was opened and has not ended.
    bool isLoaded() const { return mLoaded; }

    // Returns false when the core refused the address at once.
    bool load(const QString& url);
    void stop();
    void togglePause();
    void seek(double seconds, bool relative);
    void setVolume(double volume);
    double volume() const { return mVolume; }
    // Brings the picture back after the render surface was made anew.
    void reloadVideo();

signals:
    void playbackRestarted();
    void ended();
    void failed();
    void bufferingChanged(bool buffering);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void pauseChanged(bool paused);
    void volumeChanged(double volume);

private:
    // A core set up and started for network streams, or null when it cannot start.
    static mpv_handle* startCore();
    static void onWakeup(void* self);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void takeLoadReply(const mpv_event& event);
    void handlePropertyChange(const mpv_event& event);
    void command(std::initializer_list<const char*> args);

    mpv_handle* mHandle = nullptr;
    // Playlist entry of the video the user asked for; 0 when none. Events of older entries
    // (still queued after a stop or a replacement) are not reported.
    qint64 mEntry = 0;
    qint64 mStartedEntry = 0;
    // The loadfile still waiting for its answer (which names the entry); 0 when none.
    quint64 mLoadRequest = 0;
    quint64 mLastRequest = 0;
    bool mLoaded = false;
    double mVolume = 100;
};
