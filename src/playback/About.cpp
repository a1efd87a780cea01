/*
 * Builds a fixed-size window on the skin's palette with three word-wrapped labels placed in twips.
 * The third, which shows the web address, acts as a link: the window filters that label's events
 * and opens its text in the desktop browser on a left-button release inside it.
 */
#include "playback/About.h"

#include "base/FixedFrame.h"
#include "base/Skin.h"
#include "base/SkinStyle.h"
#include "base/TextColour.h"
#include "base/Twips.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

About::About(Program &program)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      program_(program)
{
    setObjectName(QStringLiteral("About"));
    // The caption's trailing blank leads to the program's name, which the desktop would otherwise add after a
    // separator of its own, doubling the blank.
    setWindowTitle(QStringLiteral("About ") + QStringLiteral("Velloro"));
    AskFixedFrame(this);
    setWindowIcon(ProgramIcon());
    // The window's size is given in twips and converted with twips::toPixels, as twips::place does
    // for each label, so window and labels share one unit.
    setFixedSize(twips::toPixels(4155), twips::toPixels(2460));
    // The skin's graphite, as the program's other windows, rather than the desktop's light dialog face.
    setPalette(skinstyle::palette());
    setAutoFillBackground(true);
    buildElements();
}

QString About::webAddress()
{
    return QStringLiteral("https://velloro.example.org/");
}

void About::buildElements()
{
    const QFont font = twips::designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    // Every label shares the one font, wraps its words and is aligned top-left, so a longer text
    // grows downward inside its given box.
    auto label = [this, &font](const QString &name, const QString &text, int left, int top, int width, int height) {
        auto *element = new QLabel(text, this);
        element->setObjectName(name);
        element->setFont(font);
        element->setWordWrap(true);
        element->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        twips::place(element, left, top, width, height);
        return element;
    };
    Label1 = label(QStringLiteral("Label1"),
                   QStringLiteral("Questions or comments? Send them by e-mail to support@velloro.example.org "
                                  "and we will answer as soon as we can."),
                   120, 240, 3855, 1095);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Visist us at:"), 120, 1560, 3735, 375);
    Label3 = label(QStringLiteral("Label3"), webAddress(), 120, 2040, 3855, 495);
    // The address is blue, lightened where the graphite would swallow pure blue.
    QPalette blue = Label3->palette();
    // The blue is weighed against the window's background colour, read from the palette that the
    // constructor set before buildElements ran.
    blue.setColor(QPalette::WindowText, LegibleOnDark(QColor(0x00, 0x00, 0xff), palette().color(QPalette::Window)));
    Label3->setPalette(blue);
    Label3->setCursor(Qt::PointingHandCursor);
    // The filter makes the label clickable without a QLabel subclass; eventFilter below handles
    // its events.
    Label3->installEventFilter(this);
}

void About::OpenUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
    QCoreApplication::processEvents();
}

bool About::eventFilter(QObject *watched, QEvent *event)
{
    // Acting on release, and only while the pointer is still inside the label, lets a press that
    // is dragged off the label cancel the click.
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        Label3->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        OpenUrl(Label3->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
