// The one naming module every output uses: hostile titles made safe, the default rule the same
// as the download window's, templates with every field and a folder part, unknown fields, the
// de-duplicator, what stands at a target path, and names that would leave their folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/download.h"
#include "core/file_naming.h"
#include "core/terminal_text.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// Titles no file name should take as they stand: what the site's hostile pages carry, and more.
const QStringList& hostileTitles() {
    static const QStringList kTitles{
        u"恶意\x1b]0;pwned\x07标题\u202e\n第二行\x1b[2J"_s,
        u"a\x1b]0;x\x07"
        u"b\u202ec\nd\u2066e\x7f\x85"_s,
        u"a/b\\c:d*e?f\"g<h>i|j"_s,
        u"  ..隐藏.. "_s,
        u"..."_s,
        u"第\n1\t集"_s,
        u"con"_s,
        u"LPT1.txt"_s,
        u"../../etc/passwd"_s,
        u".hidden"_s,
        u"很长的标题"_s.repeated(70000),
        u"../x"_s,
        u"-rf"_s,
        u"."_s,
        u".."_s,
        QString(100, u'汉'), // 300 bytes
        u"abc\u202etxt.exe"_s,
        u"末尾点."_s,
        u"😀"_s.repeated(100),
        QString(u"nul\0byte"_s),
    };
    return kTitles;
}

// The rules every part of a path obeys.
void expectSafe(const QString& part) {
    SCOPED_TRACE(escapedForTerminal(part.left(80)).toStdString());
    EXPECT_FALSE(part.isEmpty());
    EXPECT_NE(part, u"."_s);
    EXPECT_NE(part, u".."_s);
    EXPECT_FALSE(part.startsWith(u'.') || part.startsWith(u'-'));
    EXPECT_FALSE(part.endsWith(u'.') || part.endsWith(u' '));
    EXPECT_LE(part.toUtf8().size(), kMaxNameBytes);
    EXPECT_EQ(QString::fromUtf8(part.toUtf8()), part); // whole characters only
    for (const QChar c : part) {
        EXPECT_NE(c, u'/');
        EXPECT_NE(c, u'\\');
        EXPECT_FALSE(isControlOrBidi(c.unicode())) << int(c.unicode());
    }
}

NameTemplate parsed(const QString& text) {
    const auto t = NameTemplate::parse(text);
    if (const QString* why = std::get_if<QString>(&t)) {
        ADD_FAILURE() << why->toStdString();
        return {};
    }
    return std::get<NameTemplate>(t);
}

TEST(FileNaming, EveryHostileTitleGivesASafeNameTheSameInEveryOutput) {
    const NameTemplate folders = parsed(u"{series}/{episode:02} {title}.{ext}"_s);
    for (const QString& title : hostileTitles()) {
        const NameFields fields{title, {}, 0, 1, u"2001"_s, u"http://h/clip/1.mp4?a=1"_s};
        const QString name = NameTemplate().expand(fields);
        expectSafe(name);
        EXPECT_TRUE(name.endsWith(u" 高清.mp4"_s)) << name.toStdString();
        // The download window names its files by downloadFileName: the same name.
        EXPECT_EQ(downloadFileName(title, 1, fields.address, u"video"_s), name);
        NameFields episode = fields;
        episode.episode = 7;
        const QStringList parts = folders.expand(episode).split(u'/');
        ASSERT_EQ(parts.size(), 2);
        for (const QString& part : parts)
            expectSafe(part);
        EXPECT_TRUE(parts[1].startsWith(u"07 "_s));
        EXPECT_TRUE(parts[1].endsWith(u".mp4"_s));
    }
}

