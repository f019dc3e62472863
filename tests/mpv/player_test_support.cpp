/*
 * Makes the clips the player tests play and judges pictures they capture. makeTestClip runs ffmpeg
 * to write a short test pattern with a tone. ClipSite makes one clip per name in its temporary
 * directory, then points the loopback site there and starts it. distinctColours tells a shown
 * picture from a blank one.
 */
#include "player_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTest>

bool makeTestClip(const QString& path) {
    QStringList args{QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=2:size=320x240:rate=25"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("sine=duration=2"),
                     QStringLiteral("-c:v"),
                     QStringLiteral("libx264"),
                     QStringLiteral("-pix_fmt"),
                     QStringLiteral("yuv420p"),
                     QStringLiteral("-c:a"),
                     QStringLiteral("aac")};
    // Options placed before the output path apply to the output, so -f flv sets the container for
    // .flv names only; other names leave the container to ffmpeg.
    if (path.endsWith(QLatin1String(".flv")))
        args << QStringLiteral("-f") << QStringLiteral("flv");
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    // False after a 60 s timeout, a crash, a non-zero exit or a missing file, and also when ffmpeg
    // could not be started at all.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0 && QFile::exists(path);
}

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Pixels whose channels sum to 60 or less count as black and are skipped. The rest
            // keep only the top two bits of each channel, so at most 64 colours exist; for example
            // (200, 100, 30) becomes (192, 64, 0).
            if (qRed(p) + qGreen(p) + qBlue(p) > 60)
                colours.insert(qRgb(qRed(p) & 0xc0, qGreen(p) & 0xc0, qBlue(p) & 0xc0));
        }
    }
    return static_cast<int>(colours.size());
}

ClipSite::ClipSite(const QStringList& clipNames) {
    // ready turns false at the first failure, and && then skips the remaining clips and the start;
    // the clip directory is set either way.
    ready = clips.isValid();
    for (const QString& name : clipNames)
        ready = ready && makeTestClip(clips.filePath(name));
    site.setClipDirectory(clips.path());
    ready = ready && site.start();
}
