// The download list without a window: the kept file and what a broken one does, the words of a
// row in each state, and the queue against the loopback site: N at once in order, the same file
// refused, a rate that falls to nothing when the line stops, and a list that comes back paused
// after a quit and continues to the same bytes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/download.h"
#include "core/download_list_store.h"
#include "core/download_queue.h"
#include "core/download_settings.h"
#include "core/download_text.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using State = DownloadEntry::State;
using Kind = FetchError::Kind;
using Action = DownloadQueue::Action;

constexpr qint64 kClipSize = 1024 * 1024 + 5;

QByteArray clipBytes() {
    QByteArray bytes(kClipSize, Qt::Uninitialized);
    quint32 seed = 7;
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    return bytes;
}

FetchError error(Kind kind, int status = 0, const QString& detail = {}) {
    return {kind, status, detail};
}

DownloadEntry entry(const QString& title, State state, qint64 bytes = 0, qint64 total = -1) {
    DownloadEntry e;
    e.address = u"http://h/"_s + title;
    e.title = title;
    e.target = u"/v/"_s + title + u".mp4"_s;
    e.state = state;
    e.bytes = bytes;
    e.total = total;
    return e;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DownloadListStore, KeepsEveryFieldAndBringsUnfinishedBackPaused) {
    QTemporaryDir dir;
    const DownloadListStore store(dir.filePath(u"data/downloads.json"_s));
    DownloadEntry running = entry(u"甲"_s, State::Running, 10, 100);
    running.page = u"http://h/1.html"_s;
    running.quality = 2;
    DownloadEntry failed = entry(u"乙"_s, State::Failed);
    failed.cause = error(Kind::HttpStatus, 404);
    failed.error = u"HTTP status 404"_s;
    DownloadEntry done = entry(u"丙"_s, State::Finished, 5, 5);
    done.existed = true;
    done.aria2 = true;
    done.gid = u"2089b05ecca3d829"_s;
    ASSERT_EQ(store.save({running, failed, done}), std::nullopt);
    const QList<DownloadEntry> back = store.load();
    running.state = State::Paused;
    EXPECT_EQ(back, (QList<DownloadEntry>{running, failed, done}));
}

TEST(DownloadListStore, AFileThatIsNoListIsKeptAsideNotLost) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"downloads.json"_s);
    for (const QByteArray& bad :
         {QByteArray("{\"downloads\": [tru"), QByteArray("\0\1\2", 3), QByteArray("[1,2]")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        EXPECT_TRUE(DownloadListStore(path).load().isEmpty());
        EXPECT_EQ(readAll(path + u".bad"_s), bad);
        EXPECT_FALSE(QFile::exists(path));
    }
    // Rows without an address or a file are skipped, the others kept.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"downloads":[{"title":"x"},{"address":"http://h/a","target":"/a","state":"?",
                 "quality":99,"bytes":-5}]})");
    file.close();
    const QList<DownloadEntry> back = DownloadListStore(path).load();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].state, State::Paused);
    EXPECT_EQ(back[0].quality, 4);
    EXPECT_EQ(back[0].bytes, 0);
}