TEST(FileNaming, TheDefaultRuleIsTitleAndQuality) {
    struct Case {
        QString title;
        int slot;
        QString address;
        QString name;
    };
    const Case cases[] = {
        {u"示例剧集第3集"_s, 1, u"http://h/clip/3_1000.mp4?a=1"_s, u"示例剧集第3集 高清.mp4"_s},
        {u"-rf"_s, 0, u"http://h/x.flv"_s, u"_rf 标清.flv"_s},
        {u"../x"_s, 4, u"http://h/x"_s, u"_x 1080P.mp4"_s},
        {u".."_s, 2, u"http://h/x.ts"_s, u"video 超清.ts"_s},
        {u"末尾点."_s, 3, u"http://h/x.mp4"_s, u"末尾点 720P.mp4"_s},
        {u"abc\u202etxt.exe"_s, 0, u"http://h/x.mp4"_s, u"abc txt.exe 标清.mp4"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameTemplate().expand({c.title, {}, 0, c.slot, u"1"_s, c.address}), c.name);
    // In a series, a title that leaves nothing is known by the episode's number.
    EXPECT_EQ(NameTemplate().expand({u"."_s, {}, 4, 0, u"1"_s, u"http://h/x.mp4"_s}),
              u"4 标清.mp4"_s);
}

// Cut to 255 bytes on a whole character, the extension kept, whatever the template adds.
TEST(FileNaming, ALongNameIsCutKeepingItsExtension) {
    const NameTemplate t = parsed(u"{title} {title} {series} {id}.{ext}"_s);
    const QString name =
        t.expand({QString(100, u'汉'), QString(100, u'剧'), 3, 0, u"2001"_s, u"http://h/x.m3u8"_s});
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_GE(name.toUtf8().size(), 250);
    EXPECT_TRUE(name.endsWith(u".m3u8"_s)) << name.toStdString();
    EXPECT_TRUE(name.startsWith(QString(66, u'汉'))) << name.toStdString();
}

TEST(FileNaming, TemplatesFillEveryFieldAndMakeFolders) {
    const NameFields fields{u"示例剧集第3集"_s, {}, 3, 1, u"2003"_s, u"http://h/clip/a.flv?x=1"_s};
    struct Case {
        QString text;
        QString folder;
        QString path;
    };
    const Case cases[] = {
        {u"{series}/{episode:02} {title}.{ext}"_s, {}, u"示例剧集/03 示例剧集第3集.flv"_s},
        {u"{title}-{quality}-{id}-{episode}.{ext}"_s, {}, u"示例剧集第3集-高清-2003-3.flv"_s},
        {u"films/{series}/{episode:003}.{ext}"_s, u"films"_s, u"示例剧集/003.flv"_s},
        {u"/srv/films/{id}.mp4"_s, u"/srv/films"_s, u"2003.mp4"_s},
        {u"mine.mp4"_s, {}, u"mine.mp4"_s},
        {u"/tmp/x/-mine"_s, u"/tmp/x"_s, u"-mine"_s}, // the user's own name stays as written
        {u"{{{id}}}.{ext}"_s, {}, u"{2003}.flv"_s},
        {u"{series}//{title}.{ext}"_s, {}, u"示例剧集/示例剧集第3集.flv"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const NameTemplate t = parsed(c.text);
        EXPECT_EQ(t.folder(), c.folder);
        EXPECT_EQ(t.expand(fields), c.path);
    }
    // What a field gives never makes a folder of its own, nor leaves the one it is in.
    EXPECT_EQ(parsed(u"{series}/{title}.{ext}"_s)
                  .expand({u"../../etc/passwd"_s, u"../.."_s, 1, 0, u"1"_s, u"http://h/x.mp4"_s}),
              u"_/_.._etc_passwd.mp4"_s);
}

TEST(FileNaming, ABadTemplateIsRefusedNamingWhatIsWrong) {
    const std::pair<QString, QString> cases[] = {
        {u"{titel}.{ext}"_s, u"unknown field {titel}"_s},
        {u"{name}/{season}-{ext}"_s, u"unknown fields {name}, {season}"_s},
        {u"{title:02}.{ext}"_s, u"only {episode} takes one"_s},
        {u"{episode:x}.{ext}"_s, u"only {episode} takes one"_s},
        {u"{title.{ext}"_s, u"without its \"}\""_s},
        {u"{title}}.{ext}"_s, u"without its \"{\""_s},
        {u"{series}/"_s, u"names a folder, not a file"_s},
        {u"a/.."_s, u"names a folder, not a file"_s},
        {u""_s, u"names a folder, not a file"_s},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        const auto t = NameTemplate::parse(text);
        ASSERT_TRUE(std::holds_alternative<QString>(t));
        EXPECT_TRUE(std::get<QString>(t).contains(message)) << std::get<QString>(t).toStdString();
    }
}

TEST(FileNaming, EachNameIsGivenOnceLetterCaseAside) {
    UniqueNames names;
    const std::pair<QString, QString> cases[] = {
        {u"a/同名 高清.mp4"_s, u"a/同名 高清.mp4"_s},
        {u"a/同名 高清.mp4"_s, u"a/同名 高清 (2).mp4"_s},
        {u"A/同名 高清.MP4"_s, u"A/同名 高清 (3).MP4"_s},
        {u"b/同名 高清.mp4"_s, u"b/同名 高清.mp4"_s},
        {u"a/同名 高清 (2).mp4"_s, u"a/同名 高清 (2) (2).mp4"_s},
        {u"noext"_s, u"noext"_s},
        {u"noext"_s, u"noext (2)"_s},
    };
    for (const auto& [name, given] : cases)
        EXPECT_EQ(names.take(name), given);
    // A name at its longest still takes its counter within 255 bytes.
    const QString longest = safeFileComponent(QString(200, u'汉') + u".mp4"_s);
    names.take(longest);
    const QString twin = names.take(longest);
    EXPECT_LE(twin.toUtf8().size(), 255);
    EXPECT_TRUE(twin.endsWith(u" (2).mp4"_s));
}

// What stands where a file would go: each kind named in the message.
TEST(FileNaming, WhatStandsAtATargetIsNamed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"file.mp4"_s);
    QFile(file).open(QIODevice::WriteOnly);
    const QString live = dir.filePath(u"live"_s);
    const QString dangling = dir.filePath(u"dangling"_s);
    ASSERT_TRUE(QFile::link(file, live));
    ASSERT_TRUE(QFile::link(dir.filePath(u"gone"_s), dangling));
    struct Case {
        QString path;
        PathKind kind;
        QString message; // empty: no problem
    };
    const Case cases[] = {
        {dir.filePath(u"none"_s), PathKind::Nothing, {}},
        {file, PathKind::File, {}},
        {live, PathKind::SymbolicLink, u"live is a symbolic link to "_s + file},
        {dangling, PathKind::SymbolicLink, u"dangling is a symbolic link to "_s},
        {dir.path(), PathKind::Folder, u" is a folder, not a file"_s},
        {u"/dev/null"_s, PathKind::Device, u"/dev/null is a device, not a file"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(pathKindAt(c.path), c.kind);
        const std::optional<QString> why = targetProblem(c.path);
        EXPECT_EQ(why.has_value(), !c.message.isEmpty());
        if (why)
            EXPECT_TRUE(why->contains(c.message)) << why->toStdString();
    }
    EXPECT_TRUE(targetProblem(dangling)->contains(u"which is not there"_s));
}

// Checked on the resolved path: a folder on the way that is a link out of the chosen folder.
TEST(FileNaming, ANameThatWouldLeaveItsFolderIsFound) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString root = dir.filePath(u"films"_s);
    ASSERT_TRUE(QDir().mkpath(root + u"/real"_s));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + u"/out"_s));
    ASSERT_TRUE(QFile::link(root + u"/real"_s, root + u"/in"_s));
    EXPECT_EQ(outsideFolderProblem(root, root + u"/a.mp4"_s), std::nullopt);
    EXPECT_EQ(outsideFolderProblem(root, root + u"/new/deeper/a.mp4"_s), std::nullopt);
    EXPECT_EQ(outsideFolderProblem(root, root + u"/in/a.mp4"_s), std::nullopt);
    EXPECT_NE(outsideFolderProblem(root, root + u"/out/a.mp4"_s), std::nullopt);
    EXPECT_NE(outsideFolderProblem(root, root + u"/out/new/a.mp4"_s), std::nullopt);
    EXPECT_NE(outsideFolderProblem(root, dir.filePath(u"a.mp4"_s)), std::nullopt);
    // A chosen folder that is itself a link is the user's: inside it is inside.
    const QString viaLink = dir.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(root, viaLink));
    EXPECT_EQ(outsideFolderProblem(viaLink, viaLink + u"/real/a.mp4"_s), std::nullopt);
}

TEST(FileNaming, SeriesNameIsTheTitleWithoutItsEpisode) {
    EXPECT_EQ(seriesName(u"示例剧集第3集"_s), u"示例剧集"_s);
    EXPECT_EQ(seriesName(u"某节目 第 12 期"_s), u"某节目"_s);
    EXPECT_EQ(seriesName(u"第1集"_s), u"第1集"_s);
}

} // namespace
