#pragma once

#include "app/CommonDialog.h"
#include "app/MessageSeam.h"
#include "app/RandomSource.h"

#include <QQueue>
#include <QStringList>

#include <optional>

// Stands in for the person in front of the message boxes: records each text and presses OK.
class RecordingMessages : public MessageSeam
{
public:
    void showOk(const QString &text) override { texts << text; }
    QStringList texts;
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

// A random source that hands out chosen values, then repeats the last one.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> values = {0.5f}) : values_(std::move(values)) {}
    void reseedFromClock() override {}
    float next() override
    {
        const float value = values_.at(qMin(position_, values_.size() - 1));
        ++position_;
        return value;
    }

private:
    QList<float> values_;
    qsizetype position_ = 0;
};
