#pragma once
// Helpers of the player tests and benchmark: the short test-pattern clip they play, waiting
// on the event loop, and what a picture on the screen looks like.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "site/loopback_site.h"
#include "support/event_wait.h"

class QImage;

// Writes 2 s of ffmpeg's test pattern with a tone to path, MP4 or FLV by its suffix.
bool makeTestClip(const QString& path);

// Distinct colours (coarsely quantised) among the image's non-black pixels: a test pattern
// shows many, a black or blank picture none or one.
int distinctColours(const QImage& image);

// The loopback site serving clips made at test time under the given file names (see
// LoopbackSite for which name serves which video); `ready` once both are in place.
struct ClipSite {
    explicit ClipSite(const QStringList& clipNames);
    QTemporaryDir clips;
    LoopbackSite site;
    bool ready = false;
};
