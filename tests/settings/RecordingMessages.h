#pragma once

#include "app/MessageSeam.h"

#include <QStringList>

// Answers every message at once and keeps its text, so a test can see what the user would have been shown.
class RecordingMessages : public MessageSeam
{
public:
    void showOk(const QString &text) override { texts.append(text); }

    QStringList texts;
};
