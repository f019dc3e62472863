#pragma once
// One Tamsel per user: the first takes a lock file in the user's runtime folder and listens on a
// local socket beside it; a later one hands its address (and the desktop's activation token, so
// the first may come to the front under Wayland) over that socket, waits for the answer and
// ends. A lock left by a Tamsel that crashed is taken over; a lock whose owner runs but does
// not answer lets the later one run on its own rather than lose what the user asked for.
//
//   SingleInstance instance;
//   if (!instance.claim() && instance.handOff(address, token)) return 0;
//   connect(&instance, &SingleInstance::received, …);
#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    // The user's runtime folder.
    static QString defaultFolder();

    explicit SingleInstance(const QString& folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the one Tamsel: true when the lock was free (or stale) and the socket listens.
    bool claim();
    // Gives address (empty: none) and token to the Tamsel that holds the lock; true once it
    // answered that it took them.
    bool handOff(const QString& address, const QString& activationToken, int timeoutMs = 5000);

    QString socketPath() const { return mFolder + QStringLiteral("/tamsel.socket"); }
    QString lockPath() const { return mFolder + QStringLiteral("/tamsel.lock"); }

signals:
    // A later Tamsel's address (maybe empty) and its activation token (maybe empty).
    void received(const QString& address, const QString& activationToken);

private:
    void serve();

    QString mFolder;
    QLockFile mLock;
    std::unique_ptr<QLocalServer> mServer;
};
