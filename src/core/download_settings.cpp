/*
 * Reads and writes the download settings under the "download/" keys of the shared QSettings store,
 * falling back to defaults and clamping the transfer count and speed cap both on load and on save.
 * The aria2 secret is kept as a key of its own. load also lifts a secret that a stored address
 * carries as "token" user info, and strips that user info from the address either way.
 * aria2Endpoint is the only place that puts the secret back into a URL. The settings file is
 * narrowed to owner read and write around each save.
 */
#include "core/download_settings.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "core/aria2_rpc.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// The file the player's settings live in too.
QSettings userSettings() {
    return QSettings(u"Tamsel"_s, u"Tamsel"_s);
}

// A file not yet written is skipped; the call after the closing sync narrows it once it exists.
void ownerOnly(const QString& file) {
    if (QFile::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

QString DownloadSettings::defaultFolder() {
    // A desktop without the folder (no user-dirs, a bare account) saves into home.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

QString DownloadSettings::fileName() {
    return userSettings().fileName();
}

DownloadSettings DownloadSettings::load() {
    QSettings s = userSettings();
    DownloadSettings d;
    d.folder = s.value(u"download/folder"_s).toString();
    if (d.folder.isEmpty())
        d.folder = defaultFolder();
    // A stored 0 becomes 1 and 50 becomes kMaxTransfers; text that is no number reads as 0, so it
    // also becomes 1.
    d.transfers =
        std::clamp(s.value(u"download/transfers"_s, kDefaultTransfers).toInt(), 1, kMaxTransfers);
    // A negative cap reads as 0, which means no cap.
    d.speedCapKiB = std::max<qint64>(0, s.value(u"download/speedCapKiB"_s, 0).toLongLong());
    d.nameTemplate = s.value(u"download/nameTemplate"_s).toString();
    d.aria2OwnFolder = s.value(u"download/aria2OwnFolder"_s, true).toBool();
    d.aria2Secret = s.value(u"download/aria2Secret"_s).toString();
    // An earlier Tamsel kept the secret inside the address, as aria2's clients write it.
    QUrl address(s.value(u"download/aria2Rpc"_s, QString::fromLatin1(Aria2Rpc::kDefaultEndpoint))
                     .toString());
    if (address.userName() == u"token"_s && d.aria2Secret.isEmpty())
        d.aria2Secret = address.password();
    address.setUserInfo({});
    d.aria2Address = address.toString();
    return d;
}

bool DownloadSettings::save() const {
    QSettings s = userSettings();
    // Owner-only before the secret is in it: a rewrite keeps the permissions the file has.
    s.sync();
    ownerOnly(s.fileName());
    s.setValue(u"download/folder"_s, folder);
    // Clamped again here, so an out-of-range value set in memory never reaches the file.
    s.setValue(u"download/transfers"_s, std::clamp(transfers, 1, kMaxTransfers));
    s.setValue(u"download/speedCapKiB"_s, std::max<qint64>(0, speedCapKiB));
    s.setValue(u"download/nameTemplate"_s, nameTemplate);
    s.setValue(u"download/aria2Rpc"_s, aria2Address);
    s.setValue(u"download/aria2Secret"_s, aria2Secret);
    s.setValue(u"download/aria2OwnFolder"_s, aria2OwnFolder);
    s.sync();
    ownerOnly(s.fileName());
    // False when either sync met an access or format error.
    return s.status() == QSettings::NoError;
}

QString DownloadSettings::aria2Endpoint() const {
    QUrl url(aria2Address.trimmed());
    url.setUserInfo({});
    if (!aria2Secret.isEmpty()) {
        url.setUserName(u"token"_s);
        url.setPassword(aria2Secret);
    }
    return url.toString();
}
