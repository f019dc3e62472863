#pragma once
// UTF-8 both ways: decoding the pages the site serves, and percent-encoding a search text as
// UTF-8 for the query of the site-search address.
#include <optional>

#include <QByteArray>
#include <QString>

// nullopt for an empty array (after a failed fetch there is nothing to decode, which is not the
// empty text). Malformed UTF-8 becomes U+FFFD; a byte-order mark stays U+FEFF.
std::optional<QString> DecodeUtf8(const QByteArray& bytes);

// Decodes one body as it arrives, so that little is left to do once its last bytes are in. The
// text it ends with is exactly DecodeUtf8's of the whole body.
class Utf8Decoder {
public:
    // bytes: the body so far; each call's bytes begin with the previous call's.
    void feed(const QByteArray& bytes);
    // The text of the bytes fed so far, as far as it is certain: later bytes only add to it.
    QStringView text() const { return QStringView(mText).first(mUnits); }
    // The whole text of the whole body, as DecodeUtf8 gives it. Ends this decoder's work.
    std::optional<QString> finish(const QByteArray& bytes);

private:
    // Room for the text of bytes, and for that of `expected` bytes in all when it grows.
    void makeRoom(const QByteArray& bytes, qsizetype expected);

    QString mText;         // decoded units, then room for more
    qsizetype mUnits = 0;  // units decoded
    qsizetype mBytes = 0;  // bytes they came from
    bool mGeneral = false; // the rest is for the general decoder, at the end
};

// Percent-encodes the UTF-8 form of each character, but copies ASCII apart from " +/?%#&=".
QString UrlEncode(const QString& text);
