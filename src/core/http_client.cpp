#include "core/http_client.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include "core/content_decoder.h"
#include "core/logging.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// curl's read buffer, the largest it takes: fewer socket reports and writes to a download's part.
// bench_download, 200 MB clip: 0.7 x curl's own rate with its default 16 KiB, about 1.0 x so.
constexpr long kBufferSize = 512 * 1024;
// A body that decodes far past its coded size is refused before it fills anyone's cap.
constexpr qint64 kBombRatio = 40;
constexpr qint64 kBombFloor = 10 * 1024 * 1024;

std::optional<QString>& proxyOverride() {
    static std::optional<QString> proxy;
    return proxy;
}
} // namespace

// What curl and the client know of one transfer; curl's private pointer leads here.
struct HttpJob {
    HttpClient* client = nullptr;
    HttpSink* sink = nullptr; // nothing once given up
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    QByteArray url;
    HttpHead head; // of the answer being read
    qint64 headBytes = 0;
    std::unique_ptr<ContentDecoder> decoder; // of the final answer's body
    qint64 decoded = 0;
    bool headGiven = false;
    bool running = false; // in curl's multi
    HttpStop stop;        // the sink's, or the client's own
    char curlError[CURL_ERROR_SIZE] = {};

    ~HttpJob() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// curl's callbacks, which see only C types.
struct HttpCurl {
    static size_t header(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<HttpJob*>(user);
        const size_t n = size * count;
        if (!job->sink)
            return 0;
        const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
        if (line.startsWith("HTTP/")) { // a new answer: an interim one, a redirect or the last
            job->head = {};
            job->headBytes = 0;
            job->head.status = line.split(' ').value(1).toInt();
        }
        job->headBytes += qint64(n);
        if (job->headBytes > job->request.maxHead) {
            job->stop = FetchError{FetchError::Kind::HeadTooLarge, job->head.status,
                                   u"over %1 bytes"_s.arg(job->request.maxHead)};
            return 0;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            const QByteArray name = line.first(colon).trimmed().toLower();
            const QByteArray value = line.sliced(colon + 1).trimmed();
            job->head.headers.append({name, value});
        }
        return n;
    }

    static HttpStop giveHead(HttpJob* job) {
        job->headGiven = true;
        curl_off_t length = -1;
        if (curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0 &&
            (!job->request.compressed || job->head.header("content-encoding").isEmpty()))
            job->head.contentLength = length;
        long status = 0;
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
        job->head.status = int(status);
        if (job->request.compressed) {
            // Codings of the transfer were applied after those of the content.
            QByteArray transfer = job->head.header("transfer-encoding").toLower();
            transfer.replace("chunked", "");
            job->decoder = std::make_unique<ContentDecoder>(job->head.header("content-encoding") +
                                                            ',' + transfer);
            if (!job->decoder->refusal().isEmpty())
                return FetchError{FetchError::Kind::Decoding, int(status), job->decoder->refusal()};
        }
        return job->sink->httpHead(job->head);
    }

    // Hands a decoded piece on, unless it shows the body to be a decompression bomb.
    static bool give(HttpJob* job, QByteArrayView piece) {
        job->decoded += piece.size();
        curl_off_t coded = 0;
        curl_easy_getinfo(job->easy, CURLINFO_SIZE_DOWNLOAD_T, &coded);
        if (job->decoded > kBombFloor && job->decoded > kBombRatio * qint64(coded)) {
            job->stop = FetchError{
                FetchError::Kind::Decoding, job->head.status,
                u"decompressing the body would take over %1 times its size"_s.arg(kBombRatio)};
            return false;
        }
        job->stop = job->sink->httpBody(piece);
        return !job->stop;
    }

    static size_t body(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<HttpJob*>(user);
        const size_t n = size * count;
        if (!job->sink)
            return CURL_WRITEFUNC_ERROR;
        if (!job->headGiven)
            job->stop = giveHead(job);
        const QByteArrayView coded(data, qsizetype(n));
        if (!job->stop && n > 0) {
            if (job->decoder && !job->decoder->isIdentity()) {
                if (!job->decoder->write(coded, [job](QByteArrayView p) { return give(job, p); }) &&
                    !job->stop)
                    job->stop = FetchError{FetchError::Kind::Decoding, job->head.status,
                                           u"the body does not decompress"_s};
            } else {
                give(job, coded);
            }
        }
        return job->stop ? CURL_WRITEFUNC_ERROR : n;
    }

