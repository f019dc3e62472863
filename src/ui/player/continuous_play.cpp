#include "ui/player/continuous_play.h"

#include <optional>

#include <QAction>
#include <QSettings>

#include "ui/frame/main_window.h"
#include "ui/player/formb.h"

namespace {
// The one thing Tamsel remembers, in the user's configuration folder (Tamsel/Tamsel.conf).
QSettings userSettings() {
    return QSettings(QStringLiteral("Tamsel"), QStringLiteral("Tamsel"));
}
} // namespace

const QString ContinuousPlay::kCaption = QStringLiteral("连续播放");
const QString ContinuousPlay::kSettingsKey = QStringLiteral("player/continuousPlay");

ContinuousPlay::ContinuousPlay(MainWindow& main, Formb& player)
    : QObject(&player), mMain(main), mPlayer(player), mAction(new QAction(kCaption, this)) {
    mAction->setCheckable(true);
    mAction->setChecked(userSettings().value(kSettingsKey, false).toBool());
    connect(mAction, &QAction::toggled, this, [this](bool on) {
        userSettings().setValue(kSettingsKey, on);
        if (!on)
            mPending.clear();
    });
}

bool ContinuousPlay::isOn() const {
    return mAction->isChecked();
}

void ContinuousPlay::setOn(bool on) {
    mAction->setChecked(on);
}

void ContinuousPlay::episodeRequested(const QString& address) {
    if (isOn())
        mPending = address;
}

void ContinuousPlay::resolutionEnded(bool resolved) {
    // Only the run of the episode asked for, and only when it found addresses.
    if (mPending.isEmpty() || mMain.inputText() != mPending)
        return;
    mPending.clear();
    if (isOn() && resolved)
        play();
}

void ContinuousPlay::play() {
    std::optional<int> quality = mMain.checkedQuality();
    if (!quality || !mMain.offersQuality(*quality))
        quality = mMain.bestOfferedQuality();
    if (!quality)
        return;
    // As the user would: that quality, then 在线观看; the player comes back to the front.
    mMain.playQuality(*quality);
    mPlayer.raise();
    mPlayer.activateWindow();
}
