/*
 * Shows the program's messages as modal QMessageBoxes titled with the application's display name.
 * Each box gets the skin's palette, style sheet and font and a fixed frame before exec() blocks
 * until the user answers.
 */
#include "base/MessageSeam.h"

#include "base/FixedFrame.h"
#include "base/SkinStyle.h"

#include <QApplication>
#include <QMessageBox>

namespace
{

// In the skin's colours, like every other surface the program draws.
void skin(QMessageBox &box)
{
    box.setPalette(skinstyle::palette());
    box.setStyleSheet(skinstyle::messageBoxStyleSheet());
    box.setFont(skinstyle::font());
    AskFixedFrame(&box);
}

} // namespace

void MessageSeam::showOk(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    skin(box);
    box.exec();
}

MessageSeam::Answer MessageSeam::ask(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    skin(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    // Any other result, including the escape button's, maps to No.
    default:
        return Answer::No;
    }
}
