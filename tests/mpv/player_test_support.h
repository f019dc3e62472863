#pragma once
// Helpers of the player tests and benchmark: the short test-pattern clip they play, waiting
// on the event loop, and what a picture on the screen looks like.
#include <functional>

#include <QString>

class QImage;

// Writes 2 s of ffmpeg's test pattern with a tone to path, MP4 or FLV by its suffix.
bool makeTestClip(const QString& path);

// Runs the event loop until done() holds or timeoutMs passed; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// Whether a shared object whose path contains name is mapped into this process.
bool isMapped(const QString& name);

// Distinct colours (coarsely quantised) among the image's non-black pixels: a test pattern
// shows many, a black or blank picture none or one.
int distinctColours(const QImage& image);
