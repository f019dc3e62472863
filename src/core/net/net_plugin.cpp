// The network plugin's root object and what it makes: requests over QNetworkAccessManager and a
// script engine on QJSEngine.
#include "core/net_plugin.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace {

// Wraps one QNetworkReply: its four signals are passed on to HttpEvents, and the accessors read
// from it. Signals are connected to mReceiver rather than to this object, so destroying the
// wrapper drops them. While the reply is gone, every accessor returns a neutral value instead.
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
        // Only too many redirects and a redirect to a less safe scheme count as redirect failures;
        // any other error, a server status included, is passed on with redirects false.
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
        // A reply that has not failed is aborted first. Otherwise its deletion alone would not
        // close the connection at once.
        if (mReply->error() == QNetworkReply::NoError)
            mReply->abort();
        mReply->deleteLater();
    }

    // Returns 0 both when the reply is gone and before any status arrives, since an absent
    // attribute converts to 0.
    int status() const override {
        return mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    std::optional<qint64> contentLength() const override {
        const QVariant length =
            mReply ? mReply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // A missing Content-Length header gives an invalid QVariant, reported as nothing rather
        // than as 0.
        return length.isValid() ? std::optional(length.toLongLong()) : std::nullopt;
    }
    QByteArray header(const QByteArray& name) const override {
        return mReply ? mReply->rawHeader(name) : QByteArray();
    }
    // A reply that is gone counts as failed, so a caller never takes a vanished request for a
    // success.
    bool failed() const override { return !mReply || mReply->error() != QNetworkReply::NoError; }
    qint64 bytesAvailable() const override { return mReply ? mReply->bytesAvailable() : 0; }
    // Returns -1, the QIODevice error value, once the reply is gone.
    qint64 read(char* to, qint64 most) override { return mReply ? mReply->read(to, most) : -1; }

private:
    QPointer<QNetworkReply> mReply;
    QObject mReceiver; // the reply's reports end with it
};

// One QNetworkAccessManager per client, so every request made by this client shares its connection
// pool.
class QtHttpClient final : public HttpClient {
public:
    std::unique_ptr<HttpRequest> get(const QUrl& url, const HttpOptions& options,
                                     HttpEvents* events) override {
        QNetworkRequest request(url);
        // With this policy, a redirect from https down to http is not followed. It ends with
        // InsecureRedirectError, which the constructor above reports as a redirect failure.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(options.maxRedirects);
        request.setTransferTimeout(0); // the caller's own limit covers the whole transfer
        for (const auto& [name, value] : options.headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply =
            options.postBody ? mManager.post(request, *options.postBody) : mManager.get(request);
        // The reply stays owned by the manager; the returned request ends and deletes it when
        // destroyed.
        return std::make_unique<QtHttpRequest>(reply, options.readBuffer, events);
    }

private:
    QNetworkAccessManager mManager;
};

// Snapshots the global object at construction, so that reset can bring every global back to that
// state.
class QtScriptEngine final : public ScriptEngine {
public:
    QtScriptEngine() {
        for (QJSValueIterator it(mEngine.globalObject()); it.hasNext();) {
            it.next();
            mPristineGlobals.insert(it.name(), it.value());
        }
    }

    void reset() override {
        QJSValue global = mEngine.globalObject();
        QStringList added;
        // Names are gathered in a first pass and deleted in a second, so the iterator never walks
        // an object being changed.
        for (QJSValueIterator it(global); it.hasNext();) {
            it.next();
            if (!mPristineGlobals.contains(it.name()))
                added << it.name();
        }
        // Declared globals cannot be deleted; they are left undefined instead.
        for (const QString& name : added)
            if (!global.deleteProperty(name))
                global.setProperty(name, QJSValue(QJSValue::UndefinedValue));
        // Only globals whose value is no longer strictly equal are written back. For example, a
        // script that replaced a built-in function gets the original object again.
        for (auto it = mPristineGlobals.cbegin(); it != mPristineGlobals.cend(); ++it)
            if (!global.property(it.key()).strictlyEquals(it.value()))
                global.setProperty(it.key(), it.value());
    }

    bool evaluate(const QString& code) override { return !mEngine.evaluate(code).isError(); }

    // A missing or non-callable global gives nothing. A function that throws gives an error value,
    // which also becomes nothing.
    std::optional<ScriptValue> call(const QString& name, const QVariantList& args) override {
        QJSValue function = mEngine.globalObject().property(name);
        if (!function.isCallable())
            return std::nullopt;
        QJSValueList jsArgs;
        for (const QVariant& a : args)
            jsArgs << mEngine.toScriptValue(a);
        const QJSValue result = function.call(jsArgs);
        if (result.isError())
            return std::nullopt;
        // A result of 3.7 gives isNumber true, toInt 3 and text "3.7".
        return ScriptValue(result.isNumber(), result.toInt(), result.toString());
    }

private:
    QJSEngine mEngine;
    QHash<QString, QJSValue> mPristineGlobals;
};

} // namespace

// The plugin's root object. Each create call makes a new, independent client or engine and hands
// its ownership to the caller.
class QtNetPlugin final : public QObject, public NetPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAMSEL_NET_PLUGIN_IID)
    Q_INTERFACES(NetPlugin)
    Q_DISABLE_COPY_MOVE(QtNetPlugin)

public:
    QtNetPlugin() = default;

    std::unique_ptr<HttpClient> createClient() override { return std::make_unique<QtHttpClient>(); }
    std::unique_ptr<ScriptEngine> createScriptEngine() override {
        return std::make_unique<QtScriptEngine>();
    }
};

#include "net_plugin.moc"
