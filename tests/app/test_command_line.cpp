// What the program's arguments ask for: the windows, help, the version, the two commands with
// their options, and every usage error with a message that says what is wrong.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using Kind = CommandLine::Kind;

const QString kHost = u"www.letv.com"_s;
const QString kPage = u"http://www.letv.com/ptv/vplay/2253753.html"_s;

// parseCommandLine reads the list as a whole argv with the program name first, so each case lists
// only the words after it.
CommandLine parse(QStringList args) {
    args.prepend(u"tamsel"_s);
    return parseCommandLine(args, kHost);
}

// Qt's own window options, such as -platform or -style, may stand before nothing else and still
// give the windows; help and version are reached by a flag, by the bare word help, or by -h and
// --help after either command.
TEST(CommandLineParse, WindowsHelpAndVersion) {
    // Each pair is the arguments after the program name and the kind they must parse to.
    const std::pair<QStringList, Kind> cases[] = {
        {{}, Kind::Window},
        {{u"-platform"_s, u"xcb"_s}, Kind::Window}, // Qt's own options stay the window's
        {{u"--platform"_s, u"offscreen"_s, u"-reverse"_s}, Kind::Window},
        {{u"-style=fusion"_s, u"-qwindowgeometry"_s, u"800x500+0+0"_s}, Kind::Window},
        {{u"--help"_s}, Kind::Help},
        {{u"-h"_s}, Kind::Help},
        {{u"help"_s}, Kind::Help},
        {{u"resolve"_s, u"--help"_s}, Kind::Help},
        {{u"series"_s, u"-h"_s}, Kind::Help},
        {{u"--version"_s}, Kind::Version},
        {{u"-v"_s}, Kind::Version},
    };
    // The joined arguments are printed on failure, so a failing case can be told from the others
    // in the table.
    for (const auto& [args, kind] : cases)
        EXPECT_EQ(parse(args).kind, kind) << args.join(u' ').toStdString();
}

// What the desktop opens with Tamsel (Exec=tamsel %u), or the user gives it alone, is an address
// for the windows to resolve: one with a scheme, or one that starts with the page host. A bare
// word stays a usage error, so a mistyped command is still caught.
TEST(CommandLineParse, AnAddressAloneOpensTheWindowsOnIt) {
    // Each pair is the lone argument and the address expected back; every address comes back
    // exactly as given, query included, with no scheme added to the host-only one.
    const std::pair<QString, QString> cases[] = {
        {kPage, kPage},
        {u"https://%1/ptv/vplay/7.html?x=1"_s.arg(kHost),
         u"https://%1/ptv/vplay/7.html?x=1"_s.arg(kHost)},
        {u"%1/ptv/vplay/7.html"_s.arg(kHost), u"%1/ptv/vplay/7.html"_s.arg(kHost)},
        {u"http://example.org/a"_s, u"http://example.org/a"_s},
    };
    for (const auto& [arg, address] : cases) {
        const CommandLine c = parse({arg});
        EXPECT_EQ(c.kind, Kind::Window) << arg.toStdString();
        EXPECT_EQ(c.address, address);
    }
    // With no argument the windows open on no address at all.
    EXPECT_TRUE(parse({}).address.isEmpty());
    // None of these has a scheme or begins with the host: a misspelt command, a film name and a
    // path without its host all stay unknown commands.
    for (const QString& word : {u"reslove"_s, u"示例电影"_s, u"ptv/vplay/7.html"_s}) {
        const CommandLine c = parse({word});
        EXPECT_EQ(c.kind, Kind::UsageError) << word.toStdString();
        EXPECT_TRUE(c.message.contains(u"unknown command"_s)) << c.message.toStdString();
    }
    // The help's synopsis shows that an address may follow the bare program name.
    EXPECT_TRUE(commandLineHelp(kHost).contains(u"tamsel [ADDRESS]"_s));
}

