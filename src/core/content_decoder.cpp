#include "core/content_decoder.h"

#include <QList>

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr std::size_t kPiece = 64 * 1024; // decoded bytes handed on at a time
constexpr int kMaxStages = 5;             // as curl bounds a stack of codings
} // namespace

class ContentDecoder::Stage {
public:
    virtual ~Stage() = default;
    // Decodes in, handing out each piece; false on a stream that does not decode or a stop.
    virtual bool feed(QByteArrayView in, const Output& out) = 0;
    virtual bool ended() const = 0;
};

namespace {

class ZlibStage final : public ContentDecoder::Stage {
public:
    explicit ZlibStage(bool gzip) : mGzip(gzip) {}
    ~ZlibStage() override {
        if (mStarted)
            inflateEnd(&mStream);
    }

    bool feed(QByteArrayView in, const ContentDecoder::Output& out) override {
        if (in.isEmpty())
            return true;
        if (!mStarted) {
            // deflate comes with a zlib head or, from some servers, raw; gzip by its own head.
            const auto b0 = static_cast<unsigned char>(in[0]);
            const bool zlibHead = in.size() >= 2 && (b0 & 0x0f) == 8 &&
                                  ((b0 << 8) | static_cast<unsigned char>(in[1])) % 31 == 0;
            if (inflateInit2(&mStream, mGzip ? 15 + 16 : zlibHead ? 15 : -15) != Z_OK)
                return false;
            mStarted = true;
        }
        mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        mStream.avail_in = static_cast<uInt>(in.size());
        char chunk[kPiece];
        for (;;) {
            if (mEnded && mStream.avail_in > 0) {
                // gzip may hold several members; what follows a zlib or raw stream, or a gzip
                // member that no other follows, is padding some servers add.
                if (!mGzip || static_cast<unsigned char>(*mStream.next_in) != 0x1f)
                    return true;
                if (inflateReset(&mStream) != Z_OK)
                    return false;
                mEnded = false;
            }
            mStream.next_out = reinterpret_cast<Bytef*>(chunk);
            mStream.avail_out = sizeof chunk;
            const int status = inflate(&mStream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return false;
            const auto made = qsizetype(sizeof chunk - mStream.avail_out);
            if (made > 0 && !out(QByteArrayView(chunk, made)))
                return false;
            mEnded = status == Z_STREAM_END;
            const bool outputFull = mStream.avail_out == 0;
            if ((mStream.avail_in == 0 && !outputFull) || (status == Z_BUF_ERROR && made == 0))
                return true;
        }
    }
    bool ended() const override { return mEnded; }

private:
    z_stream mStream{};
    bool mGzip;
    bool mStarted = false;
    bool mEnded = false;
};

class BrotliStage final : public ContentDecoder::Stage {
public:
    BrotliStage() : mState(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliStage() override { BrotliDecoderDestroyInstance(mState); }

    bool feed(QByteArrayView in, const ContentDecoder::Output& out) override {
        auto next = reinterpret_cast<const uint8_t*>(in.data());
        std::size_t left = static_cast<std::size_t>(in.size());
        uint8_t chunk[kPiece];
        for (;;) {
            uint8_t* to = chunk;
            std::size_t room = sizeof chunk;
            const BrotliDecoderResult r =
                BrotliDecoderDecompressStream(mState, &left, &next, &room, &to, nullptr);
            if (r == BROTLI_DECODER_RESULT_ERROR)
                return false;
            const auto made = qsizetype(sizeof chunk - room);
            if (made > 0 && !out(QByteArrayView(reinterpret_cast<char*>(chunk), made)))
                return false;
            mEnded = r == BROTLI_DECODER_RESULT_SUCCESS;
            if (mEnded && left > 0)
                return false; // bytes after the stream's end
            if (r != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
                return true;
        }
    }
    bool ended() const override { return mEnded; }

private:
    BrotliDecoderState* mState;
    bool mEnded = false;
};

class ZstdStage final : public ContentDecoder::Stage {
public:
    ZstdStage() : mStream(ZSTD_createDStream()) {
        // A window no larger than the format's recommendation, so a hostile frame cannot ask
        // for gigabytes.
        ZSTD_DCtx_setParameter(mStream, ZSTD_d_windowLogMax, 23);
    }
    ~ZstdStage() override { ZSTD_freeDStream(mStream); }

    bool feed(QByteArrayView in, const ContentDecoder::Output& out) override {
        ZSTD_inBuffer input{in.data(), static_cast<std::size_t>(in.size()), 0};
        char chunk[kPiece];
        while (input.pos < input.size || mFlushing) {
            ZSTD_outBuffer output{chunk, sizeof chunk, 0};
            const std::size_t r = ZSTD_decompressStream(mStream, &output, &input);
            if (ZSTD_isError(r))
                return false;
            if (output.pos > 0 && !out(QByteArrayView(chunk, qsizetype(output.pos))))
                return false;
            mEnded = r == 0;
            mFlushing = output.pos == output.size; // more may wait inside
            if (!mFlushing && input.pos == input.size)
                break;
        }
        return true;
    }
    bool ended() const override { return mEnded; }

private:
    ZSTD_DStream* mStream;
    bool mEnded = false;
    bool mFlushing = false;
};

} // namespace

ContentDecoder::ContentDecoder(const QByteArray& contentEncoding) {
    const QList<QByteArray> codings = contentEncoding.toLower().split(',');
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        const QByteArray coding = it->trimmed();
        if (coding.isEmpty() || coding == "identity")
            continue;
        if (mStages.size() >= kMaxStages) {
            mRefusal = u"more than %1 content codings"_s.arg(kMaxStages);
            break;
        }
        if (coding == "gzip" || coding == "x-gzip") {
            mStages.push_back(std::make_unique<ZlibStage>(true));
        } else if (coding == "deflate") {
            mStages.push_back(std::make_unique<ZlibStage>(false));
        } else if (coding == "br") {
            mStages.push_back(std::make_unique<BrotliStage>());
        } else if (coding == "zstd") {
            mStages.push_back(std::make_unique<ZstdStage>());
        } else {
            mRefusal = u"the content coding \"%1\" is not one Tamsel undoes"_s.arg(
                QString::fromLatin1(coding.left(40)));
            break;
        }
    }
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::write(QByteArrayView coded, const Output& out) {
    if (mFailed)
        return false;
    if (!feed(0, coded, out))
        mFailed = true;
    return !mFailed;
}

bool ContentDecoder::feed(std::size_t stage, QByteArrayView in, const Output& out) {
    if (stage == mStages.size())
        return out(in);
    return mStages[stage]->feed(in,
                                [&](QByteArrayView piece) { return feed(stage + 1, piece, out); });
}

bool ContentDecoder::ended() const {
    for (const auto& stage : mStages)
        if (!stage->ended())
            return false;
    return true;
}
