#pragma once
// Compares a window's picture with its background artwork wherever no visible control covers it.
#include <QImage>
#include <QRegion>
#include <QWidget>

struct BackgroundMatch {
    int sampled = 0;   // pixels looked at, every `step`-th in both directions
    int differing = 0; // of those, the ones that are not the artwork's
};

// `scale` is the device pixels per logical pixel of `shot` (and of `artwork`).
inline BackgroundMatch matchBackground(const QImage& shot, const QImage& artwork,
                                       const QWidget& window, int scale, int step) {
    QRegion controls;
    for (const QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            controls += QRect(w->geometry().topLeft() * scale, w->geometry().size() * scale);
    BackgroundMatch match;
    for (int y = 0; y < shot.height(); y += step) {
        for (int x = 0; x < shot.width(); x += step) {
            if (controls.contains(QPoint(x, y)))
                continue;
            ++match.sampled;
            match.differing += shot.pixel(x, y) != artwork.pixel(x, y) ? 1 : 0;
        }
    }
    return match;
}
