#include "app/command_line.h"

#include <cmath>

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include "core/aria2_rpc.h"
#include "core/site_config.h"
#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

CommandLine usageError(const QString& message) {
    CommandLine c;
    c.kind = CommandLine::Kind::UsageError;
    c.message = message;
    return c;
}

bool isHelp(const QString& a) {
    return a == u"--help"_s || a == u"-h"_s || a == u"help"_s;
}

bool isVersion(const QString& a) {
    return a == u"--version"_s || a == u"-v"_s;
}

// Qt's own options of a window program, with whether each takes a value; given before any
// command they are the windows' (QGuiApplication and QApplication take them out).
std::optional<bool> qtOptionTakesValue(QString option) {
    static const QStringList kWithValue{u"platform"_s,        u"platformpluginpath"_s,
                                        u"platformtheme"_s,   u"plugin"_s,
                                        u"qwindowgeometry"_s, u"geometry"_s,
                                        u"qwindowtitle"_s,    u"title"_s,
                                        u"qwindowicon"_s,     u"icon"_s,
                                        u"display"_s,         u"name"_s,
                                        u"style"_s,           u"stylesheet"_s,
                                        u"session"_s,         u"visual"_s,
                                        u"qmljsdebugger"_s};
    static const QStringList kFlags{u"reverse"_s, u"widgetcount"_s, u"nograb"_s,
                                    u"dograb"_s,  u"sync"_s,        u"testability"_s};
    if (option.startsWith(u"--"_s))
        option.remove(0, 1);
    if (!option.startsWith(u'-'))
        return std::nullopt;
    option.remove(0, 1);
    const qsizetype equals = option.indexOf(u'=');
    if (equals > 0) // -style=fusion, -qmljsdebugger=port:1234
        return kWithValue.contains(option.left(equals)) ? std::optional(false) : std::nullopt;
    if (kWithValue.contains(option))
        return true;
    if (kFlags.contains(option))
        return false;
    return std::nullopt;
}

// The first argument before a command that is no option of Qt's; nothing when all are.
std::optional<QString> firstUnknownOption(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-'))
            return std::nullopt; // what follows is no longer before the command
        const std::optional<bool> takesValue = qtOptionTakesValue(arguments[i]);
        if (!takesValue)
            return arguments[i];
        if (*takesValue)
            ++i;
    }
    return std::nullopt;
}

std::optional<int> parseTimeoutMs(const QString& text) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600)
        return std::nullopt;
    return std::max(1, static_cast<int>(std::lround(seconds * 1000)));
}

} // namespace

std::optional<qint64> parseRate(const QString& text) {
    static const QRegularExpression kRate(u"^\\s*(\\d+(?:\\.\\d+)?)\\s*([kKmMgG]?)\\s*$"_s);
    const QRegularExpressionMatch m = kRate.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double units = m.captured(1).toDouble();
    const QString suffix = m.captured(2).toUpper();
    const double scale = suffix == u"K"_s   ? 1024.0
                         : suffix == u"M"_s ? 1024.0 * 1024.0
                         : suffix == u"G"_s ? 1024.0 * 1024.0 * 1024.0
                                            : 1.0;
    const double bytes = std::round(units * scale);
    // Past a terabyte a second is no cap any line needs; it also keeps the value in range.
    if (!std::isfinite(bytes) || bytes < 1 || bytes > 1024.0 * 1024 * 1024 * 1024)
        return std::nullopt;
    return static_cast<qint64>(bytes);
}

