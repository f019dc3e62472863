#pragma once
// The root object of the player plugin: makes player controls on libmpv for the platform's
// player proxy.
#include <QObject>

#include "platform/player_plugin.h"

class MpvPlugin final : public QObject, public PlayerPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAMSEL_PLAYER_PLUGIN_IID)
    Q_INTERFACES(PlayerPlugin)
    Q_DISABLE_COPY_MOVE(MpvPlugin)

public:
    explicit MpvPlugin(QObject* parent = nullptr);

    std::unique_ptr<PlayerControl> createPlayer(QWidget* parent, PlayerEvents* events) override;
};