// Defaults when only the address is given: no quality, so none is chosen yet; plain output rather
// than JSON; and the built-in timeout.
TEST(CommandLineParse, ResolveAndItsOptions) {
    CommandLine c = parse({u"resolve"_s, kPage});
    EXPECT_EQ(c.kind, Kind::Resolve);
    EXPECT_EQ(c.address, kPage);
    EXPECT_EQ(c.quality, std::nullopt);
    EXPECT_FALSE(c.json);
    EXPECT_EQ(c.timeoutMs, CommandLine::kDefaultTimeoutMs);

    // Options may stand on both sides of the address, and an address holding blanks is kept as one
    // argument, surrounding words included.
    c = parse({u"resolve"_s, u"--json"_s, u"--quality"_s, u"720P"_s, u"see "_s + kPage + u" now"_s,
               u"--timeout"_s, u"1.5"_s});
    EXPECT_EQ(c.kind, Kind::Resolve);
    EXPECT_EQ(c.address, u"see "_s + kPage + u" now"_s); // normalised later, as the window does
    // 720P is the fourth quality, slot 3.
    EXPECT_EQ(c.quality, 3);
    EXPECT_TRUE(c.json);
    // The timeout is given in seconds and may be fractional: 1.5 seconds is stored as 1500
    // milliseconds.
    EXPECT_EQ(c.timeoutMs, 1500);

    // Each quality text maps to a slot from 0 to 4: the three bitrates 350, 1000 and 1300 to 0 to
    // 2, 720p and 1080p to 3 and 4 in either case, and the Chinese names 标清 and 超清 to 0 and 2.
    const std::pair<QString, int> qualities[] = {{u"350"_s, 0},  {u"1000"_s, 1},  {u"1300"_s, 2},
                                                 {u"720p"_s, 3}, {u"1080p"_s, 4}, {u"标清"_s, 0},
                                                 {u"超清"_s, 2}, {u"1080P"_s, 4}};
    // The --quality=VALUE form is checked here; the separate-argument form was checked above.
    for (const auto& [text, slot] : qualities)
        EXPECT_EQ(parse({u"resolve"_s, kPage, u"--quality="_s + text}).quality, slot)
            << text.toStdString();
}

TEST(CommandLineParse, SeriesAndItsOutputs) {
    // options are appended after a fixed series command at quality 1000; format, file and jobs are
    // what that must yield.
    struct Case {
        QStringList options;
        ExportFormat format;
        QString file;
        int jobs;
    };
    // Without an output option a series is listed with four jobs; a file name of "-" is stored as
    // it stands, and a name with a blank stays one argument.
    const Case cases[] = {
        {{}, ExportFormat::List, {}, 4},
        {{u"--list"_s, u"--jobs"_s, u"1"_s}, ExportFormat::List, {}, 1},
        {{u"--m3u"_s, u"a.m3u"_s}, ExportFormat::M3u, u"a.m3u"_s, 4},
        {{u"--aria2=b.txt"_s, u"--jobs=6"_s}, ExportFormat::Aria2, u"b.txt"_s, 6},
        {{u"--m3u"_s, u"-"_s}, ExportFormat::M3u, u"-"_s, 4}, // standard output
        {{u"--thunder"_s, u"c d.txt"_s}, ExportFormat::Thunder, u"c d.txt"_s, 4},
    };
    for (const Case& k : cases) {
        const CommandLine c =
            parse(QStringList{u"series"_s, kPage, u"--quality"_s, u"1000"_s} + k.options);
        SCOPED_TRACE(k.options.join(u' ').toStdString());
        // The message is printed on failure, so a case that turned into a usage error shows why.
        EXPECT_EQ(c.kind, Kind::Series) << c.message.toStdString();
        // Quality 1000 is slot 1 whatever output options follow.
        EXPECT_EQ(c.quality, 1);
        EXPECT_EQ(c.format, k.format);
        EXPECT_EQ(c.file, k.file);
        EXPECT_EQ(c.jobs, k.jobs);
    }
}