std::optional<QString> proxyProblem(const QString& proxy) {
    if (proxy.isEmpty())
        return std::nullopt;
    for (const QChar c : proxy)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return u"a proxy address has no blanks or control characters"_s;
    // libcurl takes "host:port" as an HTTP proxy.
    const bool bare = !proxy.contains(u"://"_s);
    const QUrl url(bare ? u"http://"_s + proxy : proxy, QUrl::StrictMode);
    static const QStringList kSchemes{u"http"_s,    u"https"_s,  u"socks4"_s,
                                      u"socks4a"_s, u"socks5"_s, u"socks5h"_s};
    if (!url.isValid() || url.host().isEmpty())
        // Not repeated: it may carry the proxy's password.
        return u"that is no proxy address (as http://host:port or socks5h://host:port)"_s;
    if (!kSchemes.contains(url.scheme().toLower()))
        return u"a proxy of kind \"%1\" is not known (http, https, socks4, socks4a, socks5, "
               "socks5h)"_s.arg(url.scheme());
    if (!url.path().isEmpty() && url.path() != u"/"_s)
        return u"a proxy address has no path"_s;
    return std::nullopt;
}

std::optional<int> qualitySlotOf(const QString& text) {
    for (int i = 0; i < 5; ++i)
        if (text.compare(qualitySlots()[i].code, Qt::CaseInsensitive) == 0 ||
            text == qualitySlots()[i].caption)
            return i;
    return std::nullopt;
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& pageHost) {
    const QString first = arguments.value(1);
    if (arguments.size() < 2)
        return {}; // the windows
    if (first.startsWith(u'-') && !isHelp(first) && !isVersion(first)) {
        // Qt's own options (-platform …) are the windows'; any other is a mistake, caught here
        // before a window program would start (and, without a display, abort).
        if (const std::optional<QString> unknown = firstUnknownOption(arguments))
            return usageError(u"unknown option \"%1\" (a command's options follow the command: "
                              "tamsel resolve ADDRESS --quality Q)"_s.arg(*unknown));
        return {};
    }
    if (isHelp(first)) {
        CommandLine c;
        c.kind = CommandLine::Kind::Help;
        return c;
    }
    if (isVersion(first)) {
        CommandLine c;
        c.kind = CommandLine::Kind::Version;
        return c;
    }
    // An address the desktop opens with Tamsel, or the user gives it: the windows resolve it. A
    // bare word is not one, so a mistyped command is still caught.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]*://"_s);
    if (scheme.match(first).hasMatch() || (!pageHost.isEmpty() && first.startsWith(pageHost))) {
        CommandLine c;
        c.address = first;
        return c;
    }
    const bool series = first == u"series"_s;
    const bool download = first == u"download"_s;
    if (!series && !download && first != u"resolve"_s)
        return usageError(u"unknown command \"%1\""_s.arg(first));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption quality(u"quality"_s, {}, u"Q"_s);
    const QCommandLineOption timeout(u"timeout"_s, {}, u"SECONDS"_s);
    const QCommandLineOption json(u"json"_s);
    const QCommandLineOption m3u(u"m3u"_s, {}, u"FILE"_s);
    const QCommandLineOption aria2(u"aria2"_s, {}, u"FILE"_s);
    const QCommandLineOption thunder(u"thunder"_s, {}, u"FILE"_s);
    const QCommandLineOption list(u"list"_s);
    const QCommandLineOption jobs(u"jobs"_s, {}, u"N"_s);
    const QCommandLineOption output(QStringList{u"o"_s, u"output"_s}, {}, u"TEMPLATE"_s);
    const QCommandLineOption directory(QStringList{u"d"_s, u"download"_s}, {}, u"DIR"_s);
    const QCommandLineOption force(u"force"_s);
    const QCommandLineOption aria2Rpc(u"aria2-rpc"_s, {}, u"URL"_s);
    const QCommandLineOption episodes(u"episodes"_s, {}, u"RANGES"_s);
    const QCommandLineOption archive(u"archive"_s, {}, u"FILE"_s);
    const QCommandLineOption limitRate(u"limit-rate"_s, {}, u"RATE"_s);
    const QCommandLineOption proxy(u"proxy"_s, {}, u"URL"_s);
    parser.addOptions({help, quality, timeout, proxy});
    if (series || download)
        parser.addOptions({aria2Rpc, output, archive, limitRate});
    parser.addOption(json);
    if (series)
        parser.addOptions({m3u, aria2, thunder, list, jobs, directory, force, episodes});
    if (download)
        parser.addOptions({directory, force});
    QStringList rest = arguments.mid(1);
    rest.front() = arguments.front(); // the parser skips the first argument as the program
    if (!parser.parse(rest))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        CommandLine c;
        c.kind = CommandLine::Kind::Help;
        return c;
    }

    CommandLine c;
    c.kind = series     ? CommandLine::Kind::Series
             : download ? CommandLine::Kind::Download
                        : CommandLine::Kind::Resolve;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(u"%1 needs a page address"_s.arg(first));
    if (positional.size() > 1 && series && parser.isSet(list))
        return usageError(u"--list writes the addresses to standard output and takes no file "
                          "(redirect it: --list > FILE)"_s);
    if (positional.size() > 1)
        return usageError(u"%1 takes one page address, got %2 arguments (quote an address with "
                          "blanks)"_s.arg(first)
                              .arg(positional.size()));
    c.address = positional.front();
    // The window's own test: text without the page host is a film name, searched there.
    if (c.address.trimmed().isEmpty() || !isSiteAddress(c.address, pageHost))
        return usageError(
            u"\"%1\" is not a page address of %2; a film name can only be searched "
            "in the window (run tamsel without arguments)"_s.arg(c.address, pageHost));

    if (parser.isSet(quality)) {
        c.quality = qualitySlotOf(parser.value(quality));
        if (!c.quality)
            return usageError(u"unknown quality \"%1\" (one of 350, 1000, 1300, 720p, 1080p)"_s.arg(
                parser.value(quality)));
    } else if (series) {
        return usageError(u"series needs --quality (350, 1000, 1300, 720p or 1080p)"_s);
    }
    if (parser.isSet(timeout)) {
        const std::optional<int> ms = parseTimeoutMs(parser.value(timeout));
        if (!ms)
            return usageError(u"--timeout wants seconds above 0, at most 3600, got \"%1\""_s.arg(
                parser.value(timeout)));
        c.timeoutMs = *ms;
    }
    if (parser.isSet(proxy)) {
        c.proxy = parser.value(proxy);
        if (const std::optional<QString> why = proxyProblem(*c.proxy))
            return usageError(u"--proxy: "_s + *why);
    }
    if (download || (series && (parser.isSet(aria2Rpc) || parser.isSet(directory)))) {
        c.download = true;
        c.aria2Rpc = parser.isSet(aria2Rpc) ? parser.value(aria2Rpc) : QString();
        if (parser.isSet(aria2Rpc) && c.aria2Rpc.isEmpty())
            c.aria2Rpc = QString::fromLatin1(Aria2Rpc::kDefaultEndpoint);
        QString why; // says nothing of what was typed, which may hold the secret
        if (!c.aria2Rpc.isEmpty() && !Aria2Rpc::parseEndpoint(c.aria2Rpc, &why))
            return usageError(u"--aria2-rpc: "_s + why);
        c.directory = parser.isSet(directory) ? parser.value(directory) : QString();
        c.force = parser.isSet(force);
    }
    if ((series || download) && parser.isSet(output)) {
        // Names are made for files Tamsel saves or hands to aria2, not for a playlist's lines.
        if (series && !c.download && !parser.isSet(aria2))
            return usageError(u"-o names the files of --download, --aria2-rpc or --aria2"_s);
        c.outputFile = parser.value(output);
        const auto parsed = NameTemplate::parse(c.outputFile);
        if (const QString* why = std::get_if<QString>(&parsed))
            return usageError(u"-o: "_s + *why);
        c.names = std::get<NameTemplate>(parsed);
        // aria2 puts every file inside the folder it is given.
        if (series && !c.download && QDir::isAbsolutePath(c.names.folder()))
            return usageError(u"-o with --aria2 names files inside aria2's folder; give a "
                              "template without a leading /"_s);
    }
    if ((series || download) && parser.isSet(limitRate)) {
        if (!c.download || !c.aria2Rpc.isEmpty())
            return usageError(u"--limit-rate caps Tamsel's own downloads (download, series "
                              "--download), not a hand-off to aria2"_s);
        c.limitRate = parseRate(parser.value(limitRate));
        if (!c.limitRate)
            return usageError(u"--limit-rate wants bytes a second above 0, as 500K, 2M or 1.5M; "
                              "got \"%1\""_s.arg(parser.value(limitRate)));
    }
    if ((series || download) && parser.isSet(archive)) {
        c.archive = parser.value(archive);
        if (c.archive.isEmpty())
            return usageError(u"--archive needs a file name"_s);
    }
    if (series && parser.isSet(episodes)) {
        const auto parsed = EpisodeRanges::parse(parser.value(episodes));
        if (const QString* why = std::get_if<QString>(&parsed))
            return usageError(u"--episodes: "_s + *why);
        c.episodes = std::get<EpisodeRanges>(parsed);
    }
    if (!series) {
        c.json = parser.isSet(json);
        return c;
    }
    if (c.download)
        c.jobs = CommandLine::kDefaultDownloadJobs;
    c.json = parser.isSet(json);
    if (c.json && !c.download)
        return usageError(u"series takes --json only with --download or --aria2-rpc"_s);

    int outputs = 0;
    for (const auto& [option, format] :
         {std::pair{&m3u, ExportFormat::M3u}, std::pair{&aria2, ExportFormat::Aria2},
          std::pair{&thunder, ExportFormat::Thunder}}) {
        if (parser.isSet(*option)) {
            ++outputs;
            c.format = format;
            c.file = parser.value(*option);
            if (c.file.isEmpty())
                return usageError(u"--%1 needs a file name"_s.arg(option->names().front()));
        }
    }
    if (parser.isSet(list))
        ++outputs;
    if (c.download)
        ++outputs;
    if (outputs > 1)
        return usageError(u"give one of --m3u, --aria2, --thunder, --list, --download"_s);
    if (parser.isSet(jobs)) {
        bool ok = false;
        c.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || c.jobs < 1)
            return usageError(
                u"--jobs wants a number of 1 or more, got \"%1\""_s.arg(parser.value(jobs)));
        if (c.jobs > CommandLine::kMaxJobs) {
            c.notice = u"--jobs %1: at most %2 episodes are fetched at once from one site; "
                       "taking %2 at once"_s.arg(c.jobs)
                           .arg(CommandLine::kMaxJobs);
            c.jobs = CommandLine::kMaxJobs;
        }
    }
    return c;
}

