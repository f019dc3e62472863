#include "mpv_controller.h"

#include <clocale>
#include <cstring>
#include <utility>
#include <vector>

#include <QLoggingCategory>

#include <mpv/client.h>

namespace {

// Why a video does not play: mpv's own warnings and errors, and the error it ends a video with.
// Quiet unless asked for: QT_LOGGING_RULES="tamsel.player=true".
Q_LOGGING_CATEGORY(lcPlayer, "tamsel.player", QtWarningMsg)

// Tuned for HTTP streams from a video site: a generous read-ahead cache so short network
// stalls do not show, a quick start, software decoding (works everywhere, including under a
// virtual X server), and nothing of mpv's own interface. A timing offset of 0 makes mpv ask
// for a frame when it is due, so drawing never waits on the UI thread.
constexpr std::pair<const char*, const char*> kOptions[] = {
    {"vo", "libmpv"},
    {"hwdec", "no"},
    // mpv's own outputs for the sound servers and devices, in the order it tries them, without
    // its SDL output: that reaches only the same ones again, and on a machine with no sound takes
    // a tenth of a second of every play to give up before the silent output takes over.
    {"ao", "pipewire,pulse,alsa,jack"},
    {"gpu-hwdec-interop", "no"},
    {"audio-fallback-to-null", "yes"},
    {"video-timing-offset", "0"},
    {"keep-open", "no"},
    {"idle", "yes"},
    {"terminal", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"osd-level", "0"},
    {"ytdl", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"audio-display", "no"},
    {"sub-auto", "no"},
    {"cache", "yes"},
    {"cache-secs", "60"},
    {"demuxer-readahead-secs", "20"},
    {"demuxer-max-bytes", "150MiB"},
    {"demuxer-max-back-bytes", "50MiB"},
    {"cache-pause-initial", "no"},
    {"cache-pause-wait", "1"},
    {"network-timeout", "20"},
    {"prefetch-playlist", "no"},
};

} // namespace

mpv_handle* MpvController::startCore() {
    // mpv parses numbers with the C library and refuses to start unless they use a dot.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* core = mpv_create();
    if (!core) {
        qCInfo(lcPlayer) << "mpv could not be created";
        return nullptr;
    }
    for (const auto& [name, value] : kOptions)
        mpv_set_option_string(core, name, value);
    if (const int error = mpv_initialize(core); error < 0) {
        qCInfo(lcPlayer) << "mpv could not start:" << mpv_error_string(error);
        mpv_terminate_destroy(core);
        return nullptr;
    }
    return core;
}

