// The committed artwork is there, readable, and sized as the main window and its controls expect;
// the parse control's normal picture is the one painted into the background behind it.
#include <cstdlib>

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct Asset {
    const char* path;
    int width;
    int height;
};

const Asset kAssets[] = {
    {"form1_background.jpg", 800, 500}, {"parse_normal.jpg", 97, 46},
    {"parse_hover.jpg", 97, 46},        {"parse_pressed.jpg", 97, 46},
    {"icons/tamsel-16.png", 16, 16},    {"icons/tamsel-24.png", 24, 24},
    {"icons/tamsel-32.png", 32, 32},    {"icons/tamsel-48.png", 48, 48},
    {"icons/tamsel-64.png", 64, 64},    {"icons/tamsel-128.png", 128, 128},
    {"icons/tamsel-256.png", 256, 256},
};

QImage readAsset(const char* path) {
    QImageReader reader(QStringLiteral(TAMSEL_ASSETS_DIR "/") + QLatin1String(path));
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << path << ": " << qPrintable(reader.errorString());
    return image;
}

TEST(Assets, ExistWithTheirSizes) {
    for (const Asset& asset : kAssets) {
        SCOPED_TRACE(asset.path);
        const QImage image = readAsset(asset.path);
        EXPECT_EQ(image.width(), asset.width);
        EXPECT_EQ(image.height(), asset.height);
        if (QLatin1String(asset.path).endsWith(QLatin1String(".png")) && !image.isNull()) {
            ASSERT_TRUE(image.hasAlphaChannel());
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "icon corners stay transparent";
        }
    }
}

TEST(Assets, BackgroundCarriesTheNormalParsePictureUnderPicture1) {
    // Picture1 sits at 9240, 3275 twips: 616, 218 pixels.
    const QImage spot = readAsset("form1_background.jpg").copy(QRect(616, 218, 97, 46));
    const QImage normal = readAsset("parse_normal.jpg");
    ASSERT_EQ(spot.size(), normal.size());
    long long difference = 0;
    for (int y = 0; y < spot.height(); ++y) {
        for (int x = 0; x < spot.width(); ++x) {
            const QRgb a = spot.pixel(x, y);
            const QRgb b = normal.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Both are JPEGs, so allow their compression noise and no more.
    EXPECT_LT(difference / (3.0 * spot.width() * spot.height()), 4.0);
}

} // namespace
