#pragma once
// The one HTTP client of Tamsel, on libcurl's multi interface: the page, the play query,
// downloads and the aria2 call all go through it, and share its connection cache (kept-alive
// connections and TLS sessions), its proxy route and its speed cap.
//
// It runs on the event loop of the thread that uses it (socket notifiers and one timer feeding
// curl_multi_socket_action), not on a network thread of its own: every report comes on the
// caller's thread with no queue or lock between, and giving up a transfer removes it from curl
// there and then, which closes its connection; nothing of it is reported any more. The loop
// never waits on the network: sockets are non-blocking and names are resolved on curl's own
// resolver thread. A body goes to its sink from curl's buffer, decoded in pieces
// (core/content_decoder.h), so a download holds no more of it in memory than that, and a
// body that decodes far past its size is stopped.
//
//   struct Page : HttpSink { … };            // httpHead, httpBody, httpEnd
//   std::unique_ptr<HttpTransfer> t = HttpClient::shared().start(request, &page);
//   t.reset();                               // gives it up: no further report
//
// A transfer reports httpHead once (the final answer's, after redirects), httpBody for each
// piece of the decoded body, then httpEnd once, unless it is given up first. Neither comes
// from within start(). httpHead and httpBody run inside curl: they must not give up or delete
// their own transfer; they stop it by returning the failure to end with, which httpEnd then
// reports. httpEnd runs outside curl and may delete the transfer or start others.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/fetch_error.h"

struct HttpRequest {
    QString url;
    QList<std::pair<QByteArray, QByteArray>> headers = {}; // sent besides the client's own
    std::optional<QByteArray> postBody = {};               // a POST of this body, not a GET
    int timeoutMs = 0;          // for the whole transfer, redirects included; 0: none
    int stallMs = 0;            // fails with Stall when no byte comes for this long; 0: never
    qint64 maxHead = 64 * 1024; // bytes of one answer's status line and headers
    qint64 maxBody = -1;        // an announced length over this fails at once; -1: none
    int maxRedirects = 10;      // only to http or https, never from https down to http
    bool rateCapped = false;    // shares the client's speed cap
    bool compressed = true;     // asks for gzip, deflate, br or zstd; a file comes as it is
};

// The final answer's status line and headers.
struct HttpHead {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case, in order
    std::optional<qint64> contentLength;              // as announced, after no decoding
    QByteArray header(QByteArrayView name) const;     // the last of that name, "" when none
};

// A stop: the failure a transfer is to end with.
using HttpStop = std::optional<FetchError>;

class HttpSink {
public:
    virtual ~HttpSink() = default;
    virtual HttpStop httpHead(const HttpHead& head) = 0;
    virtual HttpStop httpBody(QByteArrayView data) = 0;
    // Once; nothing when the whole answer came.
    virtual void httpEnd(const std::optional<FetchError>& error) = 0;
};

class HttpClient;
struct HttpJob;

// One transfer in flight. Destroying it gives it up.
class HttpTransfer {
public:
    explicit HttpTransfer(std::unique_ptr<HttpJob> job);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

private:
    std::unique_ptr<HttpJob> mJob;
};

class HttpClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)
public:
    // The client of the calling thread, made on first use; the main thread's lives as long as
    // the application object.
    static HttpClient& shared();

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override; // gives up every transfer still running, with no report

    // sink must outlive the transfer.
    std::unique_ptr<HttpTransfer> start(const HttpRequest& request, HttpSink* sink);

    // The proxy every later transfer takes: nothing, the environment's (http_proxy,
    // https_proxy, all_proxy, no_proxy, also socks5h://); "" none at all; else this one.
    static void setProxy(const std::optional<QString>& proxy);
    // A cap in bytes per second shared by all rate-capped transfers together; 0: none.
    void setRateLimit(qint64 bytesPerSecond);
    qint64 rateLimit() const { return mRateLimit; }

private:
    friend class HttpTransfer;
    friend struct HttpCurl;
    struct Watch;

    void giveUp(HttpJob* job);
    void onSocket(long long socket, int events);
    void drain();
    void finish(HttpJob* job, int code);
    void reportSoon(HttpJob* job, const FetchError& error);
    void shareRate();

    void* mMulti = nullptr; // CURLM
    QTimer mTimer;          // curl's own timeouts
    QTimer mSoon;           // reports that must not come from within start()
    std::vector<HttpJob*> mRunning;
    std::vector<HttpJob*> mFailing;                 // bad requests, reported from the loop
    std::vector<std::unique_ptr<HttpJob>> mGivenUp; // inside curl: removed once it returns
    int mInCurl = 0;
    qint64 mRateLimit = 0;
};
