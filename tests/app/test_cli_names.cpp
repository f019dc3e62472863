// What the command line names and keeps, as a user runs it against the loopback site: hostile
// titles through download, series --download, the aria2 input file and a real aria2, each name
// safe, inside its folder and the same everywhere; what stands at a target; templates; episode
// ranges; the archive of saved episodes; and the exit statuses of Ctrl+C and SIGTERM.
#include <algorithm>
#include <csignal>
#include <iostream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/file_naming.h"
#include "core/terminal_text.h"
#include "site/loopback_site.h"
#include "support/aria2_daemon.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"
#include "support/title_relay.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qint64 kClipSize = 2 * 1024 * 1024 + 77;
const QString kTail = u"%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7%26tag%3Dletv"
                      "%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D"_s;

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

QByteArray clipBytes() {
    QByteArray bytes(kClipSize, Qt::Uninitialized);
    quint32 seed = 11;
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under folder, as paths relative to it, sorted.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Titles the relay gives episodes 7501.. of the download series: the site's own hostile title
// and the ones a page could still put there.
const QStringList& hostileTitles() {
    static const QStringList kTitles{
        u"恶意\x1b]0;pwned\x07标题\u202e\n第二行\x1b[2J"_s,
        u"../x"_s,
        u"-rf"_s,
        u"."_s,
        u".."_s,
        QString(100, u'汉'), // 300 bytes of UTF-8
        u"abc\u202etxt.exe"_s,
        u"末尾点."_s,
    };
    return kTitles;
}

class CommandLineNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clips.isValid() && out.isValid());
        QFile file(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clip);
        file.close();
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
    }

    QProcessEnvironment environment(const QString& authority = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"TAMSEL_PROBE_SITE"_s, authority.isEmpty() ? site.authority() : authority);
        return env;
    }

    Outcome probe(const QStringList& arguments, const QString& authority = {}) const {
        QProcess process;
        process.setProcessEnvironment(environment(authority));
        process.start(QStringLiteral(TAMSEL_CLI_PROBE), arguments);
        Outcome r;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            r.err = u"(did not finish)"_s;
            return r;
        }
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    QString page(int id) const { return site.pageAddress(id); }
    QString saved(const QString& name) const { return out.filePath(name); }

    QByteArray clip = clipBytes();
    QTemporaryDir clips;
    QTemporaryDir out;
    LoopbackSite site;
};

// The names the naming module gives the hostile episodes: what every output must show.
QStringList expectedNames(int slot, bool inSeries, const QString& authority) {
    QStringList names;
    UniqueNames unique;
    for (int k = 1; k <= hostileTitles().size(); ++k) {
        const int id = 7500 + k;
        const QString address =
            u"http://%1/clip/%2_350.mp4?a=1&tss=ios&cvid=12345678901&x=2"_s.arg(authority).arg(id) +
            kTail;
        names.append(unique.take(NameTemplate().expand(
            {hostileTitles()[k - 1], {}, inSeries ? k : 0, slot, QString::number(id), address})));
    }
    return names;
}

void expectSafeName(const QString& name) {
    SCOPED_TRACE(escapedForTerminal(name).toStdString());
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_FALSE(name.startsWith(u'.') || name.startsWith(u'-'));
    EXPECT_LE(name.toUtf8().size(), 255);
    for (const QChar c : name)
        EXPECT_FALSE(isControlOrBidi(c.unicode()));
}

