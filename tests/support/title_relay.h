#pragma once
// A relay on 127.0.0.1 in front of the loopback site that gives its pages other titles: each
// video page's text has the titles of a table replaced (in <title>, the heading and the episode
// records alike) and the site's authority replaced by the relay's, so the episodes are fetched
// through it too. Everything else passes as the site answers it. It serves on its own thread, so
// a test blocked on a process never stalls it. For titles the site itself does not carry.
#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

class TitleRelayServer;

class TitleRelay final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleRelay)
public:
    // replacements: (the site's title, the title the page shows instead).
    TitleRelay(const QString& siteAuthority, const QList<std::pair<QString, QString>>& replacements,
               QObject* parent = nullptr);
    ~TitleRelay() override;

    bool start();              // false when no port could be had
    QString authority() const; // "127.0.0.1:<port>"

private:
    QThread mThread;
    std::unique_ptr<TitleRelayServer> mServer;
    quint16 mPort = 0;
};