TEST(DownloadText, EachStateHasItsLine) {
    const auto entry = [](State state, qint64 bytes, qint64 total) {
        return ::entry(u"x"_s, state, bytes, total);
    };
    DownloadEntry retrying = entry(State::Retrying, 0, -1);
    retrying.cause = error(Kind::Network);
    DownloadEntry failed = entry(State::Failed, 0, -1);
    failed.cause = error(Kind::Connect, 0, u"Connection refused"_s);
    DownloadEntry existed = entry(State::Finished, 400'000'000, 400'000'000);
    existed.existed = true;
    const struct {
        DownloadEntry entry;
        DownloadLive live;
        QString line;
    } cases[] = {
        {entry(State::Running, 12'300'000, 400'000'000),
         {2'100'000},
         u"12.3 MB / 400 MB · 2.1 MB/s · 剩余 3:05"_s},
        {entry(State::Running, 0, 4'000'000'000),
         {1000},
         u"0 B / 4.0 GB · 1.0 kB/s · 剩余 1111:06:40"_s},
        {entry(State::Running, 12'300'000, 400'000'000), {0}, u"12.3 MB / 400 MB · 0 B/s"_s},
        {entry(State::Queued, 0, -1), {}, u"排队中"_s},
        {entry(State::Paused, 12'300'000, 400'000'000), {}, u"已暂停 · 12.3 MB / 400 MB"_s},
        {retrying, {0, 2, 5, 5}, u"连接中断，5 秒后重试（2/5）"_s},
        {failed, {}, u"失败：无法连接服务器"_s},
        {entry(State::Finished, 400'000'000, 400'000'000), {}, u"已完成 · 400 MB"_s},
        {existed, {}, u"已存在 · 400 MB"_s},
        {entry(State::Cancelled, 0, -1), {}, u"已取消"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusLine(c.entry, c.live), c.line);
}

TEST(DownloadText, EachFailureKindHasChineseWords) {
    const struct {
        FetchError cause;
        QString text;
    } cases[] = {
        {error(Kind::Resolve), u"找不到服务器"_s},
        {error(Kind::Connect), u"无法连接服务器"_s},
        {error(Kind::Proxy), u"代理服务器出错"_s},
        {error(Kind::Tls), u"安全连接失败"_s},
        {error(Kind::Network), u"连接中断"_s},
        {error(Kind::Stall), u"长时间没有收到数据"_s},
        {error(Kind::Timeout), u"超时"_s},
        {error(Kind::HttpStatus, 503), u"服务器返回错误 503"_s},
        {error(Kind::Disk, 0, u"/media/x/a.mp4.part"_s), u"无法写入 /media/x/a.mp4.part"_s},
        {error(Kind::Exists), u"同名的另一个文件已存在"_s},
        {error(Kind::Busy), u"另一个 Tamsel 正在下载此文件"_s},
        {error(Kind::Refused, 0, u"Invalid URI"_s), u"aria2 拒绝了下载：Invalid URI"_s},
        {error(Kind::Unauthorized), u"aria2 密钥不对"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureText(c.cause), c.text);
    EXPECT_EQ(durationText(59), u"0:59"_s);
    EXPECT_EQ(durationText(3599), u"59:59"_s);
    EXPECT_EQ(durationText(3600), u"1:00:00"_s);
}

class DownloadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clip);
        file.close();
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
    }
    QString address(int vid, const QString& query = {}) const {
        return site.streamAddress(vid, u"1000"_s) + query;
    }
    DownloadQueue::Request request(int vid, const QString& query = {}) const {
        DownloadQueue::Request r;
        r.title = u"剧第%1集"_s.arg(vid);
        r.quality = 1;
        r.address = address(vid, query);
        r.target = out.filePath(u"剧第%1集.mp4"_s.arg(vid));
        return r;
    }
    static QList<State> states(const DownloadQueue& q) {
        QList<State> s;
        for (int i = 0; i < q.rowCount(); ++i)
            s << q.entry(i).state;
        return s;
    }

    const QByteArray clip = clipBytes();
    QTemporaryDir clips;
    QTemporaryDir out;
    QTemporaryDir data;
    LoopbackSite site;
    QString storePath = data.filePath(u"downloads.json"_s);
};

TEST_F(DownloadQueueTest, HoldsNAtOnceInOrderAndRefusesTheSameFile) {
    site.setLineRate(64 * 1024);
    DownloadQueue queue(storePath);
    ASSERT_EQ(queue.transfers(), 2);
    for (int vid = 1; vid <= 4; ++vid)
        ASSERT_EQ(queue.add(request(vid)), DownloadQueue::Added::Queued);
    EXPECT_EQ(queue.add(request(2)), DownloadQueue::Added::InList);
    EXPECT_EQ(states(queue),
              (QList<State>{State::Running, State::Running, State::Queued, State::Queued}));
    EXPECT_EQ(queue.data(queue.index(2), DownloadQueue::StatusRole).toString(), u"排队中"_s);
    // A paused row gives its place to the next in line.
    queue.act(0, Action::Pause);
    EXPECT_EQ(states(queue),
              (QList<State>{State::Paused, State::Running, State::Running, State::Queued}));
    EXPECT_TRUE(queue.data(queue.index(0), DownloadQueue::StatusRole)
                    .toString()
                    .startsWith(u"已暂停 · "_s));
    site.setLineRate(0);
    queue.setTransfers(1);
    queue.act(0, Action::Resume);
    queue.act(1, Action::Cancel);
    queue.act(2, Action::Cancel);
    ASSERT_TRUE(waitUntil([&] { return queue.entry(3).state == State::Finished; }));
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).state == State::Finished; }));
    EXPECT_EQ(readAll(queue.entry(0).target), clip);
    EXPECT_EQ(queue.data(queue.index(0), DownloadQueue::StatusRole).toString(),
              u"已完成 · 1.0 MB"_s);
    // 取消 is not offered on a finished row; a cancelled one can be retried or removed.
    EXPECT_FALSE(queue.actions(0).contains(Action::Cancel));
    EXPECT_EQ(queue.actions(1), (QList<Action>{Action::Retry, Action::Remove}));
    EXPECT_EQ(queue.data(queue.index(1), DownloadQueue::ProgressRole).toInt(), 0);
    queue.act(0, Action::Cancel);
    EXPECT_EQ(queue.entry(0).state, State::Finished);
}

TEST_F(DownloadQueueTest, TheRateFallsToNothingWhenTheLineStops) {
    site.setLineRate(256 * 1024);
    DownloadQueue queue(storePath);
    queue.add(request(1001, u"&stall=300000"_s));
    ASSERT_TRUE(waitUntil([&] { return queue.live(0).rate > 0; }));
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).bytes == 300000; }));
    EXPECT_TRUE(waitUntil([&] { return queue.live(0).rate == 0; }));
    EXPECT_EQ(queue.entry(0).state, State::Running);
    EXPECT_EQ(queue.data(queue.index(0), DownloadQueue::StatusRole).toString(),
              u"300 kB / 1.0 MB · 0 B/s"_s);
}

