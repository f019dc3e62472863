#pragma once
// Undoes a body's Content-Encoding (gzip, deflate with or without its zlib head, br, zstd, and
// stacks of them) on zlib, brotli and zstd, and tells whether every compressed stream ended.
// libcurl 7.88 decodes the same codings but takes a compressed stream cut short for a whole
// one: a play answer cut inside its quality list would then pass with fewer qualities. So the
// client has curl hand over the bytes as sent and decodes them here.
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class ContentDecoder {
public:
    // Where decoded pieces go; false stops the decoding.
    using Output = std::function<bool(QByteArrayView)>;
    class Stage;

    // The codings in the order they were applied, as Content-Encoding then Transfer-Encoding
    // list them.
    explicit ContentDecoder(const QByteArray& contentEncoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Why the codings cannot be undone (one unknown, too many); empty when they can.
    QString refusal() const { return mRefusal; }
    bool isIdentity() const { return mStages.empty(); }
    // Decodes coded into out, in pieces; false when the body does not decode or out stopped.
    bool write(QByteArrayView coded, const Output& out);
    // Whether every stream has ended, once the body has.
    bool ended() const;
    bool failed() const { return mFailed; }

private:
    bool feed(std::size_t stage, QByteArrayView in, const Output& out);

    std::vector<std::unique_ptr<Stage>> mStages; // the last applied first
    QString mRefusal;
    bool mFailed = false;
};
