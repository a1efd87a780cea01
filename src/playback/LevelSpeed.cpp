/*
 * Computes the level display's timer state as plain values. TimerUp and TimerDown step both
 * intervals together by 5 ms, clamp them by HiTime1's interval alone and return the text to show.
 * LevelDisplayStartup turns the stored Display and Oll Cust texts into the starting mode,
 * intervals and labels. Callers apply the returned values to their timers and labels.
 */
#include "playback/LevelSpeed.h"

#include "settings/StoredValues.h"

#include <QStringList>

namespace
{

constexpr int SpeedStep = 5;
constexpr int SlowestInterval = 50;
constexpr int DefaultInterval = stored::OllCust.whenNotStored;

// When both timers are enabled the later assignment, HiTime2's, is the one left showing.
QString ShownInterval(const LevelTimers &timers)
{
    QString shown;
    if (timers.enabled1)
        shown = QString::number(timers.interval1);
    if (timers.enabled2)
        shown = QString::number(timers.interval2);
    return shown;
}

// The match is on exact text, so "05" or " 5" is not listed even though toInt would read 5.
bool IsListedInterval(const QString &text)
{
    static const QStringList listed{QStringLiteral("0"),  QStringLiteral("5"),  QStringLiteral("10"),
                                    QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                                    QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"),
                                    QStringLiteral("45"), QStringLiteral("50")};
    return listed.contains(text);
}

} // namespace

SpeedResult TimerUp(LevelTimers timers)
{
    SpeedResult result{timers, false, {}};
    result.timers.interval1 -= SpeedStep;
    result.timers.interval2 -= SpeedStep;
    // Example: interval1 7 becomes 2, below 5, so both become 0 and flatten is set; 10 becomes 5,
    // which stays.
    if (result.timers.interval1 < SpeedStep) {
        result.timers.interval1 = 0;
        result.timers.interval2 = 0;
        result.flatten = true;
    }
    result.shownInterval = ShownInterval(result.timers);
    return result;
}

SpeedResult TimerDown(LevelTimers timers)
{
    SpeedResult result{timers, false, {}};
    result.timers.interval1 += SpeedStep;
    result.timers.interval2 += SpeedStep;
    if (result.timers.interval1 > SlowestInterval) {
        result.timers.interval1 = SlowestInterval;
        result.timers.interval2 = SlowestInterval;
    }
    result.shownInterval = ShownInterval(result.timers);
    return result;
}

LevelStartup LevelDisplayStartup(const QString &display, const QString &ollCust, LevelTimers initial)
{
    LevelStartup startup{};
    startup.randomMode = display == QStringLiteral("True") || display == stored::NotStored;
    startup.timers = initial;
    startup.timers.enabled1 = startup.randomMode;
    startup.timers.enabled2 = !startup.randomMode;
    startup.txtOllis = ollCust;

    const bool notStored = ollCust == stored::NotStored;
    // lbltme takes any stored text as it is, even one that sets no interval.
    startup.lbltme = notStored ? QString::number(DefaultInterval) : ollCust;
    if (notStored || IsListedInterval(ollCust)) {
        const int interval = notStored ? DefaultInterval : ollCust.toInt();
        if (startup.randomMode)
            startup.timers.interval1 = interval;
        else
            startup.timers.interval2 = interval;
        // flatten is set only when an interval was applied; an unlisted text leaves it false.
        startup.flatten = interval == 0;
    }
    return startup;
}
