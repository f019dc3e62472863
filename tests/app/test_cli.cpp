// The window-free commands as a user runs them, against the loopback site: exact addresses and
// JSON, a whole series in every format compared with its fixture, a series with a failing
// episode, the exit statuses, and that a command needs no display and loads no player or
// browser. Each run is a process of its own with no display to connect to.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "site/site_suite.h"
#include "support/export_fixtures.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

const QString kTail = u"%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7%26tag%3Dletv"
                      "%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D"_s;
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// No display at all, and a platform that would abort a GUI application without one.
QProcessEnvironment headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return env;
}

class CommandLineRuns : public SiteSuite {
protected:
    static QString page(int id) { return site->pageAddress(id); }
    static QString stream(int id, const QString& quality) {
        return site->streamAddress(id, quality) + kTail;
    }

    // The probe: tamsel's command line against the loopback site.
    static Outcome probe(const QStringList& arguments, const QString& workingDirectory = {}) {
        QProcessEnvironment env = headless();
        env.insert(u"TAMSEL_PROBE_SITE"_s, site->authority());
        return run(QStringLiteral(TAMSEL_CLI_PROBE), arguments, env, workingDirectory);
    }
    static Outcome run(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& env, const QString& workingDirectory = {}) {
        QProcess process;
        process.setProcessEnvironment(env);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(program, arguments);
        Outcome r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            r.err = u"(did not finish)"_s;
            return r;
        }
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err += QString::fromUtf8(process.readAllStandardError());
        return r;
    }
};

TEST_F(CommandLineRuns, ResolvePrintsTheAddressOfEachQualityAndTheBestByDefault) {
    struct Case {
        int id;
        QStringList options;
        QString address;
    };
    const Case cases[] = {
        {1001, {}, stream(1001, u"1080p"_s)},
        {1001, {u"--quality"_s, u"350"_s}, stream(1001, u"350"_s)},
        {1001, {u"--quality"_s, u"1000"_s}, stream(1001, u"1000"_s)},
        {1001, {u"--quality"_s, u"1300"_s}, stream(1001, u"1300"_s)},
        {1001, {u"--quality"_s, u"720p"_s}, stream(1001, u"720p"_s)},
        {1001, {u"--quality=1080p"_s}, stream(1001, u"1080p"_s)},
        // The gap page offers 350 and 1000; its 720p lies past the missing 1300 and is not read.
        {1002, {}, stream(1002, u"1000"_s)},
        {1002, {u"--quality"_s, u"350"_s}, stream(1002, u"350"_s)},
        {2003, {u"--quality"_s, u"标清"_s}, stream(2003, u"350"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.id) + u' ' + c.options.join(u' ')).toStdString());
        const Outcome r = probe(QStringList{u"resolve"_s, page(c.id)} + c.options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.address + u'\n');
        EXPECT_EQ(r.err, QString());
    }
}

// The play API takes the key of its own clock (UTC+8): a machine set to any other zone, the
// loopback site's left as it is, still resolves.
TEST_F(CommandLineRuns, ResolveWorksWhateverTheMachinesTimeZone) {
    for (const QString& zone : {u"UTC"_s, u"America/New_York"_s, u"Europe/Berlin"_s,
                                u"Asia/Tokyo"_s, u"Asia/Kolkata"_s}) {
        SCOPED_TRACE(zone.toStdString());
        QProcessEnvironment env = headless();
        env.insert(u"TAMSEL_PROBE_SITE"_s, site->authority());
        env.insert(u"TZ"_s, zone);
        const Outcome r = run(QStringLiteral(TAMSEL_CLI_PROBE), {u"resolve"_s, page(1001)}, env);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, stream(1001, u"1080p"_s) + u'\n');
    }
}

