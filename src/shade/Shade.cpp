#include "shade/Shade.h"

#include "app/Program.h"
#include "base/Panel.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/NowPlaying.h"
#include "playback/Player.h"
#include "playback/TimeRow.h"
#include "playback/ToolsMenu.h"
#include "playback/Transport.h"
#include "playlist/frmPlaylist.h"

#include <QCloseEvent>

namespace
{

const QColor Red(0xff, 0x00, 0x00);

} // namespace

Shade::Shade(Program &program) : SkinnedWindow(QStringLiteral(":/skin/shade.svg"), QColor()), program_(program)
{
    setObjectName(QStringLiteral("Shade"));
    setWindowTitle(QStringLiteral("Form1"));
    OfferToolsMenu(*this, program_);
    resize(twips::toPixels(2640), twips::toPixels(180));

    // Widgets made later lie in front: the time label first, then the panels that frame it, then the buttons,
    // PauseS2 before PauseS.
    Label3 = new QLabel(TimeRowText(QTime(0, 0)), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(twips::designFont(QStringLiteral("Small Fonts"), 6.75, true));
    Label3->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(Label3, Red);
    twips::move(Label3, 30, 0);
    Label3->adjustSize();
    Picture1 = makeBlackPanel(this, QStringLiteral("Picture1"), 40, 30, 210, 100);
    Picture2 = makeBlackPanel(this, QStringLiteral("Picture2"), 720, 30, 250, 100);
    // The elapsed time takes the room between the two panels.
    FitTimeRow(Label3, Picture1, Picture2);

    PlayS = image(QStringLiteral("PlayS"), 1140, 105, QStringLiteral("Play"));
    PauseS2 = image(QStringLiteral("PauseS2"), 1300, 60, QString());
    PauseS = image(QStringLiteral("PauseS"), 1300, 60, QStringLiteral("Pause"));
    StopS = image(QStringLiteral("StopS"), 1430, 90, QStringLiteral("Stop"));
    PreviousS = image(QStringLiteral("PreviousS"), 1580, 105, QStringLiteral("Previous Song"));
    NextS = image(QStringLiteral("NextS"), 1740, 105, QStringLiteral("Next Song"));
    LoadS = image(QStringLiteral("LoadS"), 1890, 120, QStringLiteral("Load Playlist"));
    shadeshade = image(QStringLiteral("shadeshade"), 2220, 120, QStringLiteral("Normal Mode"));
    shadeClose = image(QStringLiteral("shadeClose"), 2410, 120, QStringLiteral("Exit Velloro"));

    // The transport images act as the main window's do: Play and Stop on the release, without a pressed look,
    // Pause and Resume on a click. The play key, lit while a song plays, is still the Replay key then.
    PlayS->setTakesMouseWhenHidden(true);
    connect(PlayS, &SkinImage::mouseUp, this, [this] { program_.transport().replay(); });
    connect(PauseS, &SkinImage::clicked, this, [this] { program_.transport().pause(); });
    connect(PauseS2, &SkinImage::clicked, this, [this] { program_.transport().resume(); });
    connect(StopS, &SkinImage::mouseUp, this, [this] { program_.transport().stop(); });

    // Pressed-image buttons. Next shows its image again only once the next song has started.
    PreviousS->actOnRelease(this, [this] { program_.transport().previous(); });
    connect(NextS, &SkinImage::mouseDown, this, [this] { NextS->setShown(false); });
    connect(NextS, &SkinImage::mouseUp, this, &Shade::next);
    LoadS->actOnRelease(this, [this] {
        Player &player = program_.player();
        player.LoadPlaylist(
            player.CommonDialog1, [this] { program_.transport().Playit(); }, Player::LoadFrom::CompactWindow);
    });
    shadeshade->actOnRelease(this, [this] { backToNormalWindows(); });
    // Ends at once: nothing is saved and the tray icon is left to the end of the process.
    shadeClose->actOnRelease(this, [this] { program_.endProgram(); });

    connect(&program_.transport(), &Transport::keysChanged, this, &Shade::showKeys);
    showKeys();
}

Shade::~Shade() = default;

SkinImage *Shade::image(const QString &name, int left, int width, const QString &tip)
{
    SkinImage *element = makeImage(name, tip);
    twips::place(element, left, 40, width, 90);
    return element;
}

// The transport keys as the transport holds them, whenever the strip is made or shown again: it always offers
// what the main window offers.
void Shade::showKeys()
{
    const TransportKeys &keys = program_.transport().keys();
    PlayS->setShown(keys.play);
    PauseS->setShown(keys.pause);
    PauseS2->setShown(keys.compactResume);
    StopS->setShown(keys.stop);
}

void Shade::next()
{
    program_.transport().next();
    NextS->setShown(true);
}

void Shade::showEvent(QShowEvent *event)
{
    showKeys();
    SkinnedWindow::showEvent(event);
}

// Closing drops this window's element states: a fresh window takes its place at once, hidden, and receives the
// refresh and transport writes from now on. This one goes once its event has returned.
void Shade::backToNormalWindows()
{
    hide();
    program_.unloadShade();
    program_.shade();
    Player &player = program_.player();
    program_.playlistWindow().show();
    player.show();
    player.raise();
    player.activateWindow();
}

// Closed by the window system (its close command or the taskbar's): the way back to the normal windows, as the
// strip's own key takes it, so that the program is never left running with every window hidden.
void Shade::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (isVisible()) {
        backToNormalWindows();
    }
}
