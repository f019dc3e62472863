#pragma once
// The words of the download list: sizes, rates, time left, and one Chinese line for each state
// and each kind of failure, made from the failure's kind; the technical text stays for a
// tooltip.
#include <QString>

#include "core/download_list_store.h"
#include "core/fetch_error.h"

// What a row shows beside its kept values while it runs.
struct DownloadLive {
    double rate = 0;        // bytes a second over the last few seconds
    int attempt = 0;        // Retrying: the try that comes next (1-based) …
    int attempts = 0;       // … of this many
    int retryInSeconds = 0; // … in this many seconds
};

// "980 B", "12.3 MB", "400 MB", "1.2 GB" (powers of 1000, as file managers show them).
QString byteText(qint64 bytes);
// "3:12", "1:02:03": m:ss under an hour, else h:mm:ss.
QString durationText(qint64 seconds);
// The failure in the user's words: "无法连接服务器", "服务器返回错误 404", "无法写入 /x".
QString failureText(const FetchError& cause);
// The row's one status line: "12.3 MB / 400 MB · 2.1 MB/s · 剩余 3:12", "排队中",
// "已暂停 · 12.3 MB / 400 MB", "连接中断，5 秒后重试（2/5）", "失败：无法连接服务器",
// "已完成 · 400 MB".
QString statusLine(const DownloadEntry& entry, const DownloadLive& live);
