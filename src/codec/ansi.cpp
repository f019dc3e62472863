#include "codec/ansi.h"

#include <algorithm>
#include <cerrno>

#include <QSysInfo>

#include <iconv.h>

namespace {

constexpr const char* kUtf16 =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;

// Owns one iconv descriptor. A descriptor carries conversion state, so each thread keeps its
// own rather than sharing one.
class Iconv final {
public:
    Iconv(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(mHandle);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return mHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return mHandle; }

private:
    iconv_t mHandle;
};

// Units of the character that starts at i: two for a valid surrogate pair, otherwise one.
qsizetype characterUnits(const QString& text, qsizetype i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
               ? 2
               : 1;
}

} // namespace

QByteArray toAnsiBytes(const QString& text) {
    // Most texts (Base64, addresses) are ASCII, whose GBK bytes are its code units.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();

    thread_local const Iconv encoder("GBK", kUtf16);
    const qsizetype units = text.size();
    // A BMP character takes at most two GBK bytes, a replaced character one.
    QByteArray out(units * 2, Qt::Uninitialized);
    qsizetype written = 0;
    if (encoder.valid())
        iconv(encoder.handle(), nullptr, nullptr, nullptr, nullptr);

    qsizetype i = 0;
    while (i < units) {
        if (encoder.valid()) {
            char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16() + i));
            size_t inLeft = static_cast<size_t>(units - i) * 2;
            char* outPos = out.data() + written;
            size_t outLeft = static_cast<size_t>(out.size() - written);
            const size_t done = iconv(encoder.handle(), &in, &inLeft, &outPos, &outLeft);
            const int error = errno;
            i = units - static_cast<qsizetype>(inLeft / 2);
            written = outPos - out.constData();
            if (done != static_cast<size_t>(-1))
                break;
            if (error == E2BIG) {
                out.resize(out.size() + units + 4);
                continue;
            }
        }
        // EILSEQ or EINVAL: the character at i has no GBK form. Without a GBK converter at all
        // only ASCII passes.
        const char16_t c = text.at(i).unicode();
        out[written++] = c < 0x80 ? static_cast<char>(c) : '?';
        i += characterUnits(text, i);
    }
    out.truncate(written);
    return out;
}

char16_t ansiPairToChar(unsigned char lead, unsigned char trail) {
    thread_local const Iconv decoder(kUtf16, "GBK");
    if (!decoder.valid())
        return kReplacement;
    char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char16_t unit[2] = {};
    char* in = pair;
    size_t inLeft = sizeof pair;
    char* out = reinterpret_cast<char*>(unit);
    size_t outLeft = sizeof unit;
    iconv(decoder.handle(), nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(decoder.handle(), &in, &inLeft, &out, &outLeft);
    // Both bytes must make exactly one character; anything else is no GBK double-byte code.
    if (done == static_cast<size_t>(-1) || inLeft != 0 || outLeft != sizeof unit - 2)
        return kReplacement;
    return unit[0];
}
