#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that imitates the video site: pages, play API, search and
// movie channel all at one authority. It serves on its own thread, so a blocked caller never
// stalls it. The same site can be had over TLS (startTls) and on [::1] (startIpv6) beside it.
//
// Connections are kept alive as HTTP/1.1 keeps them: after a whole answer whose end the client
// can see (Content-Length or chunked), the next request on the connection is read and answered
// (pipelined ones in turn). The site closes after an answer that needs the close to end (endless,
// raw, reset, stall, short, drip, no length), after a request that says "Connection: close" (or is
// HTTP/1.0, HEAD, or has a chunked body), and only then sends "Connection: close" itself. A
// client closing an idle connection is not abandonment.
//
// Video pages, GET /ptv/vplay/<id>.html (UTF-8; <title> is the film title followed by
// "_乐视网视频"; the episode records sit between "<!-- 剧集列表 start -->" and
// "<!-- 剧集列表 end -->" as {"title":…,"url":"http://<authority>/ptv/vplay/<vid>.html",
// "vid":…,"duration":…}, separated by commas).
//
// clang-format off
// | id         | page                                                          | play API        |
// |------------|---------------------------------------------------------------|-----------------|
// | 1001       | "示例电影第1集"; one record: this page                         | all five        |
// | 1002       | plain page                                                    | 350, 1000, 720p |
// | 1003       | plain page                                                    | no 350 at all   |
// | 1004       | never answers: connection held open, nothing sent             | like 1001       |
// | 1041..1043 | never answer, like 1004                                       | like 1001       |
// | 1005       | <title>短片</title> (shorter than the suffix), else like 1001 | like 1001       |
// | 2001..2003 | "示例剧集第k集"; each the same records 2001, 2002, 2003         | like 1001       |
// | 3000, 3001 | 2,000 (about 1 MB) or 20,000 records, each with a synopsis:   | like 1001       |
// |            | the page itself, then <id>*100000+k for k = 2..n              |                 |
// | 4001       | invalid UTF-8 bytes before and after the episode section      | like 1001       |
// | 4002       | NUL inside the title; records 4002 and 1001 joined by ",\0"   | like 1001       |
// | 4014       | records 4014 and 1001 joined by ",\0" (a NUL inside the list)   | like 1001       |
// | 4003       | no <title> element and no episode markers (records remain)    | like 1001       |
// | 4004       | end marker before start marker; "</title>" before <title>     | like 1001       |
// | 4005       | 80 MiB: the page, then filler, generated while sending        | like 1001       |
// | 4006       | Content-Length of the whole page, half sent, then a reset     | like 1001       |
// | 4007       | headers (Content-Length 1 MiB), then one byte per second      | like 1001       |
// | 4008       | HTTP 500 with a full valid page                               | like 1001       |
// | 4009       | 302 to itself                                                 | like 1001       |
// | 4010       | 302 to /ptv/vplay/1001.html                                   | like 1001       |
// | 4015       | holds a play answer of its own: 350, 1000, 720p              | HTTP 500 with a |
// |            |                                                               | body like 1001's|
// | 4016       | plain page                                                    | gzip, no length,|
// |            |                                                               | closed: the gzip|
// |            |                                                               | stream stops    |
// |            |                                                               | just after the  |
// |            |                                                               | "1000" entry    |
// | 6001..6004 | the title is markup: red <font>, a local <img>, <table><tr><td>| like 1001       |
// |            | nested 24 deep, nested 3,000 deep; one record: this page      |                 |
// | 6011, 6012 | plain page                                                    | 350 address of  |
// |            |                                                               | 40,000 / 200,000|
// |            |                                                               | characters      |
// | other      | "示例视频<id>"; one record: this page                          | like 1001       |
// clang-format on
//
// 5001..5004: pages like "other"; the play API puts a hostile text where the 350 address goes:
// a file: address, a javascript: address, one starting with "--", one full of shell syntax.
//
// Series for the whole-series export and its benchmark (play API like 1001):
// | 7001..7003 | "缺集剧集第k集"; each the same records 7001, 7002, 7003; 7002's page answers  |
// |            | HTTP 500 with a short plain-text body                                       |
// | 7201..7400 | "基准剧集第k集" (k = 1..200); each the same 200 records 7201..7400           |
// | 7501..7520 | "下载剧集第k集" (k = 1..20); each the same 20 records 7501..7520             |
//
// Play API, GET /mms/out/video/play?id=<vid>&…&tkey=<key>&…: a tkey that is not siteKey(t) for
// some t within ±120 s of siteTimeValue(now) gets {"statuscode":"1002","message":"tkey error"}.
// Otherwise {"statuscode":"1001","dispatch":{"350":["<A>","350"],"1000":["<A>","16"],
// "1300":["<A>","17"],"720p":["<A>","18"],"1080p":["<A>","35"]},"playstatus":{"350":0,
// "1000":0,"1300":0}} less what the table leaves out, with each address <A> written
// http:\/\/<authority>\/clip\/<vid>_<quality>.mp4?a=1&tss=ios&cvid=12345678901&x=2.
//
// Clips, GET /clip/<name> (query ignored, Range honoured with 206): the first file of the clip
// directory among <name>, <vid>.mp4, <vid>.flv, default.mp4, default.flv, where <vid> is <name>
// up to its first "_" or "."; otherwise 404 (also for names with a slash or a leading dot).
// Every clip answer carries an ETag (from the file's size and modification time) and a
// Last-Modified; an If-Range that matches neither gets the whole file (200). Faults by query:
//   cut=N     an answer that reaches past byte N of the file stops there with a reset
//   stall=N   the same, but the connection stays open and silent
//   short=N   every answer ends at byte N with an orderly close, its Content-Length unkept
//   norange=1 Range is ignored: always 200 with the whole file
//   status=N  an answer of status N with a short plain body
// A file changed between two requests shows as new validators. redirect=<percent-encoded URL>
// answers 302 to that URL instead, whatever the folder holds.
//
// Search GET /s?wd=<UTF-8, percent-encoded>… and movie channel GET /: link pages with a 60 px
// heading (the decoded search text, or "电影频道"), then full-width blocks of 80 px, link i
// (from 0) covering y = 60 + 80i … 140 + 80i CSS pixels:
//   search:  s1001 → 1001, s2001 → 2001 (target=_blank), sabout → /about.html,
//            sgo → /go?to=http://<authority>/ptv/vplay/1002.html, scase → /PTV/vplay/1001.html
//   channel: c1001 → 1001, c2001 → 2001 (target=_blank), c1002 → 1002, c3000 → 3000,
//            cabout → /about.html
// GET /popups.html and /popups-click.html: link pages whose script opens forty windows of
// /popups-click.html?popup=<i>, as the page loads or on a click on link block 0.
// GET /big?bytes=N streams N filler bytes. Servers that break HTTP, GET /bad/<kind>: endless-head
// (header lines without end), endless-status (a status line without end), endless-chunk (a
// chunk-size line whose extension never ends), cookies (8 MiB of Set-Cookie lines, then a small
// body), gzip-bomb (8 MiB of gzip members, each 16 MiB of zeros inflated), broken-gzip (8 MiB
// of gzip body that is not gzip).
//
// Protocol cases, GET /proto/<kind>: the body, once decoded, is exactly page 1001 unless said.
//   early-hints      "103 Early Hints" with a Link header, then the 200
//   bare-lf          status line and header lines end in LF alone
//   chunk-ext        chunked, each size line with ";name=value", trailers X-Page-Bytes and
//                    X-Trailer-Note (announced in a Trailer header)
//   gzip-chunked     Transfer-Encoding: gzip, chunked
//   gzip-gzip        Content-Encoding: gzip, gzip (compressed twice)
//   deflate          Content-Encoding: deflate, zlib-wrapped
//   deflate-raw      Content-Encoding: deflate, raw deflate without the zlib head
//   br, zstd         Content-Encoding: br / zstd
//   cut-gzip-close   gzip, no Content-Length, "Connection: close", the first half of the gzip
//                    stream, then an orderly close
//   cut-gzip-chunked gzip, the first half of the gzip stream in proper chunks, then the last
//                    chunk
//   redirect-relative         302, Location: ../ptv/vplay/1001.html
//   redirect-scheme-relative  302, Location: //<authority>/ptv/vplay/1001.html, the authority
//                             being the listener's the request came in on
//   redirect-none             302 without Location, a short plain-text body
//   redirect?to=<percent-encoded URL>  302 to that URL
// and answers a strict client must refuse (raw bytes, then the close):
//   bad-status-negative  "HTTP/1.1 -200 OK"      bad-status-nul  a NUL inside the status line
//   bad-chunk-0x         chunk sizes as "0x80"   two-lengths     Content-Length N, then N + 10,
//                                                                then N bytes
// Everything else is 404. Every answer that does not need the close carries Content-Length or
// chunked framing.
//
// HTTPS: startTls() makes its certificates with the openssl command in a folder of its own (P-256
// keys, valid two days; the leaf names IP 127.0.0.1 and DNS localhost in subjectAltName). The
// listener sends only the leaf; curl refuses the self-signed one (exit 60) and takes the CA-signed
// one with --cacert or CURL_CA_BUNDLE set to caCertificatePath().
#include <memory>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QThread>

