/*
 * Makes one mpv player control per call, or returns null when its mpv core cannot start.
 */
#include "mpv_plugin.h"

#include "platform/mpv/mpv_player.h"

MpvPlugin::MpvPlugin(QObject* parent) : QObject(parent) {}

std::unique_ptr<PlayerControl> MpvPlugin::createPlayer(QWidget* parent, PlayerEvents* events) {
    auto player = std::make_unique<MpvPlayer>(parent, events);
    // A player without a core is destroyed here rather than handed out.
    if (!player->isValid())
        return nullptr;
    return player;
}
