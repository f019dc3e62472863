#pragma once
// UTF-8 both ways: decoding the pages the site serves, and percent-encoding a search text as
// UTF-8 for the query of the site-search address.
#include <optional>

#include <QByteArray>
#include <QString>

// nullopt for an empty array (after a failed fetch there is nothing to decode, which is not the
// empty text). Malformed UTF-8 becomes U+FFFD; a byte-order mark stays U+FEFF.
std::optional<QString> DecodeUtf8(const QByteArray& bytes);

// Percent-encodes the UTF-8 form of each character, but copies ASCII apart from " +/?%#&=".
QString UrlEncode(const QString& text);
