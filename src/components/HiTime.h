#pragma once

#include <QObject>
#include <QTimer>

// A precise periodic timer for the level display. Tick comes every Interval milliseconds on the
// user-interface thread while Enabled is true. An Interval of 0 (or less) never ticks, so a display that
// lays its trace flat at 0 stays flat.
class HiTime : public QObject
{
    Q_OBJECT

public:
    explicit HiTime(QObject *parent = nullptr);

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // A resting timer keeps its Interval and Enabled but does not tick: its owner lets it rest while every tick
    // would show the same again, so that an idle program does not wake many times a second for nothing.
    bool Resting() const { return resting_; }
    void SetResting(bool resting);

signals:
    void Tick();

private:
    void apply();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    bool resting_ = false;
};