TEST_F(CommandLineRuns, ResolveNormalisesPastedTextAsTheWindowDoes) {
    const Outcome r =
        probe({u"resolve"_s, u"看这个 "_s + page(1001) + u" 很好看"_s, u"--quality=350"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, stream(1001, u"350"_s) + u'\n');
}

TEST_F(CommandLineRuns, ResolveJsonHoldsPageTitleIdQualitiesAndEpisodes) {
    const auto qualities = [](int id, const QStringList& codes) {
        const QMap<QString, QString> names{{u"350"_s, u"标清"_s},
                                           {u"1000"_s, u"高清"_s},
                                           {u"1300"_s, u"超清"_s},
                                           {u"720p"_s, u"720P"_s},
                                           {u"1080p"_s, u"1080P"_s}};
        QJsonArray list;
        for (const QString& code : codes)
            list.append(QJsonObject{
                {u"quality"_s, code}, {u"name"_s, names[code]}, {u"address"_s, stream(id, code)}});
        return list;
    };
    const auto episodes = [](const QList<std::pair<QString, int>>& list) {
        QJsonArray out;
        for (const auto& [title, id] : list)
            out.append(QJsonObject{{u"title"_s, title}, {u"page"_s, page(id)}});
        return out;
    };
    struct Case {
        int id;
        QJsonObject expected;
    };
    const Case cases[] = {
        {1001,
         {{u"page"_s, page(1001)},
          {u"title"_s, u"示例电影第1集"_s},
          {u"videoId"_s, u"1001"_s},
          {u"qualities"_s,
           qualities(1001, {u"350"_s, u"1000"_s, u"1300"_s, u"720p"_s, u"1080p"_s})},
          {u"episodes"_s, episodes({{u"示例电影第1集"_s, 1001}})}}},
        {1002,
         {{u"page"_s, page(1002)},
          {u"title"_s, u"示例视频1002"_s},
          {u"videoId"_s, u"1002"_s},
          {u"qualities"_s, qualities(1002, {u"350"_s, u"1000"_s})},
          {u"episodes"_s, episodes({{u"示例视频1002"_s, 1002}})}}},
        {2002,
         {{u"page"_s, page(2002)},
          {u"title"_s, u"示例剧集第2集"_s},
          {u"videoId"_s, u"2002"_s},
          {u"qualities"_s,
           qualities(2002, {u"350"_s, u"1000"_s, u"1300"_s, u"720p"_s, u"1080p"_s})},
          {u"episodes"_s, episodes({{u"示例剧集第1集"_s, 2001},
                                    {u"示例剧集第2集"_s, 2002},
                                    {u"示例剧集第3集"_s, 2003}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Outcome r = probe({u"resolve"_s, page(c.id), u"--json"_s});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // One object on one line, exactly these members.
        EXPECT_EQ(r.out.count(u'\n'), 1);
        EXPECT_EQ(r.out,
                  QString::fromUtf8(QJsonDocument(c.expected).toJson(QJsonDocument::Compact)) +
                      u'\n');
    }
}

TEST_F(CommandLineRuns, FailedResolutionsExitWithOneAndSayWhy) {
    struct Case {
        QStringList arguments;
        QString cause;
    };
    const Case cases[] = {
        {{u"resolve"_s, page(1003)}, u"no 标清 address in the play-API answer"_s},
        // The hanging page: the fetch limit, given in seconds, ends it.
        {{u"resolve"_s, page(1004), u"--timeout"_s, u"1"_s}, u"page fetch failed: timed out"_s},
        {{u"resolve"_s, page(1004), u"--json"_s, u"--timeout=0.5"_s}, u"timed out"_s},
        {{u"resolve"_s, page(4008)}, u"page fetch failed: HTTP 500"_s},
        {{u"resolve"_s, page(1002), u"--quality"_s, u"720p"_s},
         u"quality 720p is not offered (offered: 350, 1000)"_s},
        {{u"series"_s, page(1004), u"--quality=350"_s, u"--timeout=0.5"_s}, u"timed out"_s},
        {{u"series"_s, page(4003), u"--quality=350"_s}, u"the page has no episode list"_s},
        // What a slot holds is printed only when it is a web address.
        {{u"resolve"_s, page(5001), u"--quality=350"_s},
         u"the 350 address is not an http or https address"_s},
        {{u"resolve"_s, page(5002), u"--quality=350"_s, u"--json"_s},
         u"the 350 address is not an http or https address"_s},
        {{u"resolve"_s, page(5003), u"--quality=标清"_s},
         u"the 350 address is not an http or https address"_s},
        // A server whose head never ends is read up to a cap, not for the whole time limit.
        {{u"resolve"_s,
          u"http://%1/bad/endless-head?p=/ptv/vplay/1001.html"_s.arg(site->authority())},
         u"page fetch failed: headers over the size cap"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = probe(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.startsWith(u"tamsel: "_s)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.cause)) << r.err.toStdString();
    }
}

// A head that floods slowly, below its cap: the command ends at its time limit, not seconds
// later while a network thread is still reading.
TEST_F(CommandLineRuns, AFloodingServerEndsTheCommandAtItsTimeLimit) {
    site->setLineRate(2000);
    QElapsedTimer clock;
    clock.start();
    const Outcome r =
        probe({u"resolve"_s,
               u"http://%1/bad/endless-head?p=/ptv/vplay/1001.html"_s.arg(site->authority()),
               u"--timeout"_s, u"1"_s});
    const qint64 ms = clock.elapsed();
    site->setLineRate(0);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"page fetch failed: timed out"_s)) << r.err.toStdString();
    EXPECT_LT(ms, 4000) << "a given-up fetch held the program's end";
}

TEST_F(CommandLineRuns, UsageErrorsExitWithTwoAndTouchNoSite) {
    site->clearRequests();
    const QStringList cases[] = {
        {u"resolve"_s, u"示例电影"_s},
        {u"series"_s, u"示例电影"_s, u"--quality=350"_s},
        {u"resolve"_s},
        {u"resolve"_s, page(1001), u"--quality=4k"_s},
        {u"series"_s, page(2001)},
        {u"series"_s, page(2001), u"--quality=350"_s, u"--m3u"_s, u"a"_s, u"--aria2"_s, u"b"_s},
        {u"frobnicate"_s},
        {u"--quality"_s, u"1000"_s, u"resolve"_s, page(1001)},
        {u"series"_s, page(2001), u"--quality=350"_s, u"--list"_s, u"out.txt"_s},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome r = probe(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(u"tamsel --help"_s)) << r.err.toStdString();
    }
    EXPECT_TRUE(probe({u"resolve"_s, u"示例电影"_s}).err.contains(u"a film name"_s));
    EXPECT_EQ(site->requests(), QStringList());
}

TEST_F(CommandLineRuns, SeriesWritesEachFormatAsItsFixture) {
    QTemporaryDir dir;
    const std::pair<QString, QString> cases[] = {
        {u"--m3u"_s, u"three_episode_series.m3u"_s},
        {u"--aria2"_s, u"three_episode_series.aria2.txt"_s},
        {u"--thunder"_s, u"three_episode_series.thunder.txt"_s},
    };
    for (const auto& [option, name] : cases) {
        SCOPED_TRACE(option.toStdString());
        const QString file = dir.filePath(name);
        // From the middle episode: the list is the whole series.
        const Outcome r = probe(
            {u"series"_s, page(2002), u"--quality"_s, u"1000"_s, option, file, u"--jobs=2"_s});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(asFixture(written.readAll(), site->authority()), fixture(name));
        // Plain progress lines (standard error is no terminal here), then the summary.
        EXPECT_TRUE(r.err.contains(u"[3/3] ok "_s)) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(u"3 of 3 episodes written to "_s + file + u'\n'))
            << r.err.toStdString();
    }
    // The plain list goes to standard output.
    const Outcome r = probe({u"series"_s, page(2001), u"--quality"_s, u"1000"_s, u"--list"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(asFixture(r.out.toUtf8(), site->authority()),
              fixture(u"three_episode_series.list.txt"_s));
}

// A page's title or address may hold a newline, an escape sequence or a right-to-left override:
// whatever the command prints shows them escaped, one line stays one line.
TEST_F(CommandLineRuns, WhatAPagePutsInATitleOrAddressNeverSteersTheTerminal) {
    const auto raw = [](const QString& text) {
        return text.contains(QChar(0x1b)) || text.contains(QChar(0x202e)) ||
               text.contains(QChar(0x07));
    };
    Outcome r = probe({u"resolve"_s, page(6021), u"--quality=350"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"http://h/a%0Ab%1B[2J%E2%80%AE?cvid=12345678901"_s + kTail + u'\n');

    r = probe({u"resolve"_s, page(6021), u"--json"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(u'\n'), 1);
    EXPECT_FALSE(raw(r.out)) << r.out.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json[u"title"_s].toString(), u"恶意\x1b]0;pwned\x07标题\u202e\n第二行\x1b[2J"_s);

    r = probe({u"series"_s, page(6021), u"--quality=350"_s, u"--list"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(raw(r.err)) << r.err.toStdString();
    EXPECT_EQ(r.err, u"[1/1] ok 恶意\\x1b]0;pwned\\x07标题\\u202e\\n第二行\\x1b[2J\n"
                     "1 of 1 episodes written\n"_s);
    EXPECT_EQ(r.out.count(u'\n'), 1);
    EXPECT_FALSE(raw(r.out));
}

// A megabyte of title is taken up to its bound: the export names its file at once.
TEST_F(CommandLineRuns, AMegabyteTitleIsBoundedWhereItIsTaken) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"long.aria2.txt"_s);
    Outcome r = probe({u"series"_s, page(6005), u"--quality=350"_s, u"--aria2"_s, file});
    EXPECT_EQ(r.status, 0) << r.err.left(300).toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("  out=很长的标题"));
    EXPECT_LE(lines[1].size(), 6 + 255);
    EXPECT_LE(r.err.size(), 4000);

    r = probe({u"resolve"_s, page(6005), u"--json"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()[u"title"_s].toString().size(), 1024);
}

// "-" is standard output; a file that cannot be written is found before anything is fetched.
TEST_F(CommandLineRuns, ExportFilesStandardOutputAndAFolderThatIsNotThere) {
    QTemporaryDir dir;
    Outcome r =
        probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--m3u"_s, u"-"_s}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(asFixture(r.out.toUtf8(), site->authority()), fixture(u"three_episode_series.m3u"_s));
    EXPECT_TRUE(r.err.endsWith(u"3 of 3 episodes written\n"_s)) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    site->clearRequests();
    const QString nowhere = dir.filePath(u"missing/series.m3u"_s);
    r = probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--m3u"_s, nowhere});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, u"tamsel: cannot write %1: the folder %2 does not exist\n"_s.arg(
                         nowhere, dir.filePath(u"missing"_s)));
    EXPECT_EQ(site->requests(), QStringList());
}

// A list that names its episode a thousand times asks for it once and lists it once.
TEST_F(CommandLineRuns, AnEpisodeListedAThousandTimesIsExportedOnce) {
    site->clearRequests();
    const Outcome r = probe({u"series"_s, page(6031), u"--quality=350"_s});
    EXPECT_EQ(r.status, 0) << r.err.left(500).toStdString();
    EXPECT_EQ(r.out, stream(6031, u"350"_s) + u'\n');
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/6031.html"_s), 2); // the list, the episode
}

TEST_F(CommandLineRuns, OnATerminalTheProgressIsABar) {
    // script(1) gives the command a terminal; what it wrote comes back on standard output.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"series.txt"_s);
    QProcessEnvironment env = headless();
    env.insert(u"TAMSEL_PROBE_SITE"_s, site->authority());
    const QString command = u"'%1' series '%2' --quality=350 --aria2 '%3'"_s.arg(
        QStringLiteral(TAMSEL_CLI_PROBE), page(2001), file);
    const Outcome r = run(u"script"_s, {u"-qec"_s, command, u"/dev/null"_s}, env);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"\r[##########                    ] 1/3"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"\r[##############################] 3/3"_s)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(u"[1/3]"_s));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(CommandLineRuns, ASeriesWithAFailingEpisodeWritesTheOthersAndReportsIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"gapped.m3u"_s);
    site->clearRequests();
    const Outcome r = probe({u"series"_s, page(7001), u"--quality=350"_s, u"--m3u"_s, file});
    EXPECT_EQ(r.status, 1);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              (u"#EXTM3U\n#EXTINF:-1,缺集剧集第1集\n"_s + stream(7001, u"350"_s) +
               u"\n#EXTINF:-1,缺集剧集第3集\n"_s + stream(7003, u"350"_s) + u'\n')
                  .toUtf8());
    EXPECT_TRUE(r.err.contains(u"failed: 缺集剧集第2集 ("_s + page(7002) +
                               u"): page fetch failed: HTTP 500"_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u"2 of 3 episodes written to "_s + file + u'\n'))
        << r.err.toStdString();
    // Tried once more before it was given up; the start page once for the list, once as itself.
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7002.html"_s), 2);
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7001.html"_s), 2);
}

TEST_F(CommandLineRuns, AFailedExportLeavesAnExistingFileAsItWas) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"keep.m3u"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\n");
    }
    const Outcome r =
        probe({u"series"_s, page(1004), u"--quality=350"_s, u"--m3u"_s, file, u"--timeout=0.5"_s});
    EXPECT_EQ(r.status, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"keep.m3u"_s});
}

