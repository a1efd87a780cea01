#pragma once

#include "base/CommonDialog.h"
#include "base/MessageSeam.h"
#include "base/RandomSource.h"

#include <QQueue>
#include <QStringList>

#include <optional>

// Stands in for the person in front of the message boxes: records each text and presses OK; records each
// question and answers it from a script, No once the script has run out.
class RecordingMessages : public MessageSeam
{
public:
    void showOk(const QString &text) override { texts << text; }
    Answer ask(const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? Answer::No : answers.dequeue();
    }
    QStringList texts;
    QStringList questions;
    QQueue<Answer> answers;
};

// Answers file dialogs from a script: each answer is a path, or nothing for Cancel. Records the requests.
class ScriptedChooser : public FileChooser
{
public:
    std::optional<QString> choose(const FileRequest &request) override
    {
        requests << request;
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }
    QQueue<std::optional<QString>> answers;
    QList<FileRequest> requests;
};

// Hands out chosen values in turn, starting over after the last, and logs every call: "s" for a reseed from
// the clock, "r" for a draw.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> values = {0.5f}) : values_(std::move(values)) {}

    void reseedFromClock() override { log += QLatin1Char('s'); }
    float next() override
    {
        log += QLatin1Char('r');
        ++draws;
        const float value = values_.at(position_);
        position_ = (position_ + 1) % values_.size();
        return value;
    }

    // The next draw hands out the first value again.
    void restart() { position_ = 0; }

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
