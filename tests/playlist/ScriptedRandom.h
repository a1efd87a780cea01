#pragma once

#include "app/RandomSource.h"

#include <QList>
#include <QString>

// Hands out chosen values in turn, starting over after the last, and logs every call: "s" for a reseed from
// the clock, "r" for a draw.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> values) : values_(std::move(values)) {}

    void reseedFromClock() override { log += QLatin1Char('s'); }
    float next() override
    {
        log += QLatin1Char('r');
        ++draws;
        const float value = values_.at(position_);
        position_ = (position_ + 1) % values_.size();
        return value;
    }

    QString log;
    int draws = 0;

private:
    QList<float> values_;
    qsizetype position_ = 0;
};

// The draw that gives position k of n.
inline float DrawFor(int k, int n)
{
    return (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
}