TEST(TamselProgram, HelpVersionAndUsageNeedNoDisplay) {
    const QString program = QStringLiteral(TAMSEL_PROGRAM);
    QProcess process;
    process.setProcessEnvironment(headless());
    const auto run = [&](const QStringList& arguments) {
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    };
    EXPECT_EQ(run({u"--version"_s}),
              std::pair(0, u"tamsel %1\n"_s.arg(QStringLiteral(TAMSEL_VERSION))));
    const auto [status, help] = run({u"--help"_s});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(help.contains(u"tamsel series ADDRESS --quality Q"_s));
    EXPECT_EQ(run({u"resolve"_s, u"示例电影"_s}).first, 2);
    // An option before any command is a usage error, never a window that cannot open.
    for (const QStringList& arguments :
         {QStringList{u"--bogus"_s}, QStringList{u"-V"_s},
          QStringList{u"--quality"_s, u"1000"_s, u"resolve"_s, u"http://h/ptv/vplay/1.html"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(
            QString::fromUtf8(process.readAllStandardError()).contains(u"unknown option"_s));
    }
}

TEST(TamselProgram, ACommandLoadsNoPlayerBrowserOrWindowSystem) {
    // The page host stands as user info before the loopback authority, so the program built
    // for the real site fetches this page from the loopback site, which holds it open.
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    QProcess process;
    process.setProcessEnvironment(headless());
    process.start(QStringLiteral(TAMSEL_PROGRAM),
                  {u"resolve"_s,
                   u"http://%1@%2/ptv/vplay/1004.html"_s.arg(QStringLiteral(TAMSEL_PAGE_HOST),
                                                             site.authority()),
                   u"--timeout=20"_s});
    ASSERT_TRUE(waitUntil([&] { return site.requests().contains(u"/ptv/vplay/1004.html"_s); }));
    QFile maps(u"/proc/%1/maps"_s.arg(process.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Linked libraries may be mapped; the platform plugin, the player and the browser are not.
    for (const char* library :
         {"libmpv", "WebEngine", "tamsel_mpv", "tamsel_webengine", "/platforms/libq"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    process.kill();
    process.waitForFinished();
}

} // namespace
