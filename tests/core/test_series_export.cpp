// The export formats of a whole series as pure functions: each format's file for the
// three-episode series (the fixtures), the file names aria2 gets, addresses that could break a
// line, and writing through a temporary file. The names themselves: test_file_naming.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/series_export.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

const QString kTail = u"%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7%26tag%3Dletv"
                      "%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D"_s;

QByteArray fixture(const QString& name) {
    QFile file(qEnvironmentVariable("TAMSEL_TEST_DATA") + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing fixture)");
}

// The 高清 addresses of episodes 2001..2003, as a site at 127.0.0.1:18480 gives them, named by
// the default rule.
QList<ExportEntry> threeEpisodes() {
    QList<ExportEntry> entries;
    for (int k = 1; k <= 3; ++k) {
        const QString title = u"示例剧集第%1集"_s.arg(k);
        const QString address =
            u"http://127.0.0.1:18480/clip/%1_1000.mp4?a=1&tss=0&cvid=12345678901"_s.arg(2000 + k) +
            kTail;
        entries.append(
            {title, address,
             NameTemplate().expand({title, {}, k, 1, QString::number(2000 + k), address})});
    }
    return entries;
}

TEST(SeriesExport, EachFormatOfTheThreeEpisodeSeriesIsItsFixture) {
    const std::pair<ExportFormat, QString> cases[] = {
        {ExportFormat::M3u, u"three_episode_series.m3u"_s},
        {ExportFormat::Aria2, u"three_episode_series.aria2.txt"_s},
        {ExportFormat::Thunder, u"three_episode_series.thunder.txt"_s},
        {ExportFormat::List, u"three_episode_series.list.txt"_s},
    };
    for (const auto& [format, name] : cases) {
        const ExportText text = exportText(format, threeEpisodes());
        EXPECT_EQ(text.bytes, fixture(name)) << name.toStdString();
        EXPECT_TRUE(text.unlisted.isEmpty());
    }
}

TEST(SeriesExport, ThunderLinkIsBase64OfTheAnsiBytesBetweenAaAndZz) {
    EXPECT_EQ(thunderLink(u"abc"_s), u"thunder://QUFhYmNaWg=="_s);
    EXPECT_EQ(thunderLink(u"中"_s), u"thunder://QUHW0Fpa"_s); // GBK D6 D0
    EXPECT_EQ(thunderLink(QString(40000, u'a')), std::nullopt);
}

TEST(SeriesExport, AnAddressTooLongForAThunderLinkIsLeftOutAndNamed) {
    QList<ExportEntry> entries = threeEpisodes();
    entries[1].address = u"http://h/"_s + QString(40000, u'a');
    const ExportText text = exportText(ExportFormat::Thunder, entries);
    EXPECT_EQ(text.unlisted, QList<qsizetype>{1});
    EXPECT_EQ(text.bytes.count('\n'), 2);
}

TEST(SeriesExport, AddressesStayOneLineThatNoReaderTakesForACommentOrOption) {
    const QList<ExportEntry> entries{
        {u"a\nb"_s, u"http://h/x y\n  out=/etc/passwd\tz"_s},
        {u"c"_s, u"#http://h/\r"_s},
    };
    EXPECT_EQ(exportText(ExportFormat::List, entries).bytes,
              "http://h/x%20y%0A%20%20out=/etc/passwd%09z\n%23http://h/%0D\n");
    EXPECT_EQ(exportText(ExportFormat::M3u, entries).bytes,
              "#EXTM3U\n#EXTINF:-1,a b\nhttp://h/x%20y%0A%20%20out=/etc/passwd%09z\n"
              "#EXTINF:-1,c\n%23http://h/%0D\n");
}

