// tamsel-site: the loopback imitation of the video site as a program, for manual runs and the
// offline demo. Prints its authority on one line and serves until killed.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "site/loopback_site.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback imitation of the video site"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption clipsOption(QStringLiteral("clips"),
                                         QStringLiteral("Directory served under /clip/."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption logOption(
        QStringLiteral("log"), QStringLiteral("File that gets every request target, one a line."),
        QStringLiteral("FILE"));
    const QCommandLineOption delayOption(
        QStringLiteral("delay-ms"),
        QStringLiteral("Hold every answer this many milliseconds, like a network round trip "
                       "(the first on a connection twice that)."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption rateOption(
        QStringLiteral("line-rate"),
        QStringLiteral("Send every body no faster than this many bytes a second (0: no limit)."),
        QStringLiteral("BYTES"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(clipsOption);
    parser.addOption(logOption);
    parser.addOption(delayOption);
    parser.addOption(rateOption);
    parser.process(app);

    // ok is reused by all three parses, and each check reads it right after its own conversion.
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt accepts values above 65535, so the range is checked here before the narrowing cast to
    // quint16 further down.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "tamsel-site: invalid port\n");
        return 2;
    }
    const int delayMs = parser.value(delayOption).toInt(&ok);
    if (!ok || delayMs < 0) {
        std::fprintf(stderr, "tamsel-site: invalid delay\n");
        return 2;
    }
    const qint64 rate = parser.value(rateOption).toLongLong(&ok);
    if (!ok || rate < 0) {
        std::fprintf(stderr, "tamsel-site: invalid line rate\n");
        return 2;
    }
    // Delay, rate and clip folder are set before start() because they apply only to requests that
    // arrive afterwards, so setting them first covers every request.
    LoopbackSite site;
    site.setDelayMs(delayMs);
    site.setLineRate(rate);
    if (parser.isSet(clipsOption))
        site.setClipDirectory(parser.value(clipsOption));
    if (!site.start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "tamsel-site: cannot listen on port %u\n", port);
        return 1;
    }
    // The line is flushed at once because stdout to a pipe is fully buffered, and a script waiting
    // for the authority would otherwise block.
    std::printf("%s\n", qPrintable(site.authority()));
    std::fflush(stdout);

    // The request log lets a script see what a Tamsel built against this site asked for.
    QFile log(parser.value(logOption));
    // The log is filled by polling. Every 100 ms the timer appends the targets past index logged
    // and advances it, so each target is written once and in arrival order. requests() is only
    // cleared by clearRequests, which this program never calls.
    QTimer logTimer;
    qsizetype logged = 0;
    // Without --log, or when the file cannot be opened, the site runs without a log and prints no
    // complaint.
    if (parser.isSet(logOption) && log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QObject::connect(&logTimer, &QTimer::timeout, &app, [&] {
            const QStringList requests = site.requests();
            for (; logged < requests.size(); ++logged)
                log.write(requests[logged].toUtf8() + '\n');
            log.flush();
        });
        logTimer.start(100);
    }
    // Nothing here quits the event loop, so the site serves until the process is killed.
    return app.exec();
}
