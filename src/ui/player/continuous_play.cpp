#include "ui/player/continuous_play.h"

#include <QAction>
#include <QSettings>

namespace {
// The one thing Tamsel remembers, in the user's configuration folder (Tamsel/Tamsel.conf).
QSettings userSettings() {
    return QSettings(QStringLiteral("Tamsel"), QStringLiteral("Tamsel"));
}
} // namespace

const QString ContinuousPlay::kCaption = QStringLiteral("连续播放");
const QString ContinuousPlay::kSettingsKey = QStringLiteral("player/continuousPlay");

ContinuousPlay::ContinuousPlay(QObject* parent)
    : QObject(parent), mAction(new QAction(kCaption, this)) {
    mAction->setCheckable(true);
    mAction->setChecked(userSettings().value(kSettingsKey, false).toBool());
    connect(mAction, &QAction::toggled, this,
            [](bool on) { userSettings().setValue(kSettingsKey, on); });
}

bool ContinuousPlay::isOn() const {
    return mAction->isChecked();
}

void ContinuousPlay::setOn(bool on) {
    mAction->setChecked(on);
}