TEST(CommandLineParse, DownloadAndSeriesDownloadWithTheirOptions) {
    // A bare download has no quality, directory, output name or aria2 address; each is empty
    // rather than a default path.
    CommandLine c = parse({u"download"_s, kPage});
    EXPECT_EQ(c.kind, Kind::Download);
    EXPECT_TRUE(c.download);
    EXPECT_FALSE(c.quality.has_value());
    EXPECT_EQ(c.directory, QString());
    EXPECT_EQ(c.outputFile, QString());
    EXPECT_EQ(c.aria2Rpc, QString());

    // -o fills outputFile, and --timeout=5 becomes 5000 milliseconds, as with resolve.
    c = parse({u"download"_s, kPage, u"--quality=1000"_s, u"-o"_s, u"a.mp4"_s, u"--force"_s,
               u"--json"_s, u"--timeout=5"_s});
    EXPECT_EQ(c.quality, 1);
    EXPECT_EQ(c.outputFile, u"a.mp4"_s);
    EXPECT_TRUE(c.force && c.json);
    EXPECT_EQ(c.timeoutMs, 5000);

    // -d sets the directory, and the aria2 address is kept verbatim, credentials included.
    c = parse({u"download"_s, kPage, u"-d"_s, u"films"_s, u"--aria2-rpc"_s,
               u"http://token:s@127.0.0.1:6800/jsonrpc"_s});
    EXPECT_EQ(c.directory, u"films"_s);
    EXPECT_EQ(c.aria2Rpc, u"http://token:s@127.0.0.1:6800/jsonrpc"_s);

    // A series with --download DIR takes its jobs default of 2 from the download case, not the
    // export default that the table above expects.
    c = parse({u"series"_s, kPage, u"--quality=350"_s, u"--download"_s, u"films"_s});
    EXPECT_EQ(c.kind, Kind::Series);
    EXPECT_TRUE(c.download);
    EXPECT_EQ(c.directory, u"films"_s);
    EXPECT_EQ(c.jobs, 2);
    // An explicit --jobs overrides the download default.
    c = parse({u"series"_s, kPage, u"--quality=350"_s, u"--download=films"_s, u"--jobs=4"_s});
    EXPECT_EQ(c.jobs, 4);
    // Without --download a series is an export, as before.
    c = parse({u"series"_s, kPage, u"--quality=350"_s});
    EXPECT_FALSE(c.download);
    EXPECT_EQ(c.jobs, CommandLine::kDefaultJobs);
}

