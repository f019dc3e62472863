#include "window_placer.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include "ui/frame/system_frame.h"

WindowPlacer::WindowPlacer(QWidget* window, Area opensOn, Centring centring)
    : QObject(window), mWindow(window), mOpensOn(std::move(opensOn)) {
    if (centring == Centring::AtFirstSize)
        mFirstSize = window->size();
    window->installEventFilter(this);
}

QRect WindowPlacer::fitted(const QRect& frame, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size());
    const int left =
        std::clamp(frame.left(), available.left(), available.right() - size.width() + 1);
    const int top =
        std::clamp(frame.top(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(left, top), size};
}

QRect WindowPlacer::centred(const QSize& frame, const QRect& area) {
    QRect r(QPoint(0, 0), frame);
    r.moveCenter(area.center());
    return r;
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mWindow && !mPlacing) {
        // A window still being shown gets its resize before its show: placing waits for that.
        if (event->type() == QEvent::Show) {
            const bool centre = !mShown || mCentreNext;
            if (centre || mResizedWhileHidden)
                place(centre);
            if (!mShown && mWindow->windowHandle())
                connect(mWindow->windowHandle(), &QWindow::screenChanged, this,
                        [this] { place(false); });
            mShown = true;
            mCentreNext = false;
            mResizedWhileHidden = false;
        } else if (event->type() == QEvent::Resize && !mWindow->isVisible()) {
            mResizedWhileHidden = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacer::place(bool centre) {
    if (mWindow->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = mWindow->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect inner = mWindow->geometry();
    QRect outer = mWindow->frameGeometry();
    const bool canPlace = SystemFrame::canPlaceWindows();
    if (centre && canPlace) {
        // Centred as the window of its first size, frame included, would be; at its own size
        // from there.
        const QSize at = mFirstSize ? *mFirstSize + (outer.size() - inner.size()) : outer.size();
        outer.moveTopLeft(centred(at, mOpensOn()).topLeft());
    }
    // Where the window system places windows itself, only the size is ours to keep in bounds.
    const QRect target = canPlace
                             ? fitted(outer, available)
                             : QRect(outer.topLeft(), outer.size().boundedTo(available.size()));

    mPlacing = true;
    if (target.size() != outer.size()) {
        const QSize client = inner.size() - (outer.size() - target.size());
        // A window of fixed size may shrink too: a smaller screen leaves no choice.
        mWindow->setMinimumSize(mWindow->minimumSize().boundedTo(client));
        mWindow->resize(client);
    }
    if (canPlace && target.topLeft() != mWindow->frameGeometry().topLeft())
        mWindow->move(target.topLeft());
    mPlacing = false;
}
