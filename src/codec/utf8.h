#pragma once
// UTF-8 both ways: decoding the pages the site serves, and percent-encoding a search text as
// UTF-8 for the query of the site-search address.
#include <optional>

#include <QByteArray>
#include <QString>

// nullopt for an empty array (after a failed fetch there is nothing to decode, which is not the
// empty text). Malformed UTF-8 becomes U+FFFD; a byte-order mark stays U+FEFF.
std::optional<QString> DecodeUtf8(const QByteArray& bytes);

// The same decoding, fed piece by piece while a body arrives, so that little is left to decode
// when its last byte is in. Each piece is decoded up to its last ASCII byte, which no UTF-8
// sequence spans; the bytes after it wait for the next piece.
class Utf8Decoding {
public:
    // Room for a body of this many bytes, which never decode to more UTF-16 units.
    void reserve(qsizetype bytes) { mText.reserve(bytes); }
    void feed(QByteArrayView bytes);
    // What DecodeUtf8 gives for all the bytes fed, at once.
    std::optional<QString> finish();

private:
    void decode(QByteArrayView bytes);

    QString mText;
    QByteArray mHeld; // bytes after the last ASCII byte fed
    bool mFed = false;
};

// Percent-encodes the UTF-8 form of each character, but copies ASCII apart from " +/?%#&=".
QString UrlEncode(const QString& text);