    static int socket(CURL*, curl_socket_t s, int what, void* user, void* watch);
    static int timer(CURLM*, long ms, void* user) {
        auto* client = static_cast<HttpClient*>(user);
        // Never a call into curl from here: a zero wait means "from the loop, soon".
        if (ms < 0)
            client->mTimer.stop();
        else
            client->mTimer.start(int(std::min<long>(ms, 24L * 3600 * 1000)));
        return 0;
    }
};

QByteArray HttpHead::header(QByteArrayView name) const {
    for (auto it = headers.crbegin(); it != headers.crend(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    return {};
}

// The notifiers of one socket. Disabled at once when curl lets go of it, as its descriptor may
// be reused before they are deleted.
struct HttpClient::Watch {
    std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> read{nullptr, nullptr};
    std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> write{nullptr, nullptr};
};

namespace {
void retire(QSocketNotifier* n) {
    n->setEnabled(false);
    n->deleteLater(); // it may be the one whose report is being handled
}
} // namespace

int HttpCurl::socket(CURL*, curl_socket_t s, int what, void* user, void* watchPointer) {
    auto* client = static_cast<HttpClient*>(user);
    auto* watch = static_cast<HttpClient::Watch*>(watchPointer);
    if (what == CURL_POLL_REMOVE) {
        delete watch;
        curl_multi_assign(static_cast<CURLM*>(client->mMulti), s, nullptr);
        return 0;
    }
    if (!watch) {
        watch = new HttpClient::Watch;
        curl_multi_assign(static_cast<CURLM*>(client->mMulti), s, watch);
    }
    const auto want = [&](auto& notifier, QSocketNotifier::Type type, bool on, int event) {
        if (on && !notifier) {
            notifier = {new QSocketNotifier(s, type), retire};
            QObject::connect(notifier.get(), &QSocketNotifier::activated, client,
                             [client, s, event] { client->onSocket(s, event); });
        }
        if (notifier)
            notifier->setEnabled(on);
    };
    want(watch->read, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT,
         CURL_CSELECT_IN);
    want(watch->write, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT,
         CURL_CSELECT_OUT);
    return 0;
}

HttpTransfer::HttpTransfer(std::unique_ptr<HttpJob> job) : mJob(std::move(job)) {}

HttpTransfer::~HttpTransfer() {
    if (mJob && mJob->client)
        mJob->client->giveUp(mJob.release());
}

HttpClient& HttpClient::shared() {
    static thread_local QPointer<HttpClient> client;
    static thread_local std::unique_ptr<HttpClient> owned; // a thread without the application
    if (!client) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            client = new HttpClient(app);
        } else {
            owned = std::make_unique<HttpClient>();
            client = owned.get();
        }
    }
    return *client;
}

HttpClient::HttpClient(QObject* parent) : QObject(parent) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl_multi_init();
    mMulti = multi;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpCurl::socket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &HttpCurl::timer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    // A series at --jobs 16 keeps its connections for the next episode.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 32L);
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, [this] { onSocket(CURL_SOCKET_TIMEOUT, 0); });
    mSoon.setSingleShot(true);
    connect(&mSoon, &QTimer::timeout, this, [this] {
        // One at a time from the list: a report may give up the jobs after it, which leave it.
        while (!mFailing.empty()) {
            HttpJob* job = mFailing.front();
            mFailing.erase(mFailing.begin());
            const FetchError error = *job->stop;
            job->client = nullptr;
            job->sink->httpEnd(error);
        }
    });
}

HttpClient::~HttpClient() {
    for (HttpJob* job : mRunning) {
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), job->easy);
        job->client = nullptr;
    }
    for (HttpJob* job : mFailing)
        job->client = nullptr;
    mGivenUp.clear();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

void HttpClient::setProxy(const std::optional<QString>& proxy) {
    proxyOverride() = proxy;
}

void HttpClient::setRateLimit(qint64 bytesPerSecond) {
    mRateLimit = std::max<qint64>(0, bytesPerSecond);
    shareRate();
}

// Each capped transfer takes an equal part of the cap; curl reads it as it goes.
void HttpClient::shareRate() {
    const auto capped = std::count_if(mRunning.begin(), mRunning.end(),
                                      [](const HttpJob* j) { return j->request.rateCapped; });
    for (HttpJob* job : mRunning)
        if (job->request.rateCapped)
            curl_easy_setopt(
                job->easy, CURLOPT_MAX_RECV_SPEED_LARGE,
                curl_off_t(mRateLimit > 0 ? std::max<qint64>(1, mRateLimit / capped) : 0));
}

