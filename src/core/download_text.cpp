/*
 * Turns download values into the list's text: byte sizes in powers of 1000, m:ss or h:mm:ss
 * durations, one user-facing line for each failure kind, and a status line for each row state. The
 * status line combines the kept entry (bytes, total, cause, existed) with the live rate and the
 * retry countdown. statusLine builds on the other three functions, which are also exported for use
 * on their own.
 */
#include "core/download_text.h"

#include <cmath>

namespace {
using namespace Qt::Literals::StringLiterals;
using Kind = FetchError::Kind;
using State = DownloadEntry::State;

// A negative total means the size is unknown, so only the bytes done are shown.
QString progressText(const DownloadEntry& e) {
    return e.total >= 0 ? u"%1 / %2"_s.arg(byteText(e.bytes), byteText(e.total))
                        : byteText(e.bytes);
}
} // namespace

QString byteText(qint64 bytes) {
    // Under 1000 bytes the count is shown whole; a negative count shows as "0 B".
    if (bytes < 1000)
        return u"%1 B"_s.arg(std::max<qint64>(0, bytes));
    static const char16_t* const kUnits[] = {u"kB", u"MB", u"GB", u"TB"};
    double value = double(bytes) / 1000;
    int unit = 0;
    // Moving up at 999.95 keeps a rounded "1000.0" from showing: 999,960 bytes is 999.96 kB, which
    // becomes 0.99996 MB and prints as "1.0 MB". TB is the last unit.
    while (value >= 999.95 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    // One decimal below 99.95 and none from there: 12,345,678 bytes gives "12.3 MB" and
    // 400,000,000 gives "400 MB".
    return u"%1 %2"_s.arg(value, 0, 'f', value < 99.95 ? 1 : 0)
        .arg(QString::fromUtf16(kUnits[unit]));
}

QString durationText(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const QChar zero(u'0');
    if (seconds < 3600)
        return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return u"%1:%2:%3"_s.arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

QString failureText(const FetchError& cause) {
    switch (cause.kind) {
    case Kind::BadAddress:
        return u"地址无效"_s;
    case Kind::Resolve:
        return u"找不到服务器"_s;
    case Kind::Connect:
        return u"无法连接服务器"_s;
    case Kind::Proxy:
        return u"代理服务器出错"_s;
    case Kind::Tls:
        return u"安全连接失败"_s;
    case Kind::Network:
        return u"连接中断"_s;
    case Kind::Stall:
        return u"长时间没有收到数据"_s;
    case Kind::Timeout:
        return u"超时"_s;
    case Kind::HeadTooLarge:
        return u"服务器的回答无法识别"_s;
    case Kind::TooLarge:
        return u"文件过大"_s;
    case Kind::Decoding:
        return u"数据无法解码"_s;
    case Kind::HttpStatus:
        return u"服务器返回错误 %1"_s.arg(cause.httpStatus);
    case Kind::Redirects:
        return u"跳转过多或不安全"_s;
    case Kind::Disk:
        // When set, detail holds the path that could not be written, and it is shown in the line.
        return cause.detail.isEmpty() ? u"无法写入文件"_s : u"无法写入 %1"_s.arg(cause.detail);
    case Kind::Exists:
        return u"同名的另一个文件已存在"_s;
    case Kind::Busy:
        return u"另一个 Tamsel 正在下载此文件"_s;
    case Kind::Refused:
        return cause.detail.isEmpty() ? u"aria2 拒绝了下载"_s
                                      : u"aria2 拒绝了下载：%1"_s.arg(cause.detail);
    case Kind::Unauthorized:
        return u"aria2 密钥不对"_s;
    }
    // Reached only for a kind value outside the enum.
    return u"未知错误"_s;
}

QString statusLine(const DownloadEntry& e, const DownloadLive& live) {
    switch (e.state) {
    case State::Queued:
        return u"排队中"_s;
    case State::Running: {
        QString line = progressText(e) + u" · %1/s"_s.arg(byteText(qint64(live.rate)));
        // Time left needs a known, positive total and a rate of at least 1 byte a second. It is
        // rounded up, so 100 bytes left at 30 B/s gives ceil(3.33) = 4 and shows "0:04", never
        // "0:00" while bytes remain.
        if (e.total > 0 && live.rate >= 1)
            line += u" · 剩余 "_s +
                    durationText(qint64(std::ceil(double(e.total - e.bytes) / live.rate)));
        return line;
    }
    case State::Retrying:
        return u"%1，%2 秒后重试（%3/%4）"_s.arg(failureText(e.cause))
            .arg(live.retryInSeconds)
            .arg(live.attempt)
            .arg(live.attempts);
    case State::Paused:
        return u"已暂停 · "_s + progressText(e);
    case State::Failed:
        return u"失败："_s + failureText(e.cause);
    case State::Finished:
        return (e.existed ? u"已存在 · "_s : u"已完成 · "_s) + byteText(e.bytes);
    case State::Elsewhere:
        // Elsewhere keeps no cause of its own, so it borrows the Busy line, built with status 0
        // and no detail.
        return failureText({Kind::Busy, 0, {}});
    case State::Cancelled:
        return u"已取消"_s;
    case State::Sending:
        return u"正在交给 aria2"_s;
    case State::Sent:
        return u"已交给 aria2"_s;
    }
    // Reached only for a state value outside the enum.
    return {};
}