class SiteCertificates;
class SiteServer;

class LoopbackSite final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoopbackSite)
public:
    explicit LoopbackSite(QObject* parent = nullptr);
    ~LoopbackSite() override; // stops the server thread, also with hanging connections open

    // Listens on 127.0.0.1 (0 = a free port); false when the port is taken or already started.
    bool start(quint16 port = 0);
    quint16 port() const;
    QString authority() const; // "127.0.0.1:<port>"
    // After start(): the same site over TLS on another free port of 127.0.0.1; its authority
    // "127.0.0.1:<port>", or nothing when it cannot listen. Its certificate names 127.0.0.1 and
    // localhost; trusted: signed by a CA made for it (caCertificatePath()), else self-signed.
    // The pages still name the plain authority. May be called again for a further listener.
    QString startTls(bool trusted);
    // The PEM file of the CA behind the latest trusted TLS listener; empty before there is one.
    QString caCertificatePath() const;
    // After start(): the same site on [::1] as well, on a free port; false when IPv6 is missing.
    bool startIpv6();
    QString authorityIpv6() const; // "[::1]:<port>"; empty before startIpv6()
    // "http://<authority>/ptv/vplay/<id>.html"; the id as it stands, also when it is no number.
    QString pageAddress(const QString& id) const;
    QString pageAddress(qint64 id) const { return pageAddress(QString::number(id)); }
    // The address of vid's clip in quality as the play API answers it, unescaped and without
    // the rate query the client appends.
    QString streamAddress(const QString& vid, const QString& quality) const;
    QString streamAddress(qint64 vid, const QString& quality) const {
        return streamAddress(QString::number(vid), quality);
    }
    void setClipDirectory(const QString& dir);
    // Holds every answer ms milliseconds after its request arrived (a network round trip), the
    // first on a new connection 2 × ms (the connection's own round trip before the request's);
    // 0, the default, answers at once. Applies to requests that arrive afterwards.
    void setDelayMs(int ms);
    // Sends every body no faster than a line of this rate would (0, the default: as fast as
    // the socket takes it). Applies to requests that arrive afterwards.
    void setLineRate(qint64 bytesPerSecond);
    // The request targets (path and query as received) in arrival order; thread-safe.
    QStringList requests() const;
    // The play-API requests among them.
    QStringList apiRequests() const;
    // The request targets whose connection the client closed before the answer was out, in the
    // order the site noticed; thread-safe. Cleared with the requests.
    QStringList abandoned() const;
    // How many connections the listeners took in all (TLS ones once their handshake is done);
    // thread-safe. Cleared with the requests.
    int connectionsAccepted() const;
    void clearRequests();

private:
    QThread mThread;
    std::unique_ptr<SiteServer> mServer;
    std::vector<std::unique_ptr<SiteCertificates>> mCertificates;
    quint16 mPort = 0;
    QString mCaPath;
    QString mAuthorityIpv6;
};