QString commandLineHelp(const QString& pageHost) {
    return uR"(Usage:
  tamsel [ADDRESS]               open the windows (and resolve ADDRESS in them, as 解析 does)
  tamsel resolve ADDRESS [--quality Q] [--json] [--timeout SECONDS] [--proxy URL]
  tamsel series ADDRESS --quality Q [--m3u FILE | --aria2 FILE [-o TEMPLATE] | --thunder FILE
                        | --list] [--episodes RANGES] [--archive FILE] [--jobs N]
                        [--timeout SECONDS] [--proxy URL]
  tamsel series ADDRESS --quality Q --download DIR [-o TEMPLATE] [--episodes RANGES]
                        [--archive FILE] [--jobs N] [--force] [--json] [--limit-rate RATE]
                        [--aria2-rpc URL] [--timeout SECONDS] [--proxy URL]
  tamsel download ADDRESS [--quality Q] [-d DIR] [-o TEMPLATE] [--archive FILE] [--force]
                          [--json] [--limit-rate RATE] [--aria2-rpc URL] [--timeout SECONDS]
                          [--proxy URL]
  tamsel --help | --version

resolve   resolves one video page as the main window does and prints the stream address of
          quality Q (default: the best offered); with --json, one JSON object with the page
          address, title, video id, every offered quality with its address and the episode list.
series    resolves every episode of the page's episode list (or those --episodes names), N at a
          time, and writes an M3U playlist, an aria2 input file, Thunder links, or plain
          addresses (--list, the default, to standard output; FILE "-" is standard output too).
          Each address is written once. An episode whose fetch fails is tried once more, then
          named on standard error with its cause; the others are still written. With --download
          it saves every episode into DIR instead.
download  saves the video of quality Q (default: the best offered) into DIR (default: the
          current folder) as "<title> <quality>.<ext>", or as -o says. It goes to FILE.part
          first and becomes FILE only when complete; an interrupted download continues where it
          stopped on the next run. A finished file is never replaced without --force. With
          --aria2-rpc the address goes to a running aria2 instead (default
          http://127.0.0.1:6800/jsonrpc; a secret as http://token:SECRET@host:port/jsonrpc).

Options:
  --quality Q          350 (标清), 1000 (高清), 1300 (超清), 720p or 1080p
  --timeout SECONDS    time limit of each fetch; for a download, no data for this long counts
                       as a dropped line (default 30)
  --json               resolve: one JSON object; download and series --download: one JSON
                       object per file (path, bytes, address, title) on standard output
  --jobs N             episodes at once (default 4; 2 for --download); at most 16, more are
                       taken as 16
  -d, --download DIR   the folder the files go into (series: save instead of export)
  -o, --output TEMPLATE
                       the file's name, or a template of it, inside DIR: {title} (the episode
                       as the page names it), {series}, {episode} (its number in the list;
                       {episode:02} pads it to two digits), {quality} (标清 … 1080P), {id} (the
                       video id) and {ext}; "/" makes a folder inside DIR. Default:
                       "{title} {quality}.{ext}". What a field gives is made safe for the file
                       system and stays inside DIR.
  --episodes RANGES    series: only these episodes, by their number in the list: 1-3,7,10-
  --archive FILE       skip the episodes FILE lists as saved, and add each one saved now (its
                       video id and quality, one a line); a file moved or renamed since is still
                       skipped
  --force              replace a finished file of the same name
  --limit-rate RATE    at most RATE bytes a second for Tamsel's own downloads: 500K, 2M, 1.5M
  --proxy URL          the proxy for every request: http://host:port, socks5h://host:port …;
                       "" for none, whatever http_proxy and its kin say
  --aria2-rpc URL      hand the addresses to a running aria2 instead of saving them
  --no-sandbox         the windows' browser runs without Chromium's sandbox, which it cannot have
                       as root (the same as QTWEBENGINE_DISABLE_SANDBOX=1); for trusted pages only

ADDRESS is a video page address of the site (text around it is cut away as the window does);
a film name can only be searched in the window. Given alone, ADDRESS must begin with a scheme
(http://) or the site's host; any other word is taken for a command. Only http and https stream
addresses are printed or written; a quality whose address is anything else counts as failed.
Options go after the command; before it, only Qt's own window options (-platform …).

Exit status:
  0    success (also when --archive left nothing new to do)
  1    a resolution, export or download failed (also when only some episodes failed)
  2    usage error: an unknown option, a bad value, an episode range past the end
  130  interrupted by Ctrl+C (SIGINT); the .part files continue on the next run
  143  ended by SIGTERM; the .part files continue on the next run

Examples:
  tamsel series http://%1/ptv/vplay/2253753.html --quality 1000 --m3u series.m3u
  tamsel download http://%1/ptv/vplay/2253753.html --quality 1000 -d ~/Videos
  tamsel series http://%1/ptv/vplay/2253753.html --quality 720p --download ~/Videos \
      --episodes 1-3,7,10- -o "{series}/{episode:02} {title}.{ext}" --archive ~/Videos/saved.txt
)"_s.arg(pageHost);
}
