#pragma once

#include "app/RandomSource.h"

#include <QList>

// Hands out the given draws in turn, starting over after the last, and counts them.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> draws) : draws_(std::move(draws)) {}

    float next() override
    {
        const float value = draws_[static_cast<qsizetype>(count_ % static_cast<std::size_t>(draws_.size()))];
        ++count_;
        return value;
    }

    std::size_t count() const { return count_; }

private:
    QList<float> draws_;
    std::size_t count_ = 0;
};
