/*
 * Turns the download list into one JSON object, {"version": 1, "downloads": [...]}, and turns it
 * back into entries. Each row goes through toJson and fromJson, and states are stored by name
 * through kStates, so the file does not depend on the enum's order. load() checks the whole file
 * before it takes any row from it. Within a readable file, a row that has no address or no target
 * is dropped and the rest are still read. save() builds the whole text first and then commits it
 * in one step.
 */
#include "core/download_list_store.h"

#include <array>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
using namespace Qt::Literals::StringLiterals;
using State = DownloadEntry::State;

// A list of thousands of rows is a few hundred KB; anything far larger is not ours.
constexpr qint64 kMaxFile = 64 * 1024 * 1024;

// Maps each state to the name written in the file. stateName searches it one way and stateOf the
// other, so changing a name here changes what older files read back as.
const std::array<std::pair<State, QStringView>, 10> kStates{{
    {State::Queued, u"queued"},
    {State::Running, u"running"},
    {State::Retrying, u"retrying"},
    {State::Paused, u"paused"},
    {State::Failed, u"failed"},
    {State::Finished, u"finished"},
    {State::Elsewhere, u"elsewhere"},
    {State::Cancelled, u"cancelled"},
    {State::Sending, u"sending"},
    {State::Sent, u"sent"},
}};

// Gives "paused" for any value not in the table.
QString stateName(State s) {
    for (const auto& [state, name] : kStates)
        if (state == s)
            return name.toString();
    return u"paused"_s;
}

// Gives nothing for a name that is not in the table. fromJson then reads that row as Paused.
std::optional<State> stateOf(const QString& text) {
    for (const auto& [state, name] : kStates)
        if (name == text)
            return state;
    return std::nullopt;
}

// Sizes are stored as doubles because JSON numbers are doubles, which holds them exactly up to
// 2^53 bytes. The optional fields are written only when set, and the cause fields only for Failed
// rows.
QJsonObject toJson(const DownloadEntry& e) {
    QJsonObject o{{u"address"_s, e.address},        {u"title"_s, e.title},
                  {u"quality"_s, e.quality},        {u"target"_s, e.target},
                  {u"state"_s, stateName(e.state)}, {u"bytes"_s, double(e.bytes)},
                  {u"total"_s, double(e.total)}};
    if (!e.page.isEmpty())
        o.insert(u"page"_s, e.page);
    if (!e.videoId.isEmpty())
        o.insert(u"videoId"_s, e.videoId);
    if (e.existed)
        o.insert(u"existed"_s, true);
    if (e.aria2)
        o.insert(u"aria2"_s, true);
    if (!e.gid.isEmpty())
        o.insert(u"gid"_s, e.gid);
    if (e.state == State::Failed) {
        o.insert(u"cause"_s, int(e.cause.kind));
        if (e.cause.httpStatus)
            o.insert(u"httpStatus"_s, e.cause.httpStatus);
        if (!e.cause.detail.isEmpty())
            o.insert(u"detail"_s, e.cause.detail);
        o.insert(u"error"_s, e.error);
    }
    return o;
}

// Gives nothing when the address or target is missing, and load skips such a row. Every other
// field falls back to a default, so a row with missing or damaged fields still loads.
std::optional<DownloadEntry> fromJson(const QJsonObject& o) {
    DownloadEntry e;
    e.address = o.value(u"address"_s).toString();
    e.target = o.value(u"target"_s).toString();
    if (e.address.isEmpty() || e.target.isEmpty())
        return std::nullopt;
    e.page = o.value(u"page"_s).toString();
    e.videoId = o.value(u"videoId"_s).toString();
    e.title = o.value(u"title"_s).toString();
    // An out-of-range quality is clamped to the slots 0..4, so 7 reads as 4.
    e.quality = std::clamp(o.value(u"quality"_s).toInt(), 0, 4);
    // A negative size read from the file becomes 0.
    e.bytes = std::max<qint64>(0, qint64(o.value(u"bytes"_s).toDouble()));
    // A missing total reads as -1 ("unknown"), and anything below -1 is raised to it.
    e.total = std::max<qint64>(-1, qint64(o.value(u"total"_s).toDouble(-1)));
    e.existed = o.value(u"existed"_s).toBool();
    e.aria2 = o.value(u"aria2"_s).toBool();
    e.gid = o.value(u"gid"_s).toString();
    e.state = stateOf(o.value(u"state"_s).toString()).value_or(State::Paused);
    // Nothing runs before the user says so: what was on its way waits, paused.
    if (e.unfinished())
        e.state = State::Paused;
    // A Sending row never got aria2's answer, so it comes back as a failure that 重试 can send
    // again.
    if (e.state == State::Sending)
        e.state = State::Failed;
    if (e.state == State::Failed) {
        // A missing cause reads as Network. A number outside the kinds up to Unauthorized leaves
        // the entry's default cause unchanged.
        const int kind = o.value(u"cause"_s).toInt(int(FetchError::Kind::Network));
        if (kind >= 0 && kind <= int(FetchError::Kind::Unauthorized))
            e.cause.kind = FetchError::Kind(kind);
        e.cause.httpStatus = o.value(u"httpStatus"_s).toInt();
        e.cause.detail = o.value(u"detail"_s).toString();
        e.error = o.value(u"error"_s).toString();
    }
    return e;
}
} // namespace

// These four states still have work to do. fromJson turns all of them into Paused.
bool DownloadEntry::unfinished() const {
    return state == State::Queued || state == State::Running || state == State::Retrying ||
           state == State::Paused;
}

bool DownloadEntry::operator==(const DownloadEntry& o) const {
    return address == o.address && page == o.page && title == o.title && quality == o.quality &&
           target == o.target && state == o.state && bytes == o.bytes && total == o.total &&
           existed == o.existed && aria2 == o.aria2 && gid == o.gid && cause.kind == o.cause.kind &&
           cause.httpStatus == o.cause.httpStatus && cause.detail == o.cause.detail &&
           error == o.error;
}

// The file's name is fixed within that folder. The archive is kept in the same folder, next to
// this file.
QString DownloadListStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Tamsel/downloads.json"_s;
}

// A file that exists but cannot be opened reads as empty and is left in place. Only a file that
// opens but does not parse is moved aside.
QList<DownloadEntry> DownloadListStore::load() const {
    QFile file(mPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc =
        file.size() <= kMaxFile ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    file.close();
    const QJsonArray rows = doc.object().value(u"downloads"_s).toArray();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Kept for the user to look at; the next save starts a new list.
        QFile::remove(mPath + u".bad"_s);
        QFile::rename(mPath, mPath + u".bad"_s);
        return {};
    }
    QList<DownloadEntry> entries;
    for (const QJsonValue& row : rows)
        if (const std::optional<DownloadEntry> e = fromJson(row.toObject()))
            entries.append(*e);
    return entries;
}

// The version number is written but load does not check it.
std::optional<QString> DownloadListStore::save(const QList<DownloadEntry>& entries) const {
    QJsonArray rows;
    for (const DownloadEntry& e : entries)
        rows.append(toJson(e));
    // Makes the folder first, because on a first start it may not exist yet.
    QDir().mkpath(QFileInfo(mPath).absolutePath());
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(QJsonObject{{u"version"_s, 1}, {u"downloads"_s, rows}})
                   .toJson(QJsonDocument::Indented));
    // QSaveFile writes to a temporary file. commit renames it over the list only if every write
    // succeeded, so a failed write leaves the old list in place.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