// A dropped line shows on its row as the engine retries it, then the row goes on to the end; a
// file another Tamsel is writing is refused at once.
TEST_F(DownloadQueueTest, ADroppedLineShowsItsRetryAndASecondWriterIsRefused) {
    DownloadQueue queue(storePath);
    queue.add(request(1001, u"&cut=300000"_s));
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).state == State::Retrying; }));
    const QString retrying = queue.data(queue.index(0), DownloadQueue::StatusRole).toString();
    EXPECT_TRUE(retrying.startsWith(u"连接中断，"_s) && retrying.contains(u"重试（1/4）"_s))
        << retrying.toStdString();
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).state == State::Finished; }));
    EXPECT_EQ(readAll(queue.entry(0).target), clip);

    // Another Tamsel writes the same file: this one is refused at once.
    site.setLineRate(64 * 1024);
    const DownloadQueue::Request busy = request(1002);
    Download other(busy.address, busy.target, {});
    other.start();
    ASSERT_TRUE(waitUntil([&] { return other.received() > 0; }));
    queue.add(busy);
    ASSERT_TRUE(waitUntil([&] { return queue.entry(1).state == State::Elsewhere; }, 5000));
    EXPECT_EQ(queue.entry(1).cause.kind, FetchError::Kind::Busy);
}

TEST_F(DownloadQueueTest, AFailureShowsInChineseWithTheDetailInTheTooltip) {
    DownloadQueue queue(storePath);
    queue.add(request(1001, u"&status=404"_s));
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).state == State::Failed; }));
    EXPECT_EQ(queue.data(queue.index(0), DownloadQueue::StatusRole).toString(),
              u"失败：服务器返回错误 404"_s);
    EXPECT_TRUE(queue.data(queue.index(0), Qt::ToolTipRole).toString().contains(u"404"_s));
    // A different file that stands at the target is offered to be replaced.
    QFile other(out.filePath(u"剧第7集.mp4"_s));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("other");
    other.close();
    queue.add(request(7));
    ASSERT_TRUE(waitUntil([&] { return queue.entry(1).state == State::Failed; }));
    EXPECT_EQ(queue.entry(1).cause.kind, Kind::Exists);
    ASSERT_TRUE(queue.actions(1).contains(Action::Overwrite));
    queue.act(1, Action::Overwrite);
    ASSERT_TRUE(waitUntil([&] { return queue.entry(1).state == State::Finished; }));
    EXPECT_EQ(readAll(out.filePath(u"剧第7集.mp4"_s)), clip);
}

TEST_F(DownloadQueueTest, AQuitListComesBackPausedAndContinuesToTheSameBytes) {
    site.setLineRate(128 * 1024);
    QString target;
    {
        DownloadQueue queue(storePath);
        queue.add(request(1001));
        target = queue.entry(0).target;
        ASSERT_TRUE(waitUntil([&] { return queue.entry(0).bytes > 200000; }));
    } // as at a quit: nothing is asked
    site.setLineRate(0);
    DownloadQueue queue(storePath);
    ASSERT_EQ(queue.rowCount(), 1);
    EXPECT_EQ(queue.entry(0).state, State::Paused);
    EXPECT_GT(queue.entry(0).bytes, 200000);
    EXPECT_TRUE(queue.hasPaused());
    queue.resumeAll();
    ASSERT_TRUE(waitUntil([&] { return queue.entry(0).state == State::Finished; }));
    EXPECT_EQ(readAll(target), clip);
    // The continuation asked only for the rest.
    EXPECT_TRUE(site.requests().last().contains(u"1001_1000.mp4"_s));
}

TEST(DownloadSettings, KeptInTheSettingsFileReadableByTheUserOnly) {
    QFile::remove(DownloadSettings::fileName()); // of this test's own configuration folder
    DownloadSettings s = DownloadSettings::load();
    EXPECT_EQ(s.transfers, 2);
    EXPECT_TRUE(s.aria2OwnFolder);
    EXPECT_EQ(s.folder, DownloadSettings::defaultFolder());
    s.transfers = 3;
    s.speedCapKiB = 512;
    s.aria2Address = u"http://127.0.0.1:6801/jsonrpc"_s;
    s.aria2Secret = u"s3cr:t@"_s;
    s.aria2OwnFolder = false;
    s.nameTemplate = u"{title} {quality}"_s;
    ASSERT_TRUE(s.save());
    EXPECT_EQ(DownloadSettings::load(), s);
    EXPECT_EQ(QFile::permissions(DownloadSettings::fileName()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_EQ(QUrl(s.aria2Endpoint()).password(), s.aria2Secret);
}

} // namespace
