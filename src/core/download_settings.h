#pragma once
// What the user sets for downloads, kept in Tamsel's one settings file beside the player's
// settings: the folder, how many transfers run at once, a speed cap, the file-name template and
// the aria2 hand-off. The file holds the aria2 secret, so it is readable by its owner only; the
// secret is never printed or logged, and nothing here puts it into a message.
#include <QString>
#include <QUrl>

struct DownloadSettings {
    static constexpr int kDefaultTransfers = 2;
    static constexpr int kMaxTransfers = 10;

    QString folder;                    // where downloads go
    int transfers = kDefaultTransfers; // at once; the rest wait their turn
    qint64 speedCapKiB = 0;            // for all downloads together, KiB/s; 0: none
    QString nameTemplate;              // empty: the built-in name
    QString aria2Address;              // http://host:port/jsonrpc
    QString aria2Secret;               // empty: none
    bool aria2OwnFolder = true;        // aria2 saves to its own folder: no dir is sent

    // The settings as stored, or their defaults.
    static DownloadSettings load();
    // Writes them; false when the file could not be written.
    bool save() const;
    // The folder a download goes to when none is set: the desktop's download folder.
    static QString defaultFolder();
    // The settings file (for its permissions and the README).
    static QString fileName();

    // The endpoint with the secret as the aria2 client takes it (token:SECRET@); never shown.
    QString aria2Endpoint() const;

    bool operator==(const DownloadSettings&) const = default;
};