TEST_F(CommandLineNames, HostileTitlesGetTheSameSafeNamesInEveryOutput) {
    QList<std::pair<QString, QString>> titles;
    for (int k = 1; k <= hostileTitles().size(); ++k)
        titles.append({u"下载剧集第%1集"_s.arg(k), hostileTitles()[k - 1]});
    TitleRelay relay(site.authority(), titles);
    ASSERT_TRUE(relay.start());
    const qsizetype n = hostileTitles().size();
    const auto relayed = [&](int id) {
        return u"http://%1/ptv/vplay/%2.html"_s.arg(relay.authority()).arg(id);
    };
    const QStringList names = expectedNames(0, true, site.authority());
    for (const QString& name : names)
        expectSafeName(name);

    // series --download: the first n episodes, each under its name, nothing else in the folder.
    Outcome r = probe({u"series"_s, relayed(7501), u"--quality=350"_s, u"--download"_s, out.path(),
                       u"--episodes"_s, u"1-%1"_s.arg(n), u"--jobs=4"_s},
                      relay.authority());
    ASSERT_EQ(r.status, 0) << escapedForTerminal(r.err).toStdString();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(filesUnder(out.path()), sorted);
    for (const QString& name : names)
        EXPECT_TRUE(readAll(saved(name)) == clip) << name.toStdString();

    // The aria2 input file names them alike, and a real aria2 saves them under those names.
    QTemporaryDir export_;
    const QString file = export_.filePath(u"series.aria2.txt"_s);
    r = probe({u"series"_s, relayed(7501), u"--quality=350"_s, u"--aria2"_s, file, u"--episodes"_s,
               u"-%1"_s.arg(n)},
              relay.authority());
    ASSERT_EQ(r.status, 0) << escapedForTerminal(r.err).toStdString();
    QStringList outNames;
    for (const QByteArray& line : readAll(file).split('\n'))
        if (line.startsWith("  out="))
            outNames.append(QString::fromUtf8(line.mid(6)));
    EXPECT_EQ(outNames, names);
    QTemporaryDir byAria2;
    QProcess aria2c;
    aria2c.start(u"aria2c"_s, {u"--input-file"_s, file, u"--dir"_s, byAria2.path(), u"--quiet"_s,
                               u"--allow-overwrite=false"_s, u"--auto-file-renaming=false"_s});
    ASSERT_TRUE(aria2c.waitForFinished(60000));
    EXPECT_EQ(aria2c.exitCode(), 0);
    EXPECT_EQ(filesUnder(byAria2.path()), sorted);

    // The hand-off to a running aria2 asks for the same names.
    QTemporaryDir rpcFolder;
    QTemporaryDir handed;
    Aria2Daemon daemon(rpcFolder.path(), u"geheim"_s);
    ASSERT_TRUE(daemon.ready());
    r = probe({u"series"_s, relayed(7501), u"--quality=350"_s, u"--download"_s, handed.path(),
               u"--episodes"_s, u"1-%1"_s.arg(n), u"--aria2-rpc"_s, daemon.endpoint(u"geheim"_s)},
              relay.authority());
    ASSERT_EQ(r.status, 0) << escapedForTerminal(r.err).toStdString();
    EXPECT_TRUE(waitUntil(
        [&] {
            const QStringList files = filesUnder(handed.path());
            return files == sorted;
        },
        60000))
        << filesUnder(handed.path()).join(u" | "_s).toStdString();

    // download, one episode at a time: the window's rule, "video" for a title that leaves
    // nothing.
    for (int k = 1; k <= n; ++k) {
        QTemporaryDir one;
        r = probe({u"download"_s, relayed(7500 + k), u"--quality=350"_s, u"-d"_s, one.path()},
                  relay.authority());
        EXPECT_EQ(r.status, 0) << escapedForTerminal(r.err).toStdString();
        const QString name = NameTemplate().expand(
            {hostileTitles()[k - 1], {}, 0, 0, QString::number(7500 + k), u"http://h/x.mp4"_s});
        expectSafeName(name);
        EXPECT_EQ(filesUnder(one.path()), QStringList{name});
    }
}

// What stands where -o points: a file is replaced only with --force; a link, live or leading
// nowhere, a device and a folder are refused with a message naming them, and left as they are.
TEST_F(CommandLineNames, WhatStandsAtTheTargetDecides) {
    const QString file = saved(u"mine.mp4"_s);
    const QString elsewhere = saved(u"elsewhere.mp4"_s);
    QFile(elsewhere).open(QIODevice::WriteOnly);
    const QString live = saved(u"live.mp4"_s);
    const QString dangling = saved(u"dangling.mp4"_s);
    ASSERT_TRUE(QFile::link(elsewhere, live));
    ASSERT_TRUE(QFile::link(saved(u"gone.mp4"_s), dangling));
    const QString folder = saved(u"folder.mp4"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    struct Case {
        QString target;
        bool force;
        int status;
        QString message;
    };
    QList<Case> cases{
        {file, false, 1, file + u" exists already"_s},
        {file, true, 0, u"saved: "_s + file},
        {live, true, 1, live + u" is a symbolic link to "_s + elsewhere},
        {dangling, false, 1, dangling + u" is a symbolic link to "_s},
        {folder, true, 1, folder + u" is a folder"_s},
    };
    const QString device = saved(u"device"_s);
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.append({device, true, 1, device + u" is a device"_s});
    else
        std::cerr << "no device node case: mknod needs root\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        QStringList arguments{u"download"_s, page(1001), u"--quality=350"_s, u"-o"_s, c.target};
        if (c.force)
            arguments.append(u"--force"_s);
        const Outcome r = probe(arguments);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    EXPECT_TRUE(readAll(file) == clip);
    EXPECT_EQ(QFileInfo(elsewhere).size(), 0);
    EXPECT_EQ(QFileInfo(live).symLinkTarget(), elsewhere);
    EXPECT_FALSE(QFileInfo::exists(saved(u"gone.mp4"_s)));
    EXPECT_FALSE(QFileInfo::exists(dangling + u".part"_s));
}

// A template with every field and a folder part, and a range: the folder is made inside -d.
TEST_F(CommandLineNames, TemplatesAndRangesNameAndPickTheEpisodes) {
    Outcome r = probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--download"_s, out.path(),
                       u"-o"_s, u"{series}/{episode:02} {title} {quality} {id}.{ext}"_s,
                       u"--episodes"_s, u"2-"_s, u"--json"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(filesUnder(out.path()), (QStringList{u"示例剧集/02 示例剧集第2集 高清 2002.mp4"_s,
                                                   u"示例剧集/03 示例剧集第3集 高清 2003.mp4"_s}));
    EXPECT_TRUE(r.out.contains(out.filePath(u"示例剧集/02 示例剧集第2集 高清 2002.mp4"_s)));

    // The aria2 input file takes the same template, its folder part inside aria2's folder.
    const QString file = out.filePath(u"a.txt"_s);
    r = probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--aria2"_s, file, u"-o"_s,
               u"{series}/{episode}.{ext}"_s, u"--episodes=1,3"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(file).contains("  out=示例剧集/1.mp4\n"));
    EXPECT_TRUE(readAll(file).contains("  out=示例剧集/3.mp4\n"));
    EXPECT_EQ(readAll(file).count("out="), 2);

    // Unknown fields and a range past the end are usage errors; the latter names the count
    // once the list is known, before any episode is fetched.
    r = probe({u"download"_s, page(1001), u"-o"_s, u"{name}.{format}"_s});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(u"unknown fields {name}, {format}"_s)) << r.err.toStdString();
    site.clearRequests();
    r = probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--list"_s, u"--episodes=2,5-"_s});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(u"\"5-\" reaches past the end: the series has 3 episodes"_s))
        << r.err.toStdString();
    EXPECT_EQ(site.requests().filter(u"/ptv/vplay/"_s), QStringList{u"/ptv/vplay/2001.html"_s});
    r = probe({u"series"_s, page(2001), u"--quality=1000"_s, u"--list"_s, u"--episodes=3,1-2,2"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.count(u'\n'), 3);
}

