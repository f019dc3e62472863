/*
 * Shows notifications through the freedesktop Notify call without waiting for it: each reply's id
 * is put in mShown when it arrives. The server's ActionInvoked and NotificationClosed signals are
 * connected once, in the constructor, and only when a session bus is up. A "default" action on an
 * id in mShown raises activated. A close drops its id.
 */
#include "platform/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
using namespace Qt::Literals::StringLiterals;

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
constexpr int kShownMs = -1; // as long as the server shows notifications
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // SLOT names must match the private slots' signatures exactly, or the connection fails without
    // a sound.
    bus.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this,
                SLOT(notificationClosed(uint, uint)));
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Notify"_s);
    // "default" is the action a click on the notification itself invokes.
    call << u"Tamsel"_s << uint(0) << u"org.tamsel.Tamsel"_s << summary << body
         << QStringList{u"default"_s, u"打开下载列表"_s}
         << QVariantMap{{u"desktop-entry"_s, u"org.tamsel.Tamsel"_s}} << kShownMs;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // A failed call records no id, so a click can never be matched to it.
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            mShown.insert(reply.value());
        w->deleteLater();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action) {
    // The server sends these signals for every client's notifications. Only ids this notifier was
    // given count.
    if (mShown.contains(id) && action == u"default"_s)
        emit activated();
}

void DesktopNotifier::notificationClosed(uint id, uint) {
    // Ids leave the set here, so it holds only notifications still open.
    mShown.remove(id);
}
