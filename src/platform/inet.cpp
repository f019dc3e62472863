#include "inet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

Inet::Inet(QObject* parent) : QObject(parent), mManager(new QNetworkAccessManager(this)) {}

Inet::~Inet() = default;

std::optional<QByteArray> Inet::OpenUrlBytes(const QString& url) {
    const QUrl target(url);
    if (!target.isValid() || target.scheme().isEmpty() || target.host().isEmpty())
        return std::nullopt;
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(0); // our own limit covers the whole transfer

    // The reply is this call's alone: deleted on every way out, even when a newer run
    // has started a fetch of its own inside our wait.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(mManager->get(request),
                                                                   [](QNetworkReply* r) {
                                                                       r->disconnect();
                                                                       r->abort();
                                                                       r->deleteLater();
                                                                   });
    // Without a read buffer limit the transfer thread would pull a huge body into memory
    // faster than the cap below can stop it.
    reply->setReadBufferSize(1 << 20);
    QByteArray body;
    bool overCap = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        // One allocation for a body of announced size, as long as it is within the cap.
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > mMaxBody) {
            overCap = true;
            loop.quit();
        } else if (length > 0) {
            body.reserve(length);
        }
    });
    connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > mMaxBody) {
            overCap = true;
            loop.quit();
        }
    });
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(mTimeoutMs);
    loop.exec();

    if (overCap || !reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    body += reply->readAll();
    if (body.size() > mMaxBody)
        return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return std::nullopt;
    return body;
}

std::optional<QString> Inet::OpenUrlText(const QString& url) {
    auto bytes = OpenUrlBytes(url);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}
