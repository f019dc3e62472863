#pragma once
// A timer control: ticks on the UI thread every interval while enabled; disabled, it never fires.
#include <QObject>
#include <QTimer>

class Timer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Timer)
public:
    explicit Timer(int intervalMs, bool enabled, QObject* parent = nullptr);

    bool Enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    int Interval() const { return mInterval; }
    void setInterval(int ms);

signals:
    void Tick();

private:
    void restart();

    QTimer mTimer;
    int mInterval;
    bool mEnabled;
};
