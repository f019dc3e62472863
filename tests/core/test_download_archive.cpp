// The archive of saved episodes: what a run records a later one finds, each line flushed as it
// is added, and a file it cannot use refused with its name.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/download_archive.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DownloadArchive, WhatOneRunRecordsTheNextFinds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"saved.txt"_s);
    {
        DownloadArchive archive;
        ASSERT_EQ(archive.open(path), std::nullopt);
        EXPECT_FALSE(archive.contains(u"2001"_s, 1));
        EXPECT_EQ(archive.record(u"2001"_s, 1), std::nullopt);
        // Written through at once: a run killed now has it.
        EXPECT_EQ(readAll(path), "2001 1000\n");
        EXPECT_EQ(archive.record(u"2001"_s, 1), std::nullopt); // not twice
        EXPECT_EQ(archive.record(u"2002"_s, 4), std::nullopt);
        EXPECT_EQ(readAll(path), "2001 1000\n2002 1080p\n");
    }
    // Another program's line without its end, and lines that are no archive's.
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write("junk line here\n\n2003 720P");
    more.close();
    DownloadArchive archive;
    ASSERT_EQ(archive.open(path), std::nullopt);
    EXPECT_TRUE(archive.contains(u"2001"_s, 1));
    EXPECT_FALSE(archive.contains(u"2001"_s, 0)); // another quality is another file
    EXPECT_TRUE(archive.contains(u"2002"_s, 4));
    EXPECT_TRUE(archive.contains(u"2003"_s, 3));
    EXPECT_EQ(archive.record(u"2004"_s, 0), std::nullopt);
    EXPECT_TRUE(readAll(path).endsWith("2003 720P\n2004 350\n"));
}

TEST(DownloadArchive, AFileThatCannotBeUsedIsNamed) {
    QTemporaryDir dir;
    DownloadArchive archive;
    const std::optional<QString> folder = archive.open(dir.path());
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->contains(u"is a folder"_s)) << folder->toStdString();
    const std::optional<QString> missing = archive.open(dir.filePath(u"no/such/saved.txt"_s));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->contains(dir.filePath(u"no/such/saved.txt"_s))) << missing->toStdString();
}

} // namespace
