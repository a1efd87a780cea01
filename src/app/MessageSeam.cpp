/*
 * Shows the text in a modal box titled with the application's display name.
 */
#include "app/MessageSeam.h"

#include <QApplication>
#include <QMessageBox>

void MessageSeam::showOk(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}
