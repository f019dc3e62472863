/*
 * Builds every answer of a loopback video site from the request path and numeric ids, with
 * particular ids chosen to give broken pages, hostile titles and addresses, failing play answers
 * or series for export. respond is the single entry point: it splits the target into path and
 * query and routes the request to page builders, the play API, clip files, or the broken and
 * protocol answers. Pages come from buildPage and are kept in mPages up to a limit, and mAsked
 * counts requests for the page that fails by turns. Large bodies are not held whole: they come
 * from reader callbacks that make or read the bytes at each offset.
 */
#include "site/site_content.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>

#include "site/broken_answers.h"
#include "site/content_codings.h"
#include "site/protocol_answers.h"
#include "site/site_key.h"

namespace {
using namespace Qt::Literals::StringLiterals;

const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray kPlain = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kPageEnd = QByteArrayLiteral("</body>\n</html>\n");
// 80 MiB, streamed by pageStream for page 4005 and never built in memory.
constexpr qint64 kHugePage = 80LL * 1024 * 1024;
// One MiB for page 4007, which the connection sends one byte at a time.
constexpr qint64 kDripPage = 1024 * 1024;
// keyAccepted tries every second from now − 120 to now + 120, so 241 candidate keys.
constexpr int kKeySlack = 120; // seconds of clock difference the play API forgives
// Once the cache holds this many pages, further pages are rebuilt on each request and never
// stored.
constexpr qsizetype kPageCacheLimit = 4096;
// A page that carries a play answer of its own while the play API fails for it.
constexpr qint64 kPageWithQualities = 4015;
// A play answer gzip-encoded, without a length, that a closed line cuts short in its qualities.
constexpr qint64 kCutCompressedAnswer = 4016;

// One entry of a page's episode list, turned into a record by record().
struct Episode {
    qint64 vid;
    QString title;
};

// One full-width link block in linkPage; newWindow adds target="_blank".
struct Link {
    QByteArray id;
    QByteArray href;
    QString text;
    bool newWindow = false;
    // Where set, the click only rewrites the page's address to this path, loading nothing.
    QByteArray pushState = {};
};

// Titles that are markup: fake coloured text, a local image, tables nested 24 and 3,000 deep.
QString markupTitle(qint64 id) {
    // Returns an empty string for every other id, which filmTitle takes as "no markup title".
    switch (id) {
    case 6001:
        return u"<font color='#ff0000' size='7'>系统提示：请重新登录</font>"_s;
    case 6002:
        return u"<img src='file:///usr/share/pixmaps/debian-logo.png' width='400' height='300'>"_s;
    case 6003:
        return u"<table><tr><td>"_s.repeated(24) + u"深"_s;
    case 6004:
        return u"<table><tr><td>"_s.repeated(3000) + u"深"_s;
    default:
        return {};
    }
}

// Titles no window, file name or terminal should take as they stand: a megabyte of text (6005),
// and controls with a bidirectional override (6021).
QString hostileTitle(qint64 id) {
    // 6005 repeats five characters 70,000 times: 350,000 characters, about 1,050,000 bytes in
    // UTF-8.
    switch (id) {
    case 6005:
        return u"很长的标题"_s.repeated(70000);
    case 6021:
        return u"恶意\x1b]0;pwned\x07标题\u202e\n第二行\x1b[2J"_s;
    default:
        return {};
    }
}

// Series for the whole-series export and its benchmark, kept together so that other rows of
// the table merge without touching these: 7001..7003 (7002's page fails), 7011..7013 (7012's
// page fails twice, then answers, by turns) and 7201..7400.
constexpr qint64 kGappedSeries = 7001;
// videoPage always answers 500 for this page.
constexpr qint64 kGappedSeriesFailing = 7002;
constexpr int kGappedSeriesCount = 3;
constexpr qint64 kRecoveringSeries = 7011;
// videoPage counts requests for this page in mAsked and gives 200 only on every third request.
constexpr qint64 kRecoveringSeriesFailing = 7012;
constexpr qint64 kRepeatedEpisode = 6031; // its list names it a thousand times
constexpr qint64 kLongSeries = 7201;
constexpr int kLongSeriesCount = 200;
// 7501 to 7520.
constexpr qint64 kDownloadSeries = 7501;
constexpr int kDownloadSeriesCount = 20;

// A series: its first id, the number of consecutive ids in it, and the name used in each episode's
// title.
struct ExportSeries {
    qint64 first;
    int count;
    QString name;
};

// Ranges are half-open and do not overlap, so at most one matches; for example 7003 falls in
// 7001..7003, while 7004 falls in none.
std::optional<ExportSeries> exportSeriesOf(qint64 id) {
    if (id >= kGappedSeries && id < kGappedSeries + kGappedSeriesCount)
        return ExportSeries{kGappedSeries, kGappedSeriesCount, u"缺集剧集"_s};
    if (id >= kRecoveringSeries && id < kRecoveringSeries + kGappedSeriesCount)
        return ExportSeries{kRecoveringSeries, kGappedSeriesCount, u"重试剧集"_s};
    if (id >= kLongSeries && id < kLongSeries + kLongSeriesCount)
        return ExportSeries{kLongSeries, kLongSeriesCount, u"基准剧集"_s};
    if (id >= kDownloadSeries && id < kDownloadSeries + kDownloadSeriesCount)
        return ExportSeries{kDownloadSeries, kDownloadSeriesCount, u"下载剧集"_s};
    return std::nullopt;
}

// Numbers episodes from 1 within the series: series 7201, id 7203 gives the name followed by 第3集.
QString exportSeriesTitle(const ExportSeries& series, qint64 id) {
    return u"%1第%2集"_s.arg(series.name).arg(id - series.first + 1);
}

// The first match wins, in this order: markup, hostile, export series, fixed ids, and then the
// generic 示例视频<id>.
QString filmTitle(qint64 id) {
    if (const QString markup = markupTitle(id); !markup.isEmpty())
        return markup;
    if (const QString hostile = hostileTitle(id); !hostile.isEmpty())
        return hostile;
    if (const auto series = exportSeriesOf(id))
        return exportSeriesTitle(*series, id);
    if (id == 1001)
        return u"示例电影第1集"_s;
    if (id == 1005)
        return u"短片"_s;
    if (id >= 2001 && id <= 2003)
        return u"示例剧集第%1集"_s.arg(id - 2000);
    if (id == 3000 || id == 3001)
        return u"长篇剧集第1集"_s;
    return u"示例视频%1"_s.arg(id);
}

// Every member of an export series lists the whole series, so any of its pages leads to all of
// them. For 3000 the list holds 3000 itself and then ids 300000002 to 300002000 (id × 100000 + k).
QList<Episode> episodesOf(qint64 id) {
    if (const auto series = exportSeriesOf(id)) {
        QList<Episode> list;
        for (qint64 vid = series->first; vid < series->first + series->count; ++vid)
            list.append({vid, exportSeriesTitle(*series, vid)});
        return list;
    }
    if (id >= 2001 && id <= 2003)
        return {{2001, filmTitle(2001)}, {2002, filmTitle(2002)}, {2003, filmTitle(2003)}};
    if (id == kRepeatedEpisode)
        return QList<Episode>(1000, {id, filmTitle(id)});
    if (id == 3000 || id == 3001) {
        // The page itself first, then episodes with ids of their own (plain pages).
        const int count = id == 3000 ? 2000 : 20000;
        QList<Episode> list{{id, filmTitle(id)}};
        for (int k = 2; k <= count; ++k)
            list.append({id * 100000 + k, u"长篇剧集第%1集"_s.arg(k)});
        return list;
    }
    // These two pages also list 1001, and buildPage joins their records with separators that
    // contain a NUL byte.
    if (id == 4002 || id == 4014)
        return {{id, filmTitle(id)}, {1001, filmTitle(1001)}};
    return {{id, filmTitle(id)}};
}

// The ASCII bytes of the query value named key, percent-decoded ('+' as a blank); null if absent.
QByteArray queryValue(const QByteArray& query, const QByteArray& key) {
    // The match is on key plus '=', so "to" does not match "tox=1". The first such item wins, and
    // an item holding only the bare key is not found.
    for (const QByteArray& item : query.split('&')) {
        if (item.startsWith(key + '=')) {
            QByteArray raw = item.mid(key.size() + 1);
            raw.replace('+', ' ');
            return QByteArray::fromPercentEncoding(raw);
        }
    }
    return {};
}

// Fifteen digits at most keep toLongLong far below its range. Signs, blanks and empty input are
// refused.
std::optional<qint64> parseId(const QByteArray& digits) {
    if (digits.isEmpty() || digits.size() > 15 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return digits.toLongLong();
}

// tkey must parse as a 32-bit integer; otherwise it is refused without any key being computed.
bool keyAccepted(const QByteArray& tkey, const QDateTime& now) {
    bool ok = false;
    const qint32 key = tkey.toInt(&ok);
    if (!ok)
        return false;
    // Done in unsigned 32-bit arithmetic so that adding a negative d wraps in a defined way, and
    // the result is cast back for siteKey.
    const quint32 t = static_cast<quint32>(siteTimeValue(now));
    for (int d = -kKeySlack; d <= kKeySlack; ++d) {
        if (siteKey(static_cast<qint32>(t + static_cast<quint32>(d))) == key)
            return true;
    }
    return false;
}

// head, then a repeated filler line, then tail, length bytes in all; made piece by piece.
SiteResponse::Reader fillerReader(const QByteArray& head, const QByteArray& tail, qint64 length) {
    const QByteArray block =
        QByteArrayLiteral("<p>filler filler filler filler filler filler filler fill</p>\n")
            .repeated(64);
    // Head and tail are clipped so that together they never pass length. For length 10, head 8 and
    // tail 16: h = 8, t = 2, f = 0, and the body ends with the tail's first two bytes.
    const qint64 h = std::min<qint64>(head.size(), length);
    const qint64 t = std::min<qint64>(tail.size(), length - h);
    const qint64 f = length - h - t;
    // Captures copies, so the reader outlives this call. A read that reaches past length comes
    // back short, or empty at the end.
    return [=](qint64 offset, qint64 size) {
        QByteArray out;
        const qint64 end = std::min(offset + size, length);
        out.reserve(std::max<qint64>(0, end - offset));
        for (qint64 p = offset; p < end;) {
            qint64 n;
            if (p < h) {
                n = std::min(end, h) - p;
                out += head.mid(p, n);
            } else if (p < h + f) {
                // The offset within the block comes from the absolute position, so filler stays
                // continuous across reads of any size.
                const qint64 i = (p - h) % block.size();
                n = std::min({end - p, block.size() - i, h + f - p});
                out += block.mid(i, n);
            } else {
                n = end - p;
                out += tail.mid(p - h - f, n);
            }
            p += n;
        }
        return out;
    };
}

// Title, heading and link text are HTML-escaped; id, href and pushState go into the markup as
// given.
QByteArray linkPage(const QString& title, const QString& heading, const QList<Link>& links) {
    // Fixed geometry so browser tests can click a link by position: a 60 px heading, then one
    // full-width block of 80 px per link.
    QByteArray html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      title.toHtmlEscaped().toUtf8() +
                      "</title>\n<style>\n"
                      "html,body{margin:0;padding:0;font:18px sans-serif}\n"
                      "h1{box-sizing:border-box;height:60px;margin:0;padding:0 20px;"
                      "line-height:60px;font-size:20px;white-space:nowrap;overflow:hidden}\n"
                      "a.item{display:block;box-sizing:border-box;height:80px;padding:0 20px;"
                      "line-height:80px;border-top:1px solid #ccc;white-space:nowrap;"
                      "overflow:hidden;text-decoration:none}\n"
                      "</style>\n</head>\n<body>\n<h1 id=\"heading\">" +
                      heading.toHtmlEscaped().toUtf8() + "</h1>\n";
    for (const Link& link : links) {
        html += "<a class=\"item\" id=\"" + link.id + "\" href=\"" + link.href + '"' +
                (link.newWindow ? " target=\"_blank\"" : "") +
                (link.pushState.isEmpty() ? QByteArray()
                                          : " onclick=\"history.pushState(null,'','" +
                                                link.pushState + "');return false\"") +
                '>' + link.text.toHtmlEscaped().toUtf8() + "</a>\n";
    }
    return html + kPageEnd;
}

// A link page whose script opens forty windows of the clickable kind: on its own as the page
// loads, or from a click on its link block 0 ("burst").
QByteArray popupPage(bool onClick) {
    // A single link block, "burst", with href "#".
    QByteArray html = linkPage(u"弹窗"_s, u"弹窗"_s, {{"burst", "#", u"打开四十个窗口"_s}});
    QByteArray script = "<script>\nfunction burst() {\n"
                        "    for (var i = 0; i < 40; ++i)\n"
                        "        window.open('/popups-click.html?popup=' + i);\n"
                        "    return false;\n}\n";
    // Windows opened by burst load /popups-click.html, the on-click kind, so they open nothing
    // while loading.
    script += onClick ? "document.getElementById('burst').onclick = burst;\n" : "burst();\n";
    // Inserted just before kPageEnd, so the script follows the link block inside the body; this
    // relies on linkPage ending with kPageEnd.
    html.insert(html.size() - kPageEnd.size(), script + "</script>\n");
    return html;
}

SiteResponse notFound() {
    return SiteResponse::bytes(404, kPlain, QByteArrayLiteral("not found\n"));
}

// Examples for size 1000: "bytes=-100" gives 900–999, "bytes=500-" gives 500–999, "bytes=0-5000"
// gives 0–999, "bytes=1000-" is unsatisfiable, and "bytes=-0" or "bytes=5-3" are ignored. With
// size 0, any accepted range is unsatisfiable.
std::optional<std::pair<qint64, qint64>> parseRange(const QByteArray& header, qint64 size,
                                                    bool* unsatisfiable) {
    // One range "bytes=a-b", "bytes=a-" or "bytes=-n"; anything else is ignored (full body).
    *unsatisfiable = false;
    // A list of several ranges is ignored, so the client gets the whole body with 200.
    if (!header.startsWith("bytes=") || header.contains(','))
        return std::nullopt;
    const QByteArray ranges = header.mid(6).trimmed();
    const qsizetype dash = ranges.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    bool okFirst = false;
    bool okLast = false;
    const qint64 first = ranges.left(dash).toLongLong(&okFirst);
    const qint64 last = ranges.mid(dash + 1).toLongLong(&okLast);
    qint64 from;
    qint64 to;
    if (dash == 0) {
        if (!okLast || last <= 0)
            return std::nullopt;
        from = std::max<qint64>(0, size - last);
        to = size - 1;
    } else {
        if (!okFirst || first < 0 || (dash + 1 < ranges.size() && (!okLast || last < first)))
            return std::nullopt;
        from = first;
        to = dash + 1 < ranges.size() ? std::min(last, size - 1) : size - 1;
    }
    if (from >= size) {
        *unsatisfiable = true;
        return std::nullopt;
    }
    return std::pair{from, to};
}
} // namespace

// Kept as UTF-8 bytes and built into every absolute address the site hands out.
SiteContent::SiteContent(const QString& authority) : mAuthority(authority.toUtf8()) {}

SiteResponse SiteContent::respond(const SiteRequest& request, const QString& clipDirectory,
                                  const QDateTime& now) {
    // Any method but GET, HEAD included, gets 405 with Allow: GET.
    if (request.method != "GET") {
        SiteResponse r =
            SiteResponse::bytes(405, kPlain, QByteArrayLiteral("only GET is served\n"));
        r.headers.append({QByteArrayLiteral("Allow"), QByteArrayLiteral("GET")});
        return r;
    }
    // The target is split at its first '?'; the path is matched case-sensitively, so
    // /PTV/vplay/1001.html is a 404.
    const qsizetype mark = request.target.indexOf('?');
    const QByteArray path = mark < 0 ? request.target : request.target.left(mark);
    const QByteArray query = mark < 0 ? QByteArray() : request.target.mid(mark + 1);

    if (path == "/")
        return channelPage();
    if (path == "/s")
        return searchPage(query);
    if (path == "/mms/out/video/play")
        return playAnswer(query, now);
    if (path.startsWith("/ptv/vplay/") && path.endsWith(".html")) {
        // The digits between the 11-byte prefix and ".html". "/ptv/vplay/.html" yields an empty
        // string, which parseId refuses, giving 404.
        const auto id = parseId(path.mid(11, path.size() - 11 - 5));
        return id ? videoPage(*id) : notFound();
    }
    if (path.startsWith("/clip/"))
        return clip(path.mid(6), request, clipDirectory);
    // /big?bytes=N streams N bytes of filler from fillerReader, so any size costs no memory; a
    // missing or negative N gets 400.
    if (path == "/big") {
        bool ok = false;
        const qint64 length = queryValue(query, "bytes").toLongLong(&ok);
        if (!ok || length < 0)
            return SiteResponse::bytes(400, kPlain, QByteArrayLiteral("bytes=N wanted\n"));
        SiteResponse r = SiteResponse::bytes(200, kPlain, {});
        r.length = length;
        r.read = fillerReader({}, {}, length);
        return r;
    }
    if (path.startsWith("/bad/"))
        return brokenAnswer(path.mid(5)).value_or(notFound());
    // page(1001) is passed as the body that the well-formed protocol kinds must decode to.
    if (path.startsWith("/proto/"))
        return protocolAnswer(path.mid(7), page(1001), request.local, queryValue(query, "to"))
            .value_or(notFound());
    if (path == "/about.html")
        return SiteResponse::bytes(200, kHtml, linkPage(u"关于本站"_s, u"关于本站"_s, {}));
    if (path == "/popups.html" || path == "/popups-click.html")
        return SiteResponse::bytes(200, kHtml, popupPage(path == "/popups-click.html"));
    if (path == "/go")
        return SiteResponse::bytes(200, kHtml, linkPage(u"跳转"_s, u"正在跳转"_s, {}));
    return notFound();
}

QByteArray SiteContent::videoAddress(qint64 id) const {
    return "http://" + mAuthority + "/ptv/vplay/" + QByteArray::number(id) + ".html";
}

// Title and note go in without JSON escaping, so markup and hostile titles reach the client
// exactly as they are.
QByteArray SiteContent::record(qint64 vid, const QString& title, const QString& note) const {
    // Field order matters: the client cuts the url between "url" and "vid", the title between
    // "title" and "url", and splits the records at "duration".
    QByteArray r = "{\"title\":\"" + title.toUtf8() + "\",\"url\":\"" + videoAddress(vid) +
                   "\",\"vid\":\"" + QByteArray::number(vid) + "\",\"duration\":\"2700\"";
    if (!note.isEmpty())
        r += ",\"desc\":\"" + note.toUtf8() + '"';
    return r + '}';
}

// Ids choose the faults: 4001 puts the same paragraph of raw bytes before and after the list, 4002
// and 4014 get NUL separators, 4003 has no list markers and no title, and 4004 has its markers
// swapped plus a stray </title> in a comment.
QByteArray SiteContent::buildPage(qint64 id) const {
    const QString title = filmTitle(id);
    const bool longSeries = id == 3000 || id == 3001;
    // Long series carry a synopsis per record so that 2,000 episodes come to about 1 MB.
    const QString note = longSeries
                             ? u"剧情简介："_s + u"这一集讲述了一个平凡而漫长的故事。"_s.repeated(7)
                             : QString();
    const QByteArray separator =
        id == 4002 || id == 4014 ? QByteArray(",\0", 2) : QByteArrayLiteral(",");
    QByteArrayList records;
    const QList<Episode> episodes = episodesOf(id);
    records.reserve(episodes.size());
    for (const Episode& e : episodes)
        records.append(record(e.vid, e.title, note));

    // Every title but 1005's gets a site suffix.
    QByteArray titleText = id == 1005 ? title.toUtf8() : (title + u"_乐视网视频"_s).toUtf8();
    // filmTitle(4002) is the generic title ending in "4002", so the NUL lands just before those
    // digits.
    if (id == 4002)
        titleText.insert(titleText.indexOf("4002"), '\0');
    QByteArray start = QByteArrayLiteral("<!-- 剧集列表 start -->");
    QByteArray end = QByteArrayLiteral("<!-- 剧集列表 end -->");
    QByteArray titleElement = "<title>" + titleText + "</title>\n";
    if (id == 4003) {
        start.clear();
        end.clear();
        titleElement.clear();
    } else if (id == 4004) {
        std::swap(start, end);
        titleElement.prepend("<!-- stray </title> -->\n");
    }
    const QByteArray broken =
        id == 4001 ? QByteArray("<p>\xff\xfe\x80 \xc3\x28 \xe4\xb8</p>\n") : QByteArray();
    const QByteArray ownAnswer = id == kPageWithQualities
                                     ? "<script>var play=" + answerBody(id, true) + ";</script>\n"
                                     : QByteArray();

    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n" + titleElement +
           "<style>body{font:16px sans-serif;margin:20px}</style>\n</head>\n<body>\n<h1>" +
           title.toHtmlEscaped().toUtf8() + "</h1>\n" + broken +
           "<div id=\"player\">播放器加载中</div>\n" + start + "\n<script>var episodes=[" +
           records.join(separator) + "];</script>\n" + end + '\n' + broken + ownAnswer + kPageEnd;
}

// Not const: a miss builds the page and stores it while the cache is below kPageCacheLimit.
QByteArray SiteContent::page(qint64 id) {
    if (const auto it = mPages.constFind(id); it != mPages.cend())
        return *it;
    const QByteArray bytes = buildPage(id);
    if (mPages.size() < kPageCacheLimit)
        mPages.insert(id, bytes);
    return bytes;
}

// The page minus its closing tags becomes the head and the closing tags the tail, so the body
// still ends with </html> at any length not shorter than the page, with filler in between.
SiteResponse SiteContent::pageStream(qint64 id, qint64 length) {
    const QByteArray whole = page(id);
    SiteResponse r = SiteResponse::bytes(200, kHtml, {});
    r.length = length;
    r.read = fillerReader(whole.chopped(kPageEnd.size()), kPageEnd, length);
    return r;
}

// 1004 and 1041–1043 are Silent and get no answer at all; 4006 sends half its page and then
// resets.
SiteResponse SiteContent::videoPage(qint64 id) {
    switch (id) {
    case 1004:
    case 1041:
    case 1042:
    case 1043: {
        SiteResponse r;
        r.delivery = SiteResponse::Delivery::Silent;
        return r;
    }
    case 4005:
        return pageStream(id, kHugePage);
    case 4006: {
        SiteResponse r = SiteResponse::bytes(200, kHtml, page(id));
        r.delivery = SiteResponse::Delivery::ResetMidBody;
        return r;
    }
    case 4007: {
        SiteResponse r = pageStream(id, kDripPage);
        r.delivery = SiteResponse::Delivery::Drip;
        return r;
    }
    case 4008:
        return SiteResponse::bytes(500, kHtml, page(id));
    case kGappedSeriesFailing:
        return SiteResponse::bytes(500, kPlain, QByteArrayLiteral("internal error\n"));
    case kRecoveringSeriesFailing:
        // Requests 1 and 2 get 500, request 3 gets 200, request 4 gets 500 again, and so on,
        // counted for the life of this object.
        if (++mAsked[id] % 3 != 0)
            return SiteResponse::bytes(500, kPlain, QByteArrayLiteral("internal error\n"));
        return SiteResponse::bytes(200, kHtml, page(id));
    case 4009:
    case 4010: {
        // 4009 redirects to its own address, so following it never ends; 4010 redirects to 1001.
        const QByteArray target = videoAddress(id == 4009 ? 4009 : 1001);
        SiteResponse r =
            SiteResponse::bytes(302, kHtml, "<a href=\"" + target + "\">" + target + "</a>\n");
        r.headers.append({QByteArrayLiteral("Location"), target});
        return r;
    }
    default:
        return SiteResponse::bytes(200, kHtml, page(id));
    }
}

// Addresses a hostile site could put where the 标清 stream belongs.
const char* SiteContent::hostileAddress(int id) {
    // Used in place of the 350 address, already JSON-escaped as it stands in the answer; other ids
    // get nullptr.
    switch (id) {
    case 5001:
        return "file:\\/\\/\\/etc\\/passwd?cvid=12345678901";
    case 5002:
        return "javascript:alert(document.cookie)\\/\\/?cvid=12345678901";
    case 5003:
        return "--help?cvid=12345678901";
    case 5004:
        return "http:\\/\\/h\\/a;touch${IFS}tamsel-pwned;$(touch tamsel-pwned)`touch tamsel-pwned`"
               "&cvid=12345678901";
    case 6021: // a newline, a screen clear and a right-to-left override
        return "http:\\/\\/h\\/a\nb\x1b[2J\xe2\x80\xae?cvid=12345678901";
    default:
        return nullptr;
    }
}

// A 标清 address padded to 40,000 characters (6011: over a Thunder link's limit) or 200,000
// (6012: over what one command-line argument takes).
QByteArray SiteContent::longAddress(qint64 id) const {
    // The x padding is sized so that head, padding and tail total exactly 40,000 or 200,000 bytes.
    const QByteArray head =
        "http:\\/\\/" + mAuthority + "\\/clip\\/" + QByteArray::number(id) + "_350.mp4?a=1&pad=";
    const QByteArray tail = "&tss=ios&cvid=12345678901&x=2";
    const qsizetype length = id == 6011 ? 40000 : 200000;
    return head + QByteArray(length - head.size() - tail.size(), 'x') + tail;
}

// The play API's answer for `id` when it serves it; a page's own copy of it (pageCopy) leaves
// 超清 and 1080P out, so addresses cut from the page tell themselves apart from the API's.
QByteArray SiteContent::answerBody(qint64 id, bool pageCopy) const {
    struct Quality {
        const char* name;
        const char* mark; // the second array element, the client's end marker for the address
        bool gate;        // listed under playstatus as "<name>":0
    };
    // Five qualities; only the first three also appear under playstatus.
    static constexpr Quality kQualities[] = {{"350", "350", true},
                                             {"1000", "16", true},
                                             {"1300", "17", true},
                                             {"720p", "18", false},
                                             {"1080p", "35", false}};
    QByteArrayList offered;
    QByteArrayList gates;
    for (const Quality& q : kQualities) {
        const QByteArray name(q.name);
        // 1002 lacks 1300 and 1080p, 1003 lacks 350, and a page copy lacks 1300 and 1080p.
        if ((id == 1002 && (name == "1300" || name == "1080p")) || (id == 1003 && name == "350") ||
            (pageCopy && (name == "1300" || name == "1080p")))
            continue;
        // Slashes are written as \/, as JSON allows, which matches the form the client cuts
        // addresses from.
        QByteArray address = "http:\\/\\/" + mAuthority + "\\/clip\\/" + QByteArray::number(id) +
                             '_' + name + ".mp4?a=1&tss=ios&cvid=12345678901&x=2";
        if (name == "350" && hostileAddress(id))
            address = hostileAddress(id);
        if (name == "350" && (id == 6011 || id == 6012))
            address = longAddress(id);
        offered.append('"' + name + "\":[\"" + address + "\",\"" + q.mark + "\"]");
        if (q.gate)
            gates.append('"' + name + "\":0");
    }
    // Addresses first and gates last, so each first marker the client looks for is the right one.
    return "{\"statuscode\":\"1001\",\"dispatch\":{" + offered.join(',') + "},\"playstatus\":{" +
           gates.join(',') + "}}";
}

// The key is checked before the id. Both refusals, and the busy answer, come with status 200 and
// are told apart only by statuscode in the body.
SiteResponse SiteContent::playAnswer(const QByteArray& query, const QDateTime& now) const {
    const QByteArray json = QByteArrayLiteral("application/json; charset=utf-8");
    if (!keyAccepted(queryValue(query, "tkey"), now))
        return SiteResponse::bytes(
            200, json, QByteArrayLiteral(R"({"statuscode":"1002","message":"tkey error"})"));
    const auto id = parseId(queryValue(query, "id"));
    if (!id)
        return SiteResponse::bytes(
            200, json, QByteArrayLiteral(R"({"statuscode":"1003","message":"no such video"})"));

    SiteResponse answer = SiteResponse::bytes(200, json, answerBody(*id, false));
    // A play API that misbehaves for a page that is fine.
    switch (*id) {
    // 4011 and 4015 keep the full answer body but carry status 500.
    case 4011: // a server error whose body still reads like an answer
    case kPageWithQualities:
        answer.status = 500;
        break;
    case 4012:
        answer.delivery = SiteResponse::Delivery::ResetMidBody;
        break;
    case 4013:
        return SiteResponse::bytes(200, json,
                                   QByteArrayLiteral(R"({"statuscode":"1004","message":"busy"})"));
    case kCutCompressedAnswer: {
        // Cut just after the 1000 entry, so what decodes names 350 and 1000 and nothing later.
        const QByteArray body = answerBody(*id, false);
        // Five bytes past the start of "16"] lands just after the closing bracket of the 1000
        // entry.
        const qsizetype cut = body.indexOf("\"16\"]") + 5;
        answer = SiteResponse::bytes(200, json, gzipCutAfter(body, cut));
        answer.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")});
        // With Close framing no Content-Length is sent; the connection's close marks the end.
        answer.framing = SiteResponse::Framing::Close;
        break;
    }
    default:
        break;
    }
    return answer;
}

SiteResponse SiteContent::searchPage(const QByteArray& query) const {
    // wd is percent-decoded and read as UTF-8 for the result page's title and heading.
    const QString text = QString::fromUtf8(queryValue(query, "wd"));
    const QByteArray root = "http://" + mAuthority;
    return SiteResponse::bytes(
        200, kHtml,
        linkPage(text + u"_搜索结果"_s, u"搜索：%1"_s.arg(text),
                 {{"s1001", videoAddress(1001), filmTitle(1001)},
                  {"s2001", videoAddress(2001), filmTitle(2001) + u"（新窗口）"_s, true},
                  {"sabout", root + "/about.html", u"关于本站"_s},
                  {"sgo", root + "/go?to=" + videoAddress(1002), u"跳转页（地址中含视频页地址）"_s},
                  {"scase", root + "/PTV/vplay/1001.html", u"大写路径（不是视频页）"_s},
                  {"spush", root + "/about.html", u"脚本改写地址（不加载页面）"_s, false,
                   "/ptv/vplay/1001.html"}}));
}

SiteResponse SiteContent::channelPage() const {
    return SiteResponse::bytes(
        200, kHtml,
        linkPage(u"电影频道"_s, u"电影频道"_s,
                 {{"c1001", videoAddress(1001), filmTitle(1001)},
                  {"c2001", videoAddress(2001), filmTitle(2001) + u"（新窗口）"_s, true},
                  {"c1002", videoAddress(1002), filmTitle(1002)},
                  {"c3000", videoAddress(3000), filmTitle(3000)},
                  {"cabout", "http://" + mAuthority + "/about.html", u"关于本站"_s}}));
}

SiteResponse SiteContent::clip(const QByteArray& rawName, const SiteRequest& request,
                               const QString& clipDirectory) const {
    // Without a '?', indexOf gives −1 and the whole target is taken as the query; it then matches
    // no key unless the path itself looks like key=value.
    const QByteArray query = request.target.mid(request.target.indexOf('?') + 1);
    // A redirect query wins over everything else, even an empty clipDirectory or a missing file.
    if (const QByteArray to = queryValue(query, "redirect"); !to.isEmpty())
        return redirectTo(to);
    const QString name = QString::fromUtf8(rawName);
    // Names that are empty, start with a dot, or contain a slash, backslash or NUL get 404, so
    // lookups stay to plain names inside clipDirectory.
    if (clipDirectory.isEmpty() || name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(QChar(0)))
        return notFound();
    // "<vid>_<quality>.mp4" falls back to the vid's own clip.
    qsizetype cut = 0;
    // Cuts at the first '_' or '.'. For "1001_350.mp4" the candidates are 1001_350.mp4, 1001.mp4,
    // 1001.flv, default.mp4 and default.flv, and the first existing file wins.
    while (cut < name.size() && name[cut] != u'_' && name[cut] != u'.')
        ++cut;
    const QString vid = name.left(cut);
    const QDir dir(clipDirectory);
    QString path;
    for (const QString& candidate :
         {name, vid + u".mp4"_s, vid + u".flv"_s, u"default.mp4"_s, u"default.flv"_s}) {
        if (QFileInfo(dir.filePath(candidate)).isFile()) {
            path = dir.filePath(candidate);
            break;
        }
    }
    // Shared so that the reader lambda, and every copy of the response, keeps the open file alive.
    auto file = std::make_shared<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
        return notFound();
    const qint64 size = file->size();
    const QByteArray type = path.endsWith(u".flv"_s) ? QByteArrayLiteral("video/x-flv")
                            : path.endsWith(u".mp4"_s)
                                ? QByteArrayLiteral("video/mp4")
                                : QByteArrayLiteral("application/octet-stream");

    // Validators as common servers make them: the ETag from size and modification time.
    const QDateTime modified = QFileInfo(path).lastModified().toUTC();
    // Both parts are in hex: a 4096-byte file gives an ETag beginning "1000-".
    const QByteArray etag = '"' + QByteArray::number(size, 16) + '-' +
                            QByteArray::number(modified.toMSecsSinceEpoch(), 16) + '"';
    const QByteArray lastModified =
        QLocale::c().toString(modified, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s).toLatin1();
    // Any query key whose value parses as an integer; a missing or non-numeric value means no
    // fault.
    auto fault = [&](const char* key) {
        bool ok = false;
        const qint64 at = queryValue(query, key).toLongLong(&ok);
        return ok ? std::optional<qint64>(at) : std::nullopt;
    };
    // status=N answers N at once, before any range handling.
    if (const auto status = fault("status"))
        return SiteResponse::bytes(int(*status), kPlain, QByteArrayLiteral("server trouble\n"));

    // If-Range with a validator that no longer holds asks for the whole file instead.
    const QByteArray ifRange = request.headers.value("if-range");
    // Only an exact match with the ETag or the Last-Modified string keeps the range; otherwise the
    // whole file comes with 200.
    const bool rangeValid = ifRange.isEmpty() || ifRange == etag || ifRange == lastModified;
    bool unsatisfiable = false;
    const auto range = queryValue(query, "norange") == "1" || !rangeValid
                           ? std::nullopt
                           : parseRange(request.headers.value("range"), size, &unsatisfiable);
    if (unsatisfiable) {
        SiteResponse r = SiteResponse::bytes(416, kPlain, {});
        r.headers.append(
            {QByteArrayLiteral("Content-Range"), "bytes */" + QByteArray::number(size)});
        return r;
    }
    // Without a range the answer covers 0..size − 1, so an empty file gets length 0.
    const auto [from, to] = range.value_or(std::pair<qint64, qint64>{0, size - 1});
    SiteResponse r = SiteResponse::bytes(range ? 206 : 200, type, {});
    r.headers.append({QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")});
    r.headers.append({QByteArrayLiteral("ETag"), etag});
    r.headers.append({QByteArrayLiteral("Last-Modified"), lastModified});
    if (range)
        r.headers.append({QByteArrayLiteral("Content-Range"), "bytes " + QByteArray::number(from) +
                                                                  '-' + QByteArray::number(to) +
                                                                  '/' + QByteArray::number(size)});
    r.length = to - from + 1;
    // Offsets from the connection count from the start of the range, so start is added before
    // seeking.
    r.read = [file, start = from](qint64 offset, qint64 n) {
        return file->seek(start + offset) ? file->read(n) : QByteArray();
    };
    // The faults a downloader meets, at a byte of the file: a cut or a stall there hits only an
    // answer that reaches past it, so a resumed request gets the rest; a short body always ends
    // there.
    for (const auto& [key, delivery] : {std::pair{"cut", SiteResponse::Delivery::CutAt},
                                        std::pair{"stall", SiteResponse::Delivery::StallAt},
                                        std::pair{"short", SiteResponse::Delivery::ShortAt}}) {
        const auto at = fault(key);
        // cutAt counts from the range start: cut=1000 with bytes=400- ends after 600 bytes, and
        // bytes=1200- is not cut. short=1000 with from 1200 gives 0. When several keys are given,
        // the later one in the list wins: short over stall over cut.
        if (at && (delivery == SiteResponse::Delivery::ShortAt || from < *at)) {
            r.delivery = delivery;
            r.cutAt = std::max<qint64>(0, *at - from);
        }
    }
    return r;
}
