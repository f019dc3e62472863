#include "core/aria2_rpc.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qsizetype kMaxAnswer = 1024 * 1024;
} // namespace

Aria2Rpc::Aria2Rpc(HttpClient* client, const QString& endpoint, int timeoutMs, QObject* parent)
    : QObject(parent), mClient(client), mEndpoint(endpoint), mTimeoutMs(timeoutMs) {
    if (mEndpoint.userName() == u"token"_s)
        mToken = mEndpoint.password();
    mEndpoint.setUserInfo({});
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this,
            [this] { end({}, u"no answer within %1 s"_s.arg(mTimeoutMs / 1000.0)); });
}

Aria2Rpc::~Aria2Rpc() = default;

QByteArray Aria2Rpc::addUriRequest(const QString& url, const QString& dir, const QString& out,
                                   const QString& token, const QString& id) {
    QJsonObject options;
    if (!dir.isEmpty())
        options.insert(u"dir"_s, dir);
    if (!out.isEmpty())
        options.insert(u"out"_s, out);
    QJsonArray params;
    if (!token.isEmpty())
        params.append(u"token:"_s + token);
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
    const QString scheme = mEndpoint.scheme();
    if (!mEndpoint.isValid() || mEndpoint.host().isEmpty() ||
        (scheme != u"http"_s && scheme != u"https"_s)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                end({}, u"%1 is no aria2 JSON-RPC address (http://host:port/jsonrpc)"_s.arg(
                            mEndpoint.toString()));
            },
            Qt::QueuedConnection);
        return;
    }
    if (!mClient) {
        QMetaObject::invokeMethod(
            this, [this] { end({}, u"the network plugin is missing"_s); }, Qt::QueuedConnection);
        return;
    }
    HttpOptions options;
    options.maxRedirects = 0;
    options.headers = {{"Content-Type", "application/json"}};
    options.postBody = addUriRequest(url, dir, out, mToken, u"tamsel-%1"_s.arg(++mCalls));
    mRequest = mClient->get(mEndpoint, options, this);
    mLimit.start(mTimeoutMs);
}

void Aria2Rpc::httpData() {
    while (mRequest && mRequest->bytesAvailable() > 0 && mAnswer.size() <= kMaxAnswer) {
        const qsizetype had = mAnswer.size();
        mAnswer.resize(had + mRequest->bytesAvailable());
        const qint64 got = mRequest->read(mAnswer.data() + had, mAnswer.size() - had);
        mAnswer.truncate(had + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
    }
}

void Aria2Rpc::httpFailed(bool, const QString& text) {
    // aria2 answers a refused call with a status of its own and the reason in the body.
    if (mRequest && mRequest->status() >= 400) {
        httpData();
        const QJsonObject error =
            QJsonDocument::fromJson(mAnswer).object().value(u"error"_s).toObject();
        if (!error.isEmpty()) {
            end({}, u"aria2 refused the download: %1"_s.arg(error.value(u"message"_s).toString()));
            return;
        }
    }
    end({}, u"cannot reach aria2 at %1: %2"_s.arg(mEndpoint.toString(), text));
}

void Aria2Rpc::httpDone() {
    if (!mRequest || mRequest->failed())
        return;
    httpData();
    const QJsonObject answer = QJsonDocument::fromJson(mAnswer).object();
    if (const QJsonObject error = answer.value(u"error"_s).toObject(); !error.isEmpty())
        end({}, u"aria2 refused the download: %1"_s.arg(error.value(u"message"_s).toString()));
    else if (const QString gid = answer.value(u"result"_s).toString(); !gid.isEmpty())
        end(gid, {});
    else
        end({}, u"%1 gave no aria2 answer"_s.arg(mEndpoint.toString()));
}

void Aria2Rpc::end(const QString& gid, const QString& error) {
    mLimit.stop();
    mRequest.reset();
    emit finished(gid, error);
}
