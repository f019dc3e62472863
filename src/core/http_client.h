#pragma once
// Streaming HTTP for downloads and the download manager's interface: the body is read as it
// arrives, with request headers (Range) and a POST body, which the page fetch does not need.
// All calls come on the thread that made the client, which must run an event loop.
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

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

// A client on QNetworkAccessManager.
std::unique_ptr<HttpClient> makeHttpClient();
