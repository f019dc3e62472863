// The time key: the site's function text run by the real script engine against a native
// bit-level evaluation, and the time value read from the local wall clock.
#include <limits>
#include <random>

#include <QTimeZone>

#include <gtest/gtest.h>

#include "core/resolver.h"
#include "core/script_control.h"
#include "resolve/play_api.h"

namespace {
std::optional<qint32> engineKey(ScriptControl& script, qint32 t) {
    auto value = script.Run(QStringLiteral("getKey"), {t});
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->toInt();
}
} // namespace

TEST(TimeKey, DocumentedValuesBeforeTheExclusiveOr) {
    const struct {
        qint32 t, beforeXor;
    } cases[] = {{1, -16777216}, {2, -33554432}, {256, 1}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(timeKey(c.t), c.beforeXor ^ 173948526) << c.t;
}

TEST(TimeKey, EngineAgreesWithTheNativeKey) {
    ScriptControl script;
    script.setLanguage(QStringLiteral("JScript"));
    script.Reset();
    ASSERT_TRUE(script.AddCode(kKeyFunction));
    std::vector<qint32> ts{0,
                           1,
                           -1,
                           2,
                           255,
                           256,
                           std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max(),
                           0x7FFFFF00,
                           static_cast<qint32>(0x80000001u)};
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<qint32> any(std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max());
    for (int i = 0; i < 3000; ++i)
        ts.push_back(any(rng));
    for (qint32 t : ts)
        ASSERT_EQ(engineKey(script, t), timeKey(t)) << t;
}

// The resolver keeps the key of the last second it was asked for: asked again for that second,
// or after another, it gives each second's own key.
TEST(TimeKey, TheResolversKeyIsThatOfTheSecondAskedFor) {
    Resolver resolver(SiteConfig{});
    for (const qint32 t : {1700000000, 1700000000, 1700000001, 1700000000, -5, -5})
        EXPECT_EQ(resolver.keyFor(t), timeKey(t)) << t;
}

TEST(TimeKey, ResetDropsEverythingAddedBefore) {
    ScriptControl script;
    script.setLanguage(QStringLiteral("JScript"));
    script.Reset();
    ASSERT_TRUE(script.AddCode(kKeyFunction));
    ASSERT_TRUE(script.AddCode(QStringLiteral(
        "leaked = 5; function other(){ return 7; } var kept = 1; Math = null; parseInt = 3;")));
    script.Reset();
    ASSERT_TRUE(script.AddCode(QStringLiteral(
        "function probe2(){ return typeof kept + typeof Math.max + typeof parseInt; }")));
    EXPECT_EQ(script.Run(QStringLiteral("probe2"), {})->toString(),
              QStringLiteral("undefinedfunctionfunction"));
    EXPECT_FALSE(script.Run(QStringLiteral("getKey"), {1}));
    EXPECT_FALSE(script.Run(QStringLiteral("other"), {}));
    ASSERT_TRUE(script.AddCode(QStringLiteral("function probe(){ return typeof leaked; }")));
    EXPECT_EQ(script.Run(QStringLiteral("probe"), {})->toString(), QStringLiteral("undefined"));
    EXPECT_FALSE(script.AddCode(QStringLiteral("function (")));
    EXPECT_FALSE(script.Run(QStringLiteral("thrower"), {}));
}

TEST(TimeValue, SecondsOnTheSitesWallClock) {
    const auto china = [](QDate d, QTime t) {
        return QDateTime(d, t, Qt::OffsetFromUTC, 8 * 3600);
    };
    const struct {
        QDateTime now;
        std::optional<qint32> t;
    } cases[] = {
        {china(QDate(1970, 1, 1), QTime(8, 0, 4)), 0},
        {china(QDate(1970, 1, 1), QTime(8, 0, 5)), 1},
        {china(QDate(1970, 1, 2), QTime(8, 0, 4)), 86400},
        {china(QDate(2026, 12, 12), QTime(21, 0, 0)), 1797080396},
        {china(QDate(1970, 1, 1), QTime(0, 0, 0)), -28804},
        {china(QDate(2038, 1, 19), QTime(11, 14, 11)), 2147483647},
        {china(QDate(2038, 1, 19), QTime(11, 14, 12)), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeValue(c.now), c.t) << c.now.toString(Qt::ISODate).toStdString();
}

// One moment gives one value whatever zone the machine's clock shows it in: the value of the
// site's own zone, with or without daylight saving, on whole- and half-hour offsets.
TEST(TimeValue, TheSameMomentInEveryZone) {
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 12, 12), QTime(13, 0, 0), Qt::UTC), // New York on standard time
        QDateTime(QDate(2026, 7, 1), QTime(3, 30, 15), Qt::UTC),  // New York and Berlin on DST
        QDateTime(QDate(2026, 3, 8), QTime(6, 59, 59), Qt::UTC),  // a second before a DST change
    };
    const char* zones[] = {"UTC",           "America/New_York", "Europe/Berlin",  "Asia/Tokyo",
                           "Asia/Shanghai", "Asia/Kolkata",     "Pacific/Chatham"};
    for (const QDateTime& moment : moments) {
        const std::optional<qint32> shanghai =
            timeValue(moment.toTimeZone(QTimeZone("Asia/Shanghai")));
        ASSERT_TRUE(shanghai);
        EXPECT_EQ(*shanghai, moment.toSecsSinceEpoch() - 4);
        for (const char* zone : zones) {
            const QTimeZone tz(zone);
            ASSERT_TRUE(tz.isValid()) << zone;
            EXPECT_EQ(timeValue(moment.toTimeZone(tz)), shanghai) << zone;
        }
        EXPECT_EQ(timeValue(moment.toLocalTime()), shanghai);
    }
}

TEST(PlayApi, AddressAsTheSiteExpectsIt) {
    EXPECT_EQ(playApiAddress(QStringLiteral("api.h:81"), QStringLiteral("www.h"),
                             QStringLiteral("2253753"), -5),
              QStringLiteral("http://api.h:81/mms/out/video/play?id=2253753&platid=1&splatid=101&"
                             "format=1&nextvid=2253753&tkey=-5&domain=http%3A%2F%2Fwww.h"));
    EXPECT_TRUE(
        playApiAddress(QStringLiteral("a"), QStringLiteral("b"), QString(), 7)
            .contains(QStringLiteral("?id=&platid=1&splatid=101&format=1&nextvid=&tkey=7")));
}

// An id with query syntax stays one value of the query; letters, digits and "-._~" stand as they
// are.
TEST(PlayApi, TheVideoIdIsPercentEncoded) {
    const struct {
        QString vid, inQuery;
    } cases[] = {
        {QStringLiteral("2253753"), QStringLiteral("2253753")},
        {QStringLiteral("a-b._~Z9"), QStringLiteral("a-b._~Z9")},
        {QStringLiteral("1&platid=9"), QStringLiteral("1%26platid%3D9")},
        {QStringLiteral("1#x?y/z"), QStringLiteral("1%23x%3Fy%2Fz")},
        {QStringLiteral("中 1%"), QStringLiteral("%E4%B8%AD%201%25")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playApiAddress(QStringLiteral("a"), QStringLiteral("b"), c.vid, 7),
                  QStringLiteral("http://a/mms/out/video/play?id=") + c.inQuery +
                      QStringLiteral("&platid=1&splatid=101&format=1&nextvid=") + c.inQuery +
                      QStringLiteral("&tkey=7&domain=http%3A%2F%2Fb"))
            << c.vid.toStdString();
}
