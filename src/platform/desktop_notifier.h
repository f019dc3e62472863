#pragma once
// Desktop notifications over D-Bus (org.freedesktop.Notifications on the session bus): a
// summary and a body, and a click on the notification reported back. Without a session bus or
// a notification server nothing shows and nothing fails: the call is not waited for.
#include <QObject>
#include <QSet>
#include <QString>

class DesktopNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifier)
public:
    explicit DesktopNotifier(QObject* parent = nullptr);
    ~DesktopNotifier() override;

    void notify(const QString& summary, const QString& body);

signals:
    // The user clicked one of this notifier's notifications.
    void activated();

private slots:
    // The server's signals, by the names D-Bus gives them.
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    QSet<uint> mShown; // the ids the server gave ours
};
