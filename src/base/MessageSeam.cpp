#include "base/MessageSeam.h"

#include "base/FixedFrame.h"
#include "base/SkinStyle.h"

#include <QApplication>
#include <QMessageBox>

void MessageSeam::showOk(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    // In the skin's colours, like every other surface the program draws.
    box.setPalette(skinstyle::palette());
    box.setStyleSheet(skinstyle::messageBoxStyleSheet());
    box.setFont(skinstyle::font());
    AskFixedFrame(&box);
    box.exec();
}
