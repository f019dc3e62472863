#include "core/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace {

class QtHttpRequest final : public HttpRequest {
public:
    QtHttpRequest(QNetworkReply* reply, qint64 readBuffer, HttpEvents* events) : mReply(reply) {
        // Without a read buffer limit the network thread would pull a huge body into memory
        // faster than the reader can refuse it.
        reply->setReadBufferSize(readBuffer);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &mReceiver,
                         [events] { events->httpHeaders(); });
        QObject::connect(reply, &QNetworkReply::readyRead, &mReceiver,
                         [events] { events->httpData(); });
        QObject::connect(reply, &QNetworkReply::errorOccurred, &mReceiver,
                         [events, reply](QNetworkReply::NetworkError code) {
                             events->httpFailed(code == QNetworkReply::TooManyRedirectsError ||
                                                    code == QNetworkReply::InsecureRedirectError,
                                                reply->errorString());
                         });
        QObject::connect(reply, &QNetworkReply::finished, &mReceiver,
                         [events] { events->httpDone(); });
    }

    ~QtHttpRequest() override {
        if (!mReply)
            return; // its client went first, and took it along
        // Ending the request closes the connection, so the server sees the fetch given up. A
        // reply that has reported an error already is ended by its deletion: an abort would
        // report again.
        QObject::disconnect(mReply, nullptr, &mReceiver, nullptr);
        if (mReply->error() == QNetworkReply::NoError)
            mReply->abort();
        mReply->deleteLater();
    }

    int status() const override {
        return mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    std::optional<qint64> contentLength() const override {
        const QVariant length =
            mReply ? mReply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return length.isValid() ? std::optional(length.toLongLong()) : std::nullopt;
    }
    QByteArray header(const QByteArray& name) const override {
        return mReply ? mReply->rawHeader(name) : QByteArray();
    }
    bool failed() const override { return !mReply || mReply->error() != QNetworkReply::NoError; }
    qint64 bytesAvailable() const override { return mReply ? mReply->bytesAvailable() : 0; }
    qint64 read(char* to, qint64 most) override { return mReply ? mReply->read(to, most) : -1; }

private:
    QPointer<QNetworkReply> mReply;
    QObject mReceiver; // the reply's reports end with it
};

class QtHttpClient final : public HttpClient {
public:
    std::unique_ptr<HttpRequest> get(const QUrl& url, const HttpOptions& options,
                                     HttpEvents* events) override {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(options.maxRedirects);
        request.setTransferTimeout(0); // the caller's own limit covers the whole transfer
        for (const auto& [name, value] : options.headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply =
            options.postBody ? mManager.post(request, *options.postBody) : mManager.get(request);
        return std::make_unique<QtHttpRequest>(reply, options.readBuffer, events);
    }

private:
    QNetworkAccessManager mManager;
};

} // namespace

std::unique_ptr<HttpClient> makeHttpClient() {
    return std::make_unique<QtHttpClient>();
}