MpvController::MpvController(QObject* parent) : QObject(parent), mHandle(startCore()) {
    if (!mHandle)
        return;
    // mpv formats its messages only for a client that asks for them.
    if (lcPlayer().isInfoEnabled())
        mpv_request_log_messages(mHandle, "warn");
    mpv_observe_property(mHandle, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mHandle, 0, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mHandle, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mHandle, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(mHandle, 0, "volume", MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(mHandle, &MpvController::onWakeup, this);
}

MpvController::~MpvController() {
    if (!mHandle)
        return;
    mpv_set_wakeup_callback(mHandle, nullptr, nullptr);
    mpv_terminate_destroy(mHandle);
}

// Runs on one of mpv's threads: only hand over to the UI thread.
void MpvController::onWakeup(void* self) {
    auto* controller = static_cast<MpvController*>(self);
    QMetaObject::invokeMethod(controller, &MpvController::drainEvents, Qt::QueuedConnection);
}

bool MpvController::load(const QString& url) {
    mEntry = 0;
    mLoaded = false;
    mLoadRequest = 0;
    if (!mHandle)
        return false;
    // mpv keeps the pause across videos; a new video plays.
    command({"set", "pause", "no"});
    const QByteArray address = url.toUtf8();
    const char* args[] = {"loadfile", address.constData(), "replace", nullptr};
    const quint64 request = ++mLastRequest;
    if (const int error = mpv_command_async(mHandle, request, args); error < 0) {
        qCInfo(lcPlayer) << "mpv refused to load the address:" << mpv_error_string(error);
        return false;
    }
    mLoadRequest = request;
    return true;
}

void MpvController::stop() {
    mLoadRequest = 0;
    mEntry = 0;
    mLoaded = false;
    command({"stop"});
}

void MpvController::togglePause() {
    if (mLoaded)
        command({"cycle", "pause"});
}

void MpvController::seek(double seconds, bool relative) {
    if (!mLoaded)
        return;
    const QByteArray amount = QByteArray::number(seconds, 'f', 3);
    command({"seek", amount.constData(), relative ? "relative" : "absolute"});
}

void MpvController::setVolume(double volume) {
    if (!mHandle)
        return;
    mVolume = qBound(0.0, volume, 100.0);
    const QByteArray value = QByteArray::number(mVolume, 'f', 0);
    command({"set", "volume", value.constData()});
}

void MpvController::reloadVideo() {
    if (!mLoaded)
        return;
    command({"set", "vid", "no"});
    command({"set", "vid", "auto"});
}

// Asynchronous: the UI thread also draws the picture, and mpv stalls when the thread that draws
// waits for its core. The core runs queued commands in the order they were sent.
void MpvController::command(std::initializer_list<const char*> args) {
    if (!mHandle)
        return;
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    mpv_command_async(mHandle, 0, argv.data());
}

void MpvController::drainEvents() {
    while (mHandle) {
        const mpv_event* event = mpv_wait_event(mHandle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvController::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata != 0 && event.reply_userdata == mLoadRequest)
            takeLoadReply(event);
        break;
    case MPV_EVENT_START_FILE:
        mStartedEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (mEntry != 0 && mStartedEntry == mEntry)
            mLoaded = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (mLoaded)
            emit playbackRestarted();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (mEntry == 0 || end->playlist_entry_id != mEntry)
            break;
        if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
            // A playlist address: its first entry plays in its place.
            mEntry = end->playlist_insert_id;
            break;
        }
        const bool reachedEnd = end->reason == MPV_END_FILE_REASON_EOF;
        const bool played = mLoaded;
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            qCInfo(lcPlayer) << "the video failed:" << mpv_error_string(end->error);
        else if (reachedEnd && !played)
            qCInfo(lcPlayer) << "the video ended before it was loaded";
        mEntry = 0;
        mLoaded = false;
        if (reachedEnd && played)
            emit ended();
        else if (reachedEnd || end->reason == MPV_END_FILE_REASON_ERROR)
            emit failed();
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event);
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        qCInfo(lcPlayer).noquote() << QStringLiteral("mpv [%1]").arg(QLatin1String(message->prefix))
                                   << QString::fromUtf8(message->text).trimmed();
        break;
    }
    default:
        break;
    }
}

// The playlist entry of the requested video; mpv answers before it starts the video.
void MpvController::takeLoadReply(const mpv_event& event) {
    mLoadRequest = 0;
    const mpv_node& result = static_cast<const mpv_event_command*>(event.data)->result;
    if (event.error >= 0 && result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                mEntry = map->values[i].u.int64;
        }
    }
    if (mEntry == 0) {
        qCInfo(lcPlayer) << "mpv refused to load the address:"
                         << (event.error < 0 ? mpv_error_string(event.error) : "no entry");
        emit failed();
    }
}

void MpvController::handlePropertyChange(const mpv_event& event) {
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    const char* name = property->name;
    const bool known = property->format != MPV_FORMAT_NONE && property->data;
    if (std::strcmp(name, "time-pos") == 0) {
        emit positionChanged(known ? *static_cast<double*>(property->data) : 0.0);
    } else if (std::strcmp(name, "duration") == 0) {
        emit durationChanged(known ? *static_cast<double*>(property->data) : 0.0);
    } else if (std::strcmp(name, "pause") == 0) {
        emit pauseChanged(known && *static_cast<int*>(property->data) != 0);
    } else if (std::strcmp(name, "paused-for-cache") == 0) {
        emit bufferingChanged(known && *static_cast<int*>(property->data) != 0);
    } else if (std::strcmp(name, "volume") == 0 && known) {
        mVolume = *static_cast<double*>(property->data);
        emit volumeChanged(mVolume);
    }
}
