#pragma once

#include "core/UserMessages.h"

#include <QStringList>

// Stands in for the person in front of the messages of a part below the windows (the settings store): records
// each text and presses OK, with no window and no widget library.
class MessageRecorder : public UserMessages
{
public:
    void showOk(const QString &text) override { texts << text; }
    QStringList texts;
};
