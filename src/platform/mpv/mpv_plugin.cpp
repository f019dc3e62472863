#include "mpv_plugin.h"

#include <utility>

#include <QCoreApplication>

#include <mpv/client.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/mpv/mpv_controller.h"
#include "platform/mpv/mpv_player.h"

namespace {
// Decoders build their tables once per process, when the first of their kind opens; the
// site's streams are H.264 with AAC. Done ahead, the first picture does not wait for it.
void buildDecoderTables() {
    for (const AVCodecID id : {AV_CODEC_ID_H264, AV_CODEC_ID_AAC}) {
        const AVCodec* codec = avcodec_find_decoder(id);
        AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (context)
            avcodec_open2(context, codec, nullptr);
        avcodec_free_context(&context);
    }
}

// Started by prepare() for the first player. Written before the preload finishes and read by
// the UI thread only after it has waited for it.
mpv_handle* gSpareCore = nullptr;

void dropSpareCore() {
    if (mpv_handle* core = std::exchange(gSpareCore, nullptr))
        mpv_terminate_destroy(core);
}

} // namespace

MpvPlugin::MpvPlugin(QObject* parent) : QObject(parent) {}

void MpvPlugin::prepare() {
    gSpareCore = MpvController::startCore();
    buildDecoderTables();
    // A core nobody played on still has threads running; it goes before the application does.
    if (gSpareCore)
        qAddPostRoutine(&dropSpareCore);
}

std::unique_ptr<PlayerControl> MpvPlugin::createPlayer(QWidget* parent, PlayerEvents* events) {
    auto player = std::make_unique<MpvPlayer>(parent, events, std::exchange(gSpareCore, nullptr));
    if (!player->isValid())
        return nullptr;
    return player;
}