TEST(SeriesExport, Aria2GetsEachFileNameOnlyOnce) {
    const QList<ExportEntry> twins{{u"同名"_s, u"http://h/1.mp4"_s},
                                   {u"同名"_s, u"http://h/2.mp4"_s},
                                   {u""_s, u"http://h/3.mp4"_s}};
    EXPECT_EQ(exportText(ExportFormat::Aria2, twins).bytes,
              "http://h/1.mp4\n  out=同名.mp4\nhttp://h/2.mp4\n  out=同名 (2).mp4\n"
              "http://h/3.mp4\n  out=3.mp4\n");
}

// What a page puts into a title or an address never steers a terminal, a file name or a reader:
// controls and bidirectional overrides are escaped, blanked or percent-encoded.
TEST(SeriesExport, ControlsAndBidirectionalOverridesAreEscapedEverywhere) {
    const QString hostile = u"a\x1b]0;x\x07"
                            u"b\u202ec\nd\u2066e\x7f\x85"_s;
    const QList<ExportEntry> entries{{hostile, u"http://h/\u202ex"_s}};
    EXPECT_EQ(exportText(ExportFormat::M3u, entries).bytes,
              "#EXTM3U\n#EXTINF:-1,a ]0;x b c d e\nhttp://h/%E2%80%AEx\n");
    EXPECT_EQ(exportText(ExportFormat::Aria2, entries).bytes,
              "http://h/%E2%80%AEx\n  out=a ]0;x b c d e.mp4\n");
}

// A thousand episodes of one title get their numbered names without trying each number.
TEST(SeriesExport, AThousandTwinsGetTheirNamesInOnePass) {
    QList<ExportEntry> twins;
    for (int i = 0; i < 20000; ++i)
        twins.append({u"同名"_s, u"http://h/%1.mp4"_s.arg(i)});
    const ExportText text = exportText(ExportFormat::Aria2, twins);
    EXPECT_EQ(text.written, 20000);
    EXPECT_TRUE(text.bytes.contains("  out=同名 (20000).mp4\n"));
    EXPECT_EQ(text.bytes.count("out=同名.mp4\n"), 1);
}

TEST(SeriesExport, EachAddressIsWrittenOnceInFirstOrder) {
    QList<ExportEntry> entries = threeEpisodes();
    entries.insert(1, entries[2]);
    for (int i = 0; i < 1000; ++i)
        entries.append(entries[0]);
    for (const ExportFormat format :
         {ExportFormat::M3u, ExportFormat::Aria2, ExportFormat::Thunder, ExportFormat::List}) {
        const ExportText text = exportText(format, entries);
        EXPECT_EQ(text.written, 3);
        EXPECT_EQ(text.bytes, exportText(format, {entries[0], entries[1], entries[2]}).bytes);
    }
}

TEST(SeriesExport, WritingReplacesTheFileOnlyWhenComplete) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"series.m3u"_s);
    EXPECT_EQ(writeExportFile(path, "first\n"), std::nullopt);
    EXPECT_EQ(writeExportFile(path, "second\n"), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second\n");
    // Nothing but the file itself remains: no temporary beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"series.m3u"_s});

    const QString nowhere = dir.filePath(u"missing/series.m3u"_s);
    EXPECT_NE(writeExportFile(nowhere, "x"), std::nullopt);
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Known before anything is fetched: a folder that is not there, or a path that is a folder.
TEST(SeriesExport, WhereAFileCannotGoIsFoundBeforeWriting) {
    QTemporaryDir dir;
    EXPECT_EQ(exportFileProblem(dir.filePath(u"series.m3u"_s)), std::nullopt);
    EXPECT_EQ(exportFileProblem(dir.filePath(u"missing/series.m3u"_s)),
              u"the folder %1 does not exist"_s.arg(dir.filePath(u"missing"_s)));
    EXPECT_EQ(exportFileProblem(dir.path()), u"it is a folder"_s);
}

// A pipe is written through, not replaced by a file of the same name.
TEST(SeriesExport, APipeIsWrittenAsItIs) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(writeExportFile(fifo, "through the pipe\n"), std::nullopt);
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(QByteArray(buffer, n > 0 ? static_cast<qsizetype>(n) : 0), "through the pipe\n");
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

} // namespace
