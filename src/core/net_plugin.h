#pragma once
// The seam between the core and the network and script libraries, which a plugin brings in at
// first use: a program that only starts, shows its window or answers --help never maps them.
// All calls come on the thread that made the object, which must run an event loop.
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>

class QUrl;

// What a request in flight reports to whoever made it.
class HttpEvents {
public:
    virtual ~HttpEvents() = default;
    // The headers are in (again after each redirect).
    virtual void httpHeaders() = 0;
    // More of the body can be read.
    virtual void httpData() = 0;
    // The request failed; a failure that is not the server's status may still end without
    // httpDone(). redirects: too many redirects, or one to a less safe scheme.
    virtual void httpFailed(bool redirects, const QString& text) = 0;
    virtual void httpDone() = 0;
};

struct HttpOptions {
    int maxRedirects = 10; // only redirects that are no less safe are followed
    qint64 readBuffer = 0; // what the network layer may hold ahead of the reader; 0: all
    QList<std::pair<QByteArray, QByteArray>> headers = {}; // sent besides the client's own
    std::optional<QByteArray> postBody = {};               // a POST of this body, not a GET
};

// One GET, started when it is made. Destroying it ends it: a request still running is aborted,
// which closes its connection, and it reports nothing any more.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual int status() const = 0; // the HTTP status, 0 before the headers
    // The announced Content-Length, nothing when there is none.
    virtual std::optional<qint64> contentLength() const = 0;
    virtual QByteArray header(const QByteArray& name) const = 0;
    virtual bool failed() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 read(char* to, qint64 most) = 0;
};

// One connection pool and the thread behind it. Destroying it ends its requests at once, so it
// must not be destroyed from inside one of its requests' reports.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // events must outlive the request. Despite its name, a POST when options carry a body.
    virtual std::unique_ptr<HttpRequest> get(const QUrl& url, const HttpOptions& options,
                                             HttpEvents* events) = 0;
};

// What a script gave back, read the way the script language reads it.
class ScriptValue {
public:
    ScriptValue(bool number, qint32 int32, QString text)
        : mNumber(number), mInt32(int32), mText(std::move(text)) {}
    bool isNumber() const { return mNumber; }
    qint32 toInt() const { return mInt32; } // the language's own conversion to a 32-bit integer
    QString toString() const { return mText; }

private:
    bool mNumber;
    qint32 mInt32;
    QString mText;
};

// A JavaScript engine whose globals can be put back as they were when it was made.
class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;
    // Drops every global the code evaluated since made (or, when declared and so not deletable,
    // leaves it undefined), and gives every global it replaced its original value.
    virtual void reset() = 0;
    // False on a script error.
    virtual bool evaluate(const QString& code) = 0;
    // Calls the global function `name`; nothing when it is missing or throws.
    virtual std::optional<ScriptValue> call(const QString& name, const QVariantList& args) = 0;
};

// The plugin's root object.
class NetPlugin {
public:
    virtual ~NetPlugin() = default;
    virtual std::unique_ptr<HttpClient> createClient() = 0;
    virtual std::unique_ptr<ScriptEngine> createScriptEngine() = 0;
};

#define TAMSEL_NET_PLUGIN_IID "org.tamsel.NetPlugin/2"
Q_DECLARE_INTERFACE(NetPlugin, TAMSEL_NET_PLUGIN_IID)

// The plugin, loaded now if it is not yet; null when no copy of it can be loaded, and then
// every fetch fails and no script runs.
NetPlugin* netPlugin();
// Starts loading the plugin in the background, so that the first fetch finds it ready.
void preloadNetPlugin();
