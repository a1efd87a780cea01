#pragma once

#include <QDateTime>
#include <cmath>
#include <random>

// The program's random generator: uniform single-precision values in [0, 1), reseeded from the clock where
// the program asks for it. Tests replace it with a source that hands out chosen values.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    virtual void reseedFromClock()
    {
        engine_.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch() ^ ++reseeds_));
    }
    virtual void seed(unsigned int value) { engine_.seed(value); }

    // A fresh draw in [0, 1).
    virtual float next()
    {
        // Some standard libraries can round a float draw up to exactly 1; keep the promise of [0, 1).
        const float value = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
        return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
    }

private:
    std::mt19937 engine_{std::random_device{}()};
    // Reseeds within one millisecond still give different sequences.
    unsigned long long reseeds_ = 0;
};
