#pragma once

#include <QString>

// The level display's speed: the tick intervals of its two timers (HiTime1 drives random mode, HiTime2 envelope
// mode, one enabled at a time), the "timer up"/"timer down" buttons and the start-up from the stored settings.

struct LevelTimers {
    int interval1;
    bool enabled1;
    int interval2;
    bool enabled2;

    friend bool operator==(const LevelTimers &, const LevelTimers &) = default;
};

struct SpeedResult {
    LevelTimers timers;
    // The interval reached 0: lay the trace flat, since no tick will redraw it.
    bool flatten;
    // The new text of txtOllis and lbltme (whose number is then stored as "Oll Cust"); empty when neither timer
    // is enabled, and both keep their texts.
    QString shownInterval;
};

// "timer up": both intervals 5 ms shorter. Only HiTime1's interval is tested: below 5 both become 0 and the trace
// is flattened, so HiTime2's interval may go below 0 when the two differ (such a timer never ticks).
SpeedResult TimerUp(LevelTimers timers);

// "timer down": both intervals 5 ms longer; when HiTime1's interval is then above 50, both become 50.
SpeedResult TimerDown(LevelTimers timers);

struct LevelStartup {
    bool randomMode;
    LevelTimers timers;
    bool flatten;
    QString lbltme;
    QString txtOllis;
};

// The level display as the stored "Display" and "Oll Cust" texts set it up at start ("Error" where nothing is
// stored). "True" or nothing stored selects random mode. An interval text outside 0, 5, ... 50 leaves both
// intervals at `initial` while lbltme still shows it.
LevelStartup LevelDisplayStartup(const QString &display, const QString &ollCust, LevelTimers initial);
