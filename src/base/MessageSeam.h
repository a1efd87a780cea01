#pragma once

#include <QString>

// The one way a message reaches the user. The program shows its few messages through a MessageSeam that it
// owns; tests hand the program one that records the texts and answers in place of a person.
class MessageSeam
{
public:
    enum class Answer { Yes, YesToAll, No };

    virtual ~MessageSeam() = default;

    // Shows the text with a single OK button and returns when the user has closed it.
    virtual void showOk(const QString &text);
    // Asks the question with the buttons Yes, Yes to All (yes for the rest of the work at hand) and No, and
    // returns the answer. No is the default button, and closing the box answers No.
    virtual Answer ask(const QString &text);
};