std::unique_ptr<HttpTransfer> HttpClient::start(const HttpRequest& request, HttpSink* sink) {
    auto job = std::make_unique<HttpJob>();
    job->client = this;
    job->sink = sink;
    job->request = request;
    HttpJob* j = job.get();
    auto transfer = std::make_unique<HttpTransfer>(std::move(job));

    const QUrl url(request.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        reportSoon(j, {FetchError::Kind::BadAddress, 0, {}});
        return transfer;
    }
    j->url = url.toEncoded();
    CURL* easy = j->easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, j->url.constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, j);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, j->curlError);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     scheme == u"https"_s ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    if (request.compressed) {
        // Asked for as curl can (also "gzip, chunked"), undone here, where a stream cut short
        // shows.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_TRANSFER_ENCODING, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    }
    // Under a cap, curl still reads a socket that stays readable up to a hundred buffers at a
    // time before it looks at the rate: with the full buffer a 20 MiB clip came in one go, past
    // --limit-rate 2M (bench_download's speed cap). A thousandth of the cap keeps each go to a
    // tenth of a second's worth. Set once, before the transfer: curl holds its buffer meanwhile.
    const long buffer = request.rateCapped && mRateLimit > 0
                            ? long(std::clamp<qint64>(mRateLimit / 1000, 1024, kBufferSize))
                            : kBufferSize;
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, buffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpCurl::header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, j);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpCurl::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, j);
    if (request.timeoutMs > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    if (request.stallMs > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(request.stallMs / 1000)));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.stallMs));
    }
    if (request.maxBody >= 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBody));
    // The system's certificates; CURL_CA_BUNDLE names others, as for curl's own command.
    if (const QByteArray bundle = qgetenv("CURL_CA_BUNDLE"); !bundle.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, bundle.constData());
    if (const std::optional<QString>& proxy = proxyOverride())
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy->toUtf8().constData());
    for (const auto& [name, value] : request.headers)
        j->headers = curl_slist_append(j->headers, (name + ": " + value).constData());
    if (request.postBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.postBody->constData());
        j->headers = curl_slist_append(j->headers, "Expect:"); // no wait for a 100 first
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, j->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
        reportSoon(j, {FetchError::Kind::Network, 0, u"the transfer could not start"_s});
        return transfer;
    }
    j->running = true;
    mRunning.push_back(j);
    if (request.rateCapped && mRateLimit > 0)
        shareRate();
    return transfer;
}

void HttpClient::reportSoon(HttpJob* job, const FetchError& error) {
    job->stop = error;
    mFailing.push_back(job);
    mSoon.start(0);
}

void HttpClient::giveUp(HttpJob* job) {
    std::unique_ptr<HttpJob> owned(job);
    job->sink = nullptr;
    std::erase(mFailing, job);
    if (!job->running)
        return;
    if (mInCurl > 0) {
        // curl is calling this job's callbacks: it fails them now and goes once curl returns.
        mGivenUp.push_back(std::move(owned));
        return;
    }
    // Removing a transfer that has not ended closes its connection.
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), job->easy);
    job->running = false;
    std::erase(mRunning, job);
    if (job->request.rateCapped)
        shareRate();
}

void HttpClient::onSocket(long long socket, int events) {
    int running = 0;
    ++mInCurl;
    curl_multi_socket_action(static_cast<CURLM*>(mMulti), curl_socket_t(socket), events, &running);
    --mInCurl;
    drain();
}

void HttpClient::drain() {
    if (mInCurl > 0)
        return;
    for (std::unique_ptr<HttpJob>& job : mGivenUp) {
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), job->easy);
        std::erase(mRunning, job.get());
    }
    if (!mGivenUp.empty()) {
        mGivenUp.clear();
        shareRate();
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(mMulti), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpJob* job = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
        if (job)
            finish(job, message->data.result);
    }
}

namespace {
FetchError::Kind kindOf(CURLcode code, const char* text, long connectCode, long redirects,
                        bool inHead) {
    using K = FetchError::Kind;
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return K::BadAddress;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return redirects > 0 ? K::Redirects : K::BadAddress;
    case CURLE_TOO_MANY_REDIRECTS:
        return K::Redirects;
    case CURLE_COULDNT_RESOLVE_HOST:
        return K::Resolve;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return K::Proxy;
    case CURLE_COULDNT_CONNECT:
        return K::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return K::Tls;
    case CURLE_OPERATION_TIMEDOUT:
        if (std::strstr(text, "too slow"))
            return K::Stall;
        if (std::strstr(text, "onnect") && !std::strstr(text, "received"))
            return K::Connect;
        return K::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return K::TooLarge;
    case CURLE_BAD_CONTENT_ENCODING:
        return K::Decoding;
    case CURLE_OUT_OF_MEMORY:
        // curl refuses a head line past its own cap this way.
        return inHead ? K::HeadTooLarge : K::Network;
    default:
        if (connectCode >= 300)
            return K::Proxy;
        return K::Network;
    }
}
} // namespace

void HttpClient::finish(HttpJob* job, int code) {
    const auto result = CURLcode(code);
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), job->easy);
    job->running = false;
    std::erase(mRunning, job);
    if (job->request.rateCapped)
        shareRate();
    HttpSink* sink = job->sink;
    if (!sink)
        return;
    std::optional<FetchError> error = job->stop;
    if (result == CURLE_OK && !job->headGiven) // an answer with no body
        error = HttpCurl::giveHead(job);
    if (!error && result == CURLE_OK && job->decoder && !job->decoder->ended())
        error = FetchError{FetchError::Kind::Network, job->head.status,
                           u"the compressed body ends before its stream does"_s};
    if (!error && result != CURLE_OK) {
        long status = 0;
        long connectCode = 0;
        long redirects = 0;
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(job->easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        curl_easy_getinfo(job->easy, CURLINFO_REDIRECT_COUNT, &redirects);
        const char* text = job->curlError[0] ? job->curlError : curl_easy_strerror(result);
        error = FetchError{kindOf(result, text, connectCode, redirects, !job->headGiven),
                           int(status), QString::fromUtf8(text)};
    }
    job->client = nullptr;
    sink->httpEnd(error); // may delete the transfer, and this job with it
}
