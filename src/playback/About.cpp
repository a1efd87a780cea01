#include "playback/About.h"

#include "app/Program.h"
#include "base/FixedFrame.h"
#include "base/Skin.h"
#include "base/SkinStyle.h"
#include "base/Twips.h"
#include "codec/frmDecoder.h"
#include "playback/Player.h"
#include "preferences/Preferences.h"
#include "tags/Tags.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QIcon>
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
    setFixedSize(twips::toPixels(4155), twips::toPixels(2460));
    buildElements();
    buildToolsMenu();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        program_.endProgram();
    });
}

QString About::webAddress()
{
    return QStringLiteral("https://velloro.example.org/");
}

void About::buildElements()
{
    const QFont font = twips::designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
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
    QPalette blue = Label3->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xff));
    Label3->setPalette(blue);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->installEventFilter(this);
}

void About::buildToolsMenu()
{
    mnuFile = new QMenu(QStringLiteral("Options"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The menu and its submenu in the skin's colours, not the toolkit's light ones.
    mnuFile->setStyleSheet(skinstyle::menuStyleSheet());
    mnuFile->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    auto item = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    auto separator = [this](const QString &name) {
        QAction *line = mnuFile->addSeparator();
        line->setObjectName(name);
        return line;
    };

    mnuAbout = item(mnuFile, QStringLiteral("mnuAbout"), QStringLiteral("About"));
    mnuPreferences = item(mnuFile, QStringLiteral("mnuPreferences"), QStringLiteral("Preferences"));
    mnuTags = item(mnuFile, QStringLiteral("mnuTags"), QStringLiteral("Tag Info"));
    Hyphen = separator(QStringLiteral("Hyphen"));
    munTools = mnuFile->addMenu(QStringLiteral("Velloro Tools"));
    munTools->setObjectName(QStringLiteral("munTools"));
    munTools->setFont(mnuFile->font());
    mnuDecoder = item(munTools, QStringLiteral("mnuDecoder"), QStringLiteral("Encoder/Decoder"));
    Hyphen2 = separator(QStringLiteral("Hyphen2"));
    mnuVolumeU = item(mnuFile, QStringLiteral("mnuVolumeU"), QStringLiteral("Volume Up"));
    mnuVolumeD = item(mnuFile, QStringLiteral("mnuVolumeD"), QStringLiteral("Volume Down"));
    Hyphen3 = separator(QStringLiteral("Hyphen3"));
    mnuExitDecoder = item(mnuFile, QStringLiteral("mnuExitDecoder"), QStringLiteral("Exit Encoder/Decoder"));
    Hyphen4 = separator(QStringLiteral("Hyphen4"));
    mnuExitVelloro = item(mnuFile, QStringLiteral("mnuExitVelloro"), QStringLiteral("Exit Velloro"));

    connect(mnuAbout, &QAction::triggered, this, [this] {
        show();
        raise();
    });
    connect(mnuPreferences, &QAction::triggered, this, [this] {
        Preferences &preferences = program_.preferences();
        preferences.show();
        preferences.raise();
    });
    connect(mnuTags, &QAction::triggered, this, [this] {
        Tags &tags = program_.tags();
        tags.show();
        tags.raise();
        tags.activateWindow();
    });
    connect(mnuDecoder, &QAction::triggered, this, [this] {
        frmDecoder &decoder = program_.decoder();
        decoder.show();
        decoder.raise();
        decoder.activateWindow();
    });
    connect(mnuVolumeU, &QAction::triggered, this, [this] { program_.player().StepVolume(true, 25); });
    connect(mnuVolumeD, &QAction::triggered, this, [this] { program_.player().StepVolume(false, 25); });
    // Brings the main window to view whether or not the encoder/decoder window is open.
    connect(mnuExitDecoder, &QAction::triggered, this, [this] {
        program_.player().show();
        program_.unloadDecoder();
    });
    connect(mnuExitVelloro, &QAction::triggered, this, &About::exitVelloro);
}

void About::popupToolsMenu()
{
    mnuFile->exec(QCursor::pos());
}

// Saves what the close image saves, in its own order, and leaves the end to Timer1, so that the menu has
// closed before the program goes.
void About::exitVelloro()
{
    Player &player = program_.player();
    player.SaveDirectoryPanel();
    player.SavePlaylistSetting();
    player.RemoveTrayIcon();
    Timer1.start();
}

void About::OpenUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
    QCoreApplication::processEvents();
}

bool About::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        Label3->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        OpenUrl(Label3->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
