#pragma once
// The site's hosts and the link buttons' values, fixed at build time and handed to Form1.
#include <QString>

// Whether the request names the site's pages (holds pageHost); anything else is a film name to
// search for.
inline bool isSiteAddress(const QString& input, const QString& pageHost) {
    return input.contains(pageHost);
}

struct SiteConfig {
    QString pageHost;   // host[:port] of the video pages, also what marks an address as the site's
    QString apiHost;    // host[:port] of the play API
    QString searchHost; // host[:port] of the site search
    QString movieHost;  // host[:port] of the movie channel
    QString contactNumber; // nine-digit contact number of the contact links
    QString siteLabel;     // site label carried by the contact links
    QString forumAddress;  // forum page address

    // Every host at one loopback authority, as the tests and the offline demo use it.
    static SiteConfig loopback(const QString& authority) {
        return {authority,
                authority,
                authority,
                authority,
                QStringLiteral("100000001"),
                QStringLiteral("Tamsel"),
                QStringLiteral("http://%1/forum.php").arg(authority)};
    }
};
