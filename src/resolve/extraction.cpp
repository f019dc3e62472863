/*
 * Fixed text markers locate each quality's address in the play-API answer. qualitySlots gives the
 * markers, fillSlot cuts in two steps and appends the decoded tail, and isWebAddress checks what a
 * slot ended with before it is used.
 */
#include "extraction.h"

#include "codec/base64.h"
#include "resolve/text.h"

const std::array<QualitySlot, 5>& qualitySlots() {
    // Built once on first use; the position of each entry is the slot number that fillSlot
    // indexes.
    static const std::array<QualitySlot, 5> table{{
        {QStringLiteral("标清"), QStringLiteral("350"), QStringLiteral("\"350\":0"),
         QStringLiteral("\"350\":[\""), 8, QStringLiteral("cvid="), false},
        {QStringLiteral("高清"), QStringLiteral("1000"), QStringLiteral("\"1000\":0"),
         QStringLiteral("\"1000\":"), 9, QStringLiteral("\"16\""), true},
        {QStringLiteral("超清"), QStringLiteral("1300"), QStringLiteral("\"1300\":0"),
         QStringLiteral("\"1300\":"), 9, QStringLiteral("\"17\""), true},
        {QStringLiteral("720P"), QStringLiteral("720p"), QStringLiteral("\"720p\":["),
         QStringLiteral("\"720p\":["), 9, QStringLiteral("\"18\""), false},
        {QStringLiteral("1080P"), QStringLiteral("1080p"), QStringLiteral("\"1080p\":["),
         QStringLiteral("\"1080p\":["), 10, QStringLiteral("\"35\""), false},
    }};
    return table;
}

std::optional<QString> addressTail() {
    // "&termid=1&format=0&hwtype=un&ostype=Windows7&tag=letv&sign=letv&expect=1&pay=0&rateid="
    // percent-encoded, as the play servers expect it after the address.
    return Base64Decode(
        QStringLiteral("JTI2dGVybWlkJTNEMSUyNmZvcm1hdCUzRDAlMjZod3R5cGUlM0R1biUyNm9zdHlwZSUzRFdpbmR"
                       "vd3M3JTI2dGFnJTNE"
                       "bGV0diUyNnNpZ24lM0RsZXR2JTI2ZXhwZWN0JTNEMSUyNnBheSUzRDAlMjZyYXRlaWQlM0Q="));
}

bool isWebAddress(QStringView address) {
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        if (address.size() > scheme.size() && address.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

QString fillSlot(const QString& answer, int slot, const QString& tail, QString box) {
    const QualitySlot& q = qualitySlots()[slot];
    const qsizetype startPos = pos(answer, q.start);
    const qsizetype s = startPos + q.offset;
    // For a relative slot with the start marker at 100 and lengthEnd at 400, the first cut begins
    // at 100 plus the slot's offset and runs 295 units. Otherwise the length is lengthEnd's
    // position itself.
    const qsizetype length =
        q.relative ? pos(answer, q.lengthEnd) - startPos - 5 : pos(answer, q.lengthEnd);
    if (std::optional<QString> first = cut(answer, s, length))
        box = upToNul(first->remove(QLatin1Char('\\')));

    // The second cut runs from the first "http" to 16 units past where "cvid=" begins. It then
    // takes the tail and has tss=ios turned to tss=0.
    const qsizetype h = pos(box, QStringLiteral("http"));
    const qsizetype c = pos(box, QStringLiteral("cvid="));
    if (std::optional<QString> second = cut(box, h, c - h + 16)) {
        QString address = *second + tail;
        box = upToNul(address.replace(QStringLiteral("tss=ios"), QStringLiteral("tss=0")));
    }
    return box;
}
