#pragma once

#include "core/UserMessages.h"

#include <QString>

// The one way a message reaches the user. The program shows its few messages through a MessageSeam that it
// owns, a message box in the skin's colours; tests hand the program one that records the texts and answers in
// place of a person. The parts below the windows (the settings store) are handed it as UserMessages.
class MessageSeam : public UserMessages
{
public:
    void showOk(const QString &text) override;
};