// The archive: a second run fetches none of what the first saved, also after the files moved;
// an interrupted run has recorded exactly what it saved.
TEST_F(CommandLineNames, TheArchiveSkipsWhatWasSavedWhereverItWentSince) {
    const QString archive = out.filePath(u"saved.txt"_s);
    const QString folder = out.filePath(u"films"_s);
    Outcome r = probe({u"series"_s, page(2001), u"--quality=350"_s, u"--download"_s, folder,
                       u"--archive"_s, archive});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QList<QByteArray> lines = readAll(archive).split('\n');
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QList<QByteArray>{"", "2001 350", "2002 350", "2003 350"}));

    // Moved and renamed: still skipped, and no episode page fetched.
    ASSERT_TRUE(QDir().rename(folder, out.filePath(u"watched"_s)));
    ASSERT_TRUE(QFile::rename(out.filePath(u"watched/示例剧集第1集 标清.mp4"_s),
                              out.filePath(u"watched/one.mp4"_s)));
    site.clearRequests();
    r = probe({u"series"_s, page(2001), u"--quality=350"_s, u"--download"_s, folder, u"--archive"_s,
               archive});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"3 of 3 episodes skipped: already in the archive "_s + archive))
        << r.err.toStdString();
    EXPECT_EQ(site.requests().filter(u"/ptv/vplay/"_s), QStringList{u"/ptv/vplay/2001.html"_s});
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Another quality is another file; a single download is skipped alike.
    r = probe(
        {u"download"_s, page(2002), u"--quality=350"_s, u"-d"_s, folder, u"--archive"_s, archive});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains(u"is already in the archive"_s)) << r.err.toStdString();

    // Interrupted on a slow line while the second episode comes: only the first is recorded.
    const QString slowArchive = out.filePath(u"slow.txt"_s);
    const QString slow = out.filePath(u"slow"_s);
    site.setLineRate(1024 * 1024);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(TAMSEL_CLI_PROBE),
                  {u"series"_s, page(2001), u"--quality=1000"_s, u"--download"_s, slow,
                   u"--jobs=1"_s, u"--archive"_s, slowArchive});
    const QString second = slow + u"/示例剧集第2集 高清.mp4.part"_s;
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(second).size() > 100000; }, 60000));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(readAll(slowArchive), "2001 1000\n");
    EXPECT_TRUE(QFileInfo::exists(slow + u"/示例剧集第1集 高清.mp4"_s));
    site.setLineRate(0);
}

// A real signal to a real series download on a slow line: Ctrl+C ends with 130, SIGTERM with
// 143, each leaving a part the next run continues.
TEST_F(CommandLineNames, CtrlCAndSigtermEndWithTheirStatusesLeavingParts) {
    site.setLineRate(256 * 1024);
    const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& [signal, status] : cases) {
        SCOPED_TRACE(signal);
        QTemporaryDir into;
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TAMSEL_CLI_PROBE),
                      {u"series"_s, page(2001), u"--quality=350"_s, u"--download"_s, into.path(),
                       u"--jobs=3"_s});
        const QString part = into.filePath(u"示例剧集第1集 标清.mp4.part"_s);
        ASSERT_TRUE(waitUntil([&] { return QFileInfo(part).size() > 50000; }, 60000));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), status);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(u"interrupted"_s));
        const qint64 kept = QFileInfo(part).size();
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, kClipSize);
        EXPECT_FALSE(QFileInfo::exists(into.filePath(u"示例剧集第1集 标清.mp4"_s)));
    }
    site.setLineRate(0);
}

} // namespace
