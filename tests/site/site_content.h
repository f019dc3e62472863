#pragma once
// Everything the imitated site answers: video pages by scenario, play-API answers checked against
// the time key, search results, the movie channel, clips and filler streams.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include "site/site_http.h"

class SiteContent final {
public:
    // authority is "127.0.0.1:<port>", the host every address on the pages points at.
    explicit SiteContent(const QString& authority);

    // The answer to one request; /clip/ files come from clipDirectory (none when it is empty).
    SiteResponse respond(const SiteRequest& request, const QString& clipDirectory,
                         const QDateTime& now);

private:
    SiteResponse videoPage(qint64 id);
    static const char* hostileAddress(int id);
    QByteArray longAddress(qint64 id) const;
    QByteArray answerBody(qint64 id, bool pageCopy) const;
    SiteResponse playAnswer(const QByteArray& query, const QDateTime& now) const;
    SiteResponse searchPage(const QByteArray& query) const;
    SiteResponse channelPage() const;
    SiteResponse clip(const QByteArray& name, const SiteRequest& request,
                      const QString& clipDirectory) const;
    SiteResponse pageStream(qint64 id, qint64 length);
    QByteArray page(qint64 id);
    QByteArray buildPage(qint64 id) const;
    QByteArray record(qint64 vid, const QString& title, const QString& note) const;
    QByteArray videoAddress(qint64 id) const;

    QByteArray mAuthority;
    QHash<qint64, QByteArray> mPages; // made once, served as they are
    QHash<qint64, int> mAsked;        // how often a page that fails by turns was asked for
};