TEST(CommandLineParse, UsageErrorsSayWhatIsWrong) {
    // Each pair is the arguments and a piece the message must contain; the cases show that options
    // belong to commands, that only one output may be chosen, that template fields, ranges, rates,
    // proxies, timeouts and jobs are checked, and that only Qt's options may precede a command.
    const std::pair<QStringList, QString> cases[] = {
        {{u"play"_s, kPage}, u"unknown command \"play\""_s},
        {{u"resolve"_s}, u"resolve needs a page address"_s},
        {{u"series"_s, u"--quality"_s, u"350"_s}, u"series needs a page address"_s},
        {{u"resolve"_s, u"示例电影"_s},
         u"\"示例电影\" is not a page address of www.letv.com; a film "
         "name can only be searched in the window"_s},
        {{u"resolve"_s, u""_s}, u"is not a page address"_s},
        {{u"resolve"_s, kPage, kPage}, u"takes one page address, got 2"_s},
        {{u"resolve"_s, kPage, u"--quality"_s, u"4k"_s}, u"unknown quality \"4k\""_s},
        {{u"resolve"_s, kPage, u"--quality"_s}, u"Missing value after '--quality'."_s},
        {{u"resolve"_s, kPage, u"--m3u"_s, u"x"_s}, u"Unknown option 'm3u'."_s},
        {{u"series"_s, kPage, u"--json"_s, u"--quality"_s, u"350"_s},
         u"series takes --json only with --download"_s},
        {{u"download"_s, kPage, u"-o"_s, u"{titel}.{ext}"_s}, u"unknown field {titel}"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--download=d"_s, u"-o"_s, u"{a}/{b}"_s},
         u"unknown fields {a}, {b}"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--m3u=a"_s, u"-o"_s, u"{title}"_s},
         u"-o names the files of --download, --aria2-rpc or --aria2"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--aria2=a"_s, u"-o"_s, u"/x/{title}"_s},
         u"without a leading /"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--episodes=3-1"_s},
         u"--episodes: \"3-1\" runs backwards"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--episodes"_s, u"x"_s},
         u"--episodes: \"x\" is no episode number"_s},
        {{u"resolve"_s, kPage, u"--episodes=1"_s}, u"Unknown option 'episodes'."_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--archive="_s}, u"--archive needs a file"_s},
        {{u"download"_s, kPage, u"--limit-rate=fast"_s}, u"--limit-rate wants bytes a second"_s},
        {{u"download"_s, kPage, u"--limit-rate=0"_s}, u"--limit-rate wants bytes a second"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--limit-rate=1M"_s},
         u"--limit-rate caps Tamsel's own downloads"_s},
        {{u"download"_s, kPage, u"--limit-rate=1M"_s, u"--aria2-rpc"_s, u"http://h:6800/jsonrpc"_s},
         u"not a hand-off to aria2"_s},
        {{u"resolve"_s, kPage, u"--proxy=ftp://h:21"_s}, u"a proxy of kind \"ftp\" is not known"_s},
        {{u"resolve"_s, kPage, u"--proxy=http://h:3128/path"_s}, u"has no path"_s},
        {{u"resolve"_s, kPage, u"--proxy=http://h :1"_s}, u"no blanks"_s},
        {{u"resolve"_s, kPage, u"--proxy=http://:1"_s}, u"is no proxy address"_s},
        {{u"download"_s, kPage, u"--jobs=2"_s}, u"Unknown option 'jobs'."_s},
        {{u"resolve"_s, kPage, u"--aria2-rpc=http://h/"_s}, u"Unknown option 'aria2-rpc'."_s},
        {{u"download"_s, kPage, u"--aria2-rpc"_s, u"http:token:s3cret@h:6800/jsonrpc"_s},
         u"--aria2-rpc: the aria2 address is not of the form http://host:port/jsonrpc"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--download=d"_s, u"--m3u=a"_s},
         u"give one of --m3u, --aria2, --thunder, --list, --download"_s},
        {{u"resolve"_s, kPage, u"--timeout"_s, u"0"_s}, u"--timeout wants seconds above 0"_s},
        {{u"resolve"_s, kPage, u"--timeout"_s, u"soon"_s}, u"--timeout wants seconds"_s},
        {{u"resolve"_s, kPage, u"--timeout"_s, u"inf"_s}, u"--timeout wants seconds"_s},
        {{u"series"_s, kPage}, u"series needs --quality"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--m3u=a"_s, u"--list"_s},
         u"give one of --m3u, --aria2, --thunder, --list"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--m3u="_s}, u"--m3u needs a file name"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--jobs=0"_s}, u"--jobs wants a number"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--jobs=many"_s}, u"--jobs wants a number"_s},
        {{u"series"_s, kPage, u"--quality=350"_s, u"--list"_s, u"out.txt"_s},
         u"--list writes the addresses to standard output and takes no file"_s},
        // Before the command only Qt's own options may stand.
        {{u"--quality"_s, u"1000"_s, u"resolve"_s, kPage}, u"unknown option \"--quality\""_s},
        {{u"--bogus"_s}, u"unknown option \"--bogus\""_s},
        {{u"-V"_s}, u"unknown option \"-V\""_s},
        {{u"-platform"_s, u"xcb"_s, u"--bogus"_s}, u"unknown option \"--bogus\""_s},
    };
    for (const auto& [args, message] : cases) {
        const CommandLine c = parse(args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(c.kind, Kind::UsageError);
        // Only containment is checked, so a message may carry more text around the expected piece.
        EXPECT_TRUE(c.message.contains(message)) << c.message.toStdString();
        // One case gives an aria2 address carrying a credential; no usage message may repeat it,
        // and this is checked for every case.
        EXPECT_FALSE(c.message.contains(u"s3cret"_s)) << c.message.toStdString();
    }
}

// More jobs than sixteen are taken as sixteen, and said.
TEST(CommandLineParse, JobsAboveWhatIsFetchedAtOnceAreClampedAndSaid) {
    // Forty jobs are not refused but cut to kMaxJobs, with a notice that says so.
    const CommandLine c = parse({u"series"_s, kPage, u"--quality=350"_s, u"--jobs=40"_s});
    EXPECT_EQ(c.kind, Kind::Series);
    EXPECT_EQ(c.jobs, CommandLine::kMaxJobs);
    EXPECT_EQ(CommandLine::kMaxJobs, 16);
    EXPECT_TRUE(c.notice.contains(u"taking 16 at once"_s)) << c.notice.toStdString();
    // Exactly sixteen is kept without a notice, so the clamp acts only above the bound.
    EXPECT_EQ(parse({u"series"_s, kPage, u"--quality=350"_s, u"--jobs=16"_s}).notice, QString());
    // The help states the same bound.
    EXPECT_TRUE(commandLineHelp(kHost).contains(u"at most 16"_s));
}

TEST(CommandLineParse, TemplatesRangesArchiveRateAndProxyArePassedAlong) {
    // A download taking a template, an archive, a rate and a proxy together must still parse as
    // Download.
    CommandLine c =
        parse({u"download"_s, kPage, u"-d"_s, u"films"_s, u"--output"_s,
               u"{series}/{episode:02} {title}.{ext}"_s, u"--archive"_s, u"a.txt"_s,
               u"--limit-rate"_s, u"1.5M"_s, u"--proxy"_s, u"socks5h://127.0.0.1:1080"_s});
    EXPECT_EQ(c.kind, Kind::Download) << c.message.toStdString();
    EXPECT_EQ(c.directory, u"films"_s);
    // The template's {series}/ part makes the names include folders.
    EXPECT_TRUE(c.names.namesFolders());
    EXPECT_EQ(c.archive, u"a.txt"_s);
    // 1.5M is read as 1.5 × 1048576 bytes, which is 1572864, or 1536 × 1024.
    EXPECT_EQ(c.limitRate, 1536 * 1024);
    EXPECT_EQ(c.proxy, u"socks5h://127.0.0.1:1080"_s);

    // Ranges are comma-separated and may be left open at the end, as in 10-; any of them makes the
    // selection other than all.
    c = parse({u"series"_s, kPage, u"--quality=350"_s, u"--episodes"_s, u"1-3,7,10-"_s});
    EXPECT_EQ(c.kind, Kind::Series) << c.message.toStdString();
    EXPECT_FALSE(c.episodes.all());
    EXPECT_EQ(c.proxy, std::nullopt); // the environment's
    // Without --limit-rate no rate is set, as opposed to a rate of zero.
    EXPECT_EQ(c.limitRate, std::nullopt);
    // An empty proxy is no proxy, whatever the environment says; it is given, not left out.
    EXPECT_EQ(parse({u"resolve"_s, kPage, u"--proxy"_s, u""_s}).proxy, QString());
    // A proxy without a scheme is accepted and stored unchanged.
    EXPECT_EQ(parse({u"resolve"_s, kPage, u"--proxy=127.0.0.1:3128"_s}).proxy, u"127.0.0.1:3128"_s);
    // Unlike --m3u, an aria2 export takes an -o template, folders included.
    EXPECT_EQ(parse({u"series"_s, kPage, u"--quality=350"_s, u"--aria2=x"_s, u"-o"_s,
                     u"{series}/{title}.{ext}"_s})
                  .kind,
              Kind::Series);
}

// Suffixes K, M and G, in either case, are powers of 1024, and fractions are allowed; zero,
// negative values, trailing units, empty text, exponent notation and a value too big for qint64
// all give no rate.
TEST(CommandLineParse, RatesAreReadAsCurlWritesThem) {
    const std::pair<QString, std::optional<qint64>> cases[] = {
        {u"500K"_s, 500 * 1024}, {u"2M"_s, 2 * 1024 * 1024},    {u"1.5M"_s, 1536 * 1024},
        {u"100"_s, 100},         {u"1g"_s, 1024 * 1024 * 1024}, {u"2m"_s, 2 * 1024 * 1024},
        {u"0"_s, std::nullopt},  {u"-1K"_s, std::nullopt},      {u"1KB/s"_s, std::nullopt},
        {u""_s, std::nullopt},   {u"1e9"_s, std::nullopt},      {u"99999999999G"_s, std::nullopt},
    };
    // 99999999999G would be about 1.07 × 10^20 bytes, beyond qint64, so it is refused rather than
    // wrapped.
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(parseRate(text), bytes) << text.toStdString();
}

// Each option once, every exit status in a table, and --json shown for series --download.
TEST(CommandLineParse, HelpListsEachOptionOnceAndEveryExitStatus) {
    const QString help = commandLineHelp(kHost);
    // The options block is the text after "Options:" up to the next blank line, so mentions
    // elsewhere in the help are not counted.
    const QString options = help.section(u"Options:"_s, 1).section(u"\n\n"_s, 0, 0);
    for (const QString& option :
         {u"--quality"_s, u"--timeout"_s, u"--json"_s, u"--jobs"_s, u"--output"_s, u"--episodes"_s,
          u"--archive"_s, u"--force"_s, u"--limit-rate"_s, u"--proxy"_s, u"--aria2-rpc"_s,
          u"--download"_s}) {
        // An option counts as listed only at the start of a line, after two spaces and an optional
        // short form such as "-o, "; the multiline flag lets ^ match every line, and \b stops a
        // longer word-continued name from counting.
        const QRegularExpression listed(u"^  (-[a-z], )?"_s + QRegularExpression::escape(option) +
                                            u"\\b"_s,
                                        QRegularExpression::MultilineOption);
        qsizetype count = 0;
        for (auto it = listed.globalMatch(options); it.hasNext(); it.next())
            ++count;
        // Exactly one listing each: zero means a missing option, and two means a duplicate.
        EXPECT_EQ(count, 1) << option.toStdString();
    }
    // The spaces around each status keep "  1 " from matching inside "  130 ", where the 1 is
    // followed by 3.
    for (const QString& status : {u"  0 "_s, u"  1 "_s, u"  2 "_s, u"  130 "_s, u"  143 "_s})
        EXPECT_TRUE(help.section(u"Exit status:"_s, 1).contains(status)) << status.toStdString();
    // The synopsis of series --download wraps after --episodes, with its continuation indented by
    // 24 spaces, and ends with --json.
    EXPECT_TRUE(help.contains(u"--download DIR [-o TEMPLATE] [--episodes RANGES]\n"
                              "                        [--archive FILE] [--jobs N] [--force] "
                              "[--json]"_s));
}

// The help names both commands, the unit of the timeout, and a page prefix built from the
// configured host.
TEST(CommandLineParse, HelpNamesBothCommandsAndTheConfiguredHost) {
    const QString help = commandLineHelp(kHost);
    for (const QString& part : {u"tamsel resolve ADDRESS"_s, u"tamsel series ADDRESS"_s,
                                u"--timeout SECONDS"_s, u"http://www.letv.com/ptv/vplay/"_s})
        EXPECT_TRUE(help.contains(part)) << part.toStdString();
}

} // namespace
