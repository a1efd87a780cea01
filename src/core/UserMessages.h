#pragma once

#include <QString>

// What a part of the program below the windows may tell the user: a text with a single OK button. Such a part
// cannot show a window itself; it is handed the program's message seam (MessageSeam, src/base), or a test's
// stand-in that records the texts and answers in place of a person.
class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // Shows the text with a single OK button and returns when the user has closed it.
    virtual void showOk(const QString &text) = 0;
};
