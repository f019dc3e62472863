/*
 * Sends aria2.addUri calls as JSON-RPC over HTTP POST and reports each outcome through one
 * finished signal carrying either a gid or an error text. The endpoint is checked once in the
 * constructor, and a user name of "token" supplies the secret placed ahead of the call's
 * parameters. addUri starts one transfer, httpBody collects the answer up to a cap, httpEnd parses
 * it, and end turns the error kind into the message. A new addUri drops any answer and transfer
 * still under way.
 */
#include "core/aria2_rpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qsizetype kMaxAnswer = 1024 * 1024;
} // namespace

Aria2Rpc::Aria2Rpc(const QString& endpoint, int timeoutMs, QObject* parent)
    : QObject(parent), mEndpoint(parseEndpoint(endpoint, &mWhy)), mTimeoutMs(timeoutMs) {
    const QUrl typed(endpoint, QUrl::StrictMode);
    // The token is read from the address as typed, before parseEndpoint strips the user info: user
    // name token with password P gives P.
    if (mEndpoint && typed.userName() == u"token"_s)
        mToken = typed.password();
}

Aria2Rpc::~Aria2Rpc() = default;

std::optional<QUrl> Aria2Rpc::parseEndpoint(const QString& endpoint, QString* why) {
    QUrl url(endpoint.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // QUrl takes "http:host:6800" as a path and a port past 65535 as no port at all.
    const bool ok = url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) &&
                    !url.host().isEmpty() && endpoint.contains(u"//"_s);
    if (!ok) {
        if (why)
            *why = u"the aria2 address is not of the form http://host:port/jsonrpc"_s;
        return std::nullopt;
    }
    // User info is removed so the secret travels only in the body and never appears in the URL
    // sent or shown.
    url.setUserInfo({});
    return url;
}

QByteArray Aria2Rpc::addUriRequest(const QString& url, const QString& dir, const QString& out,
                                   const QString& token, const QString& id) {
    QJsonObject options;
    if (!dir.isEmpty())
        options.insert(u"dir"_s, dir);
    if (!out.isEmpty())
        options.insert(u"out"_s, out);
    QJsonArray params;
    // The token, when present, goes first, ahead of the URI list and the options.
    if (!token.isEmpty())
        params.append(u"token:"_s + token);
    // The address goes in as a one-element array of URIs.
    params.append(QJsonArray{url});
    params.append(options);
    const QJsonObject call{{u"jsonrpc"_s, u"2.0"_s},
                           {u"id"_s, id},
                           {u"method"_s, u"aria2.addUri"_s},
                           {u"params"_s, params}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

void Aria2Rpc::addUri(const QString& url, const QString& dir, const QString& out) {
    mAnswer.clear();
    mTransfer.reset();
    if (!mEndpoint) {
        // Deferred so that finished never comes from inside addUri, as with a real transfer.
        QTimer::singleShot(0, this, [this] {
            end({}, FetchError{FetchError::Kind::BadAddress, 0, mWhy});
        });
        return;
    }
    HttpRequest request{mEndpoint->toString(QUrl::FullyEncoded)};
    request.maxRedirects = 0;
    request.timeoutMs = mTimeoutMs;
    request.headers = {{"Content-Type", "application/json"}};
    // Each call gets a new id: tamsel-1, tamsel-2 and so on.
    request.postBody = addUriRequest(url, dir, out, mToken, u"tamsel-%1"_s.arg(++mCalls));
    mTransfer = HttpClient::shared().start(request, this);
}

// aria2 answers a refused call with a status of its own and the reason in the body, so the
// body is read whatever the status; an answer without end stops at the cap.
HttpStop Aria2Rpc::httpBody(QByteArrayView data) {
    // For example, with 1048000 bytes held, a 1000-byte chunk would pass 1048576, so it stops the
    // transfer.
    if (mAnswer.size() + data.size() > kMaxAnswer)
        return FetchError{FetchError::Kind::TooLarge, 0, u"over %1 bytes"_s.arg(kMaxAnswer)};
    mAnswer.append(data);
    return std::nullopt;
}

void Aria2Rpc::httpEnd(const std::optional<FetchError>& error) {
    mTransfer.reset();
    if (error) {
        end({}, error);
        return;
    }
    // An answer that is not a JSON object parses to an empty object and ends in "no aria2 answer".
    const QJsonObject answer = QJsonDocument::fromJson(mAnswer).object();
    if (const QJsonObject refusal = answer.value(u"error"_s).toObject(); !refusal.isEmpty()) {
        const QString message = refusal.value(u"message"_s).toString();
        // Only the message text "Unauthorized" marks a bad token; any other refusal is Refused.
        end({}, FetchError{message == u"Unauthorized"_s ? FetchError::Kind::Unauthorized
                                                        : FetchError::Kind::Refused,
                           0, message});
    } else if (const QString gid = answer.value(u"result"_s).toString(); !gid.isEmpty()) {
        end(gid, std::nullopt);
    } else {
        end({}, FetchError{FetchError::Kind::Refused, 0, u"no aria2 answer"_s});
    }
}

void Aria2Rpc::end(const QString& gid, const std::optional<FetchError>& error) {
    // On success mFailure goes back to a default FetchError.
    mFailure = error.value_or(FetchError{});
    QString text;
    if (error) {
        const QString where = mEndpoint ? mEndpoint->toDisplayString() : QString();
        switch (error->kind) {
        case FetchError::Kind::Refused:
        case FetchError::Kind::Unauthorized:
            text = u"aria2 refused the download: %1"_s.arg(error->detail);
            break;
        case FetchError::Kind::BadAddress:
            text = error->detail;
            break;
        default:
            // Network, timeout and size errors name the endpoint, which no longer carries its user
            // info.
            text = u"cannot reach aria2 at %1: %2"_s.arg(where, error->describe());
            break;
        }
    }
    emit finished(gid, text);
}
