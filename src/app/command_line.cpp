#include "app/command_line.h"

#include <cmath>

#include <QCommandLineParser>
#include <QRegularExpression>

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
    const QCommandLineOption output(u"o"_s, {}, u"FILE"_s);
    const QCommandLineOption directory(QStringList{u"d"_s, u"download"_s}, {}, u"DIR"_s);
    const QCommandLineOption force(u"force"_s);
    const QCommandLineOption aria2Rpc(u"aria2-rpc"_s, {}, u"URL"_s);
    parser.addOptions({help, quality, timeout});
    if (series || download)
        parser.addOption(aria2Rpc);
    parser.addOption(json);
    if (series)
        parser.addOptions({m3u, aria2, thunder, list, jobs, directory, force});
    if (download)
        parser.addOptions({output, directory, force});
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
    if (download || (series && (parser.isSet(aria2Rpc) || parser.isSet(directory)))) {
        c.download = true;
        c.aria2Rpc = parser.isSet(aria2Rpc) ? parser.value(aria2Rpc) : QString();
        if (parser.isSet(aria2Rpc) && c.aria2Rpc.isEmpty())
            c.aria2Rpc = QString::fromLatin1(Aria2Rpc::kDefaultEndpoint);
        c.directory = parser.isSet(directory) ? parser.value(directory) : QString();
        c.force = parser.isSet(force);
        if (download && parser.isSet(output)) {
            if (parser.isSet(directory))
                return usageError(u"give -o FILE or -d DIR, not both"_s);
            c.outputFile = parser.value(output);
        }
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
                       "resolving %2 at once"_s.arg(c.jobs)
                           .arg(CommandLine::kMaxJobs);
            c.jobs = CommandLine::kMaxJobs;
        }
    }
    return c;
}

QString commandLineHelp(const QString& pageHost) {
    return uR"(Usage:
  tamsel [ADDRESS]               open the windows (and resolve ADDRESS in them, as 解析 does)
  tamsel resolve ADDRESS [--quality Q] [--json] [--timeout SECONDS]
  tamsel series ADDRESS --quality Q [--m3u FILE | --aria2 FILE | --thunder FILE | --list]
                         [--jobs N] [--timeout SECONDS]
  tamsel download ADDRESS [--quality Q] [-o FILE | -d DIR] [--timeout SECONDS] [--force]
                          [--json] [--aria2-rpc URL]
  tamsel series ADDRESS --quality Q --download DIR [--jobs N] [--force] [--aria2-rpc URL]
  tamsel --help | --version

resolve   resolves one video page as the main window does and prints the stream address of
          quality Q (default: the best offered); with --json, one JSON object with the page
          address, title, video id, every offered quality with its address and the episode list.
series    resolves every episode of the page's episode list, N at a time (default 4), and writes
          an M3U playlist, an aria2 input file, Thunder links, or plain addresses (--list, the
          default, to standard output; FILE "-" is standard output too). Each address is written
          once. An episode whose fetch fails is tried once more, then named on standard error
          with its cause; the others are still written.
download  saves the video of quality Q (default: the best offered) as FILE, or in DIR under
          "<title> <quality>.<suffix>". It goes to FILE.part first and becomes FILE only when
          complete; an interrupted download continues where it stopped on the next run. A
          finished file is never replaced without --force. With --aria2-rpc the address goes
          to a running aria2 instead (default http://127.0.0.1:6800/jsonrpc; a secret as
          http://token:SECRET@host:port/jsonrpc). series --download saves every episode into
          DIR, 2 at once unless --jobs says otherwise.

Options:
  --quality Q        350 (标清), 1000 (高清), 1300 (超清), 720p or 1080p
  --timeout SECONDS  time limit of each fetch (default 30)
  --jobs N           episodes resolved at once (default 4; 2 for --download); at most 6, more
                     are taken as 6
  --timeout SECONDS  for a download: no data for this long counts as a dropped line
  --json             download: one JSON object per file (path, bytes, address) on stdout
  --no-sandbox       the windows' browser runs without Chromium's sandbox, which it cannot have
                     as root (the same as QTWEBENGINE_DISABLE_SANDBOX=1); for trusted pages only

ADDRESS is a video page address of the site (text around it is cut away as the window does);
a film name can only be searched in the window. Given alone, ADDRESS must begin with a scheme
(http://) or the site's host; any other word is taken for a command. Only http and https stream
addresses are printed or written; a quality whose address is anything else counts as failed.
Options go after the command; before it, only Qt's own window options (-platform …).

Exit status: 0 success, 1 resolution or download failed (also when some episodes failed),
2 usage error.

Example:
  tamsel series http://%1/ptv/vplay/2253753.html --quality 1000 --m3u series.m3u
  tamsel download http://%1/ptv/vplay/2253753.html --quality 1000 -d ~/Videos
)"_s.arg(pageHost);
}
