#pragma once

#include "core/UserMessages.h"

#include <QString>

// The one way a message reaches the user. The program shows its few messages through a MessageSeam that it
// owns, a message box in the skin's colours; tests hand the program one that records the texts and answers in
// place of a person. The parts below the windows (the settings store) are handed it as UserMessages.
class MessageSeam : public UserMessages
{
public:
    enum class Answer { Yes, YesToAll, No };

    // Shows the text with a single OK button and returns when the user has closed it.
    void showOk(const QString &text) override;
    // Asks the question with the buttons Yes, Yes to All (yes for the rest of the work at hand) and No, and
    // returns the answer. No is the default button, and closing the box answers No.
    virtual Answer ask(const QString &text);
};
