#pragma once
// The fetch control: one HTTP GET that returns the whole body or nothing. It waits in a local
// event loop, so windows repaint and timers tick while the site is slow.
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

class Inet final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Inet)
public:
    static constexpr int kDefaultTimeoutMs = 30'000;
    static constexpr qint64 kDefaultMaxBody = 64ll * 1024 * 1024;

    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    // The body, or nothing on any failure: network error, HTTP error status, time limit, size cap.
    std::optional<QByteArray> OpenUrlBytes(const QString& url);
    // The same, the body read as UTF-8 text.
    std::optional<QString> OpenUrlText(const QString& url);

    void setTimeoutMs(int ms) { mTimeoutMs = ms; }
    void setMaxBody(qint64 bytes) { mMaxBody = bytes; }

private:
    QNetworkAccessManager* mManager;
    int mTimeoutMs = kDefaultTimeoutMs;
    qint64 mMaxBody = kDefaultMaxBody;
};
