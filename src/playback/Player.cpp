#include "playback/Player.h"

#include "app/Program.h"
#include "base/CachedLabel.h"
#include "base/Panel.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/LevelReadout.h"
#include "playback/LevelSpeed.h"
#include "playback/LevelTraceWidget.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "playlist/Shuffle.h"
#include "playlist/frmPlaylist.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSystemTrayIcon>

namespace
{

const QColor Red(0xff, 0x00, 0x00);
const QColor Grey(0xc0, 0xc0, 0xc0);

// The now-playing display's refresh while a song plays.
constexpr int NowPlayingRefreshMs = 500;
// A held volume key steps the volume by VolumeRampStep this often.
constexpr int VolumeRampMs = 100;
constexpr int VolumeRampStep = 5;

} // namespace

Player::Player(Program &program)
    : QWidget(nullptr, Qt::FramelessWindowHint), CommonDialog1(program.chooser()), program_(program),
      skin_(std::make_unique<Skin>(QStringLiteral(":/skin/player.svg"))), drag_(new SurfaceDrag(this))
{
    setObjectName(QStringLiteral("Player"));
    setWindowTitle(QStringLiteral(" "));
    setWindowIcon(ProgramIcon());
    resize(twips::toPixels(4050), twips::toPixels(1935));
    HiTime1.setObjectName(QStringLiteral("HiTime1"));
    HiTime2.setObjectName(QStringLiteral("HiTime2"));
    // The timer component's own starting interval, kept until the level display's start-up sets one.
    HiTime1.SetInterval(15);
    HiTime2.SetInterval(15);
    buildElements();

    setTimer(refreshTimer, QStringLiteral("Timer5"), NowPlayingRefreshMs);
    setTimer(volumeDownRamp, QStringLiteral("Timer6"), VolumeRampMs);
    setTimer(volumeUpRamp, QStringLiteral("Timer7"), VolumeRampMs);

    connect(&refreshTimer, &QTimer::timeout, this, &Player::refreshNowPlaying);
    connect(&volumeDownRamp, &QTimer::timeout, this, [this] { transport().stepVolume(false, VolumeRampStep); });
    connect(&volumeUpRamp, &QTimer::timeout, this, [this] { transport().stepVolume(true, VolumeRampStep); });
    connect(&HiTime1, &HiTime::Tick, this, &Player::randomTick);
    connect(&HiTime2, &HiTime::Tick, this, &Player::envelopeTick);
    connect(&trayClicks_, &TrayClicks::mouseMessage, this, &Player::TrayMessage);
    connectTransport();

    connect(&program_.playlist(), &PlaylistModel::shuffleModeChanged, this, [this](bool shuffled) {
        Shuffle1->setShown(!shuffled);
        Shuffle2->setShown(shuffled);
    });
}

Player::~Player() = default;

// Coarse timers may fire up to 5 % early; the pause between songs and the ramps keep their stated lengths.
void Player::setTimer(QTimer &timer, const QString &name, int interval)
{
    timer.setObjectName(name);
    timer.setInterval(interval);
    timer.setTimerType(Qt::PreciseTimer);
}

SkinImage *Player::image(const QString &name, int left, int top, int width, int height, const QString &tip)
{
    auto *element = new SkinImage(*skin_, name, this);
    twips::place(element, left, top, width, height);
    element->setToolTip(tip);
    return element;
}

QLabel *Player::label(QWidget *parent, const QString &name, const QString &text, int left, int top, const QFont &font)
{
    auto *element = new CachedLabel(text, parent);
    element->setObjectName(name);
    element->setFont(font);
    element->setAttribute(Qt::WA_TranslucentBackground);
    twips::move(element, left, top);
    setTextColour(element, Red);
    element->adjustSize();
    return element;
}

QLineEdit *Player::hiddenField(const QString &name, const QString &text)
{
    auto *field = new QLineEdit(text, this);
    field->setObjectName(name);
    field->hide();
    return field;
}

void Player::buildElements()
{
    const QFont timeFont = twips::designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QFont smallBold = twips::designFont(QStringLiteral("Small Fonts"), 6.75, true);

    // Elements made later lie in front: the time labels go under the two panels that frame them, and then take the
    // room between them.
    Label7 = label(this, QStringLiteral("Label7"), TimeRowText(QTime(0, 0)), 530, 300, timeFont);
    Label4 = label(this, QStringLiteral("Label4"), TimeRowText(QTime(0, 0)), 525, 495, timeFont);
    Picture2 = makeBlackPanel(this, QStringLiteral("Picture2"), 280, 290, 495, 375);
    Label1 = label(Picture2, QStringLiteral("Label1"), QStringLiteral("Total"), 0, 10, timeFont);
    Label3 = label(Picture2, QStringLiteral("Label3"), QStringLiteral("Time"), 0, 200, timeFont);
    Picture3 = makeBlackPanel(this, QStringLiteral("Picture3"), 1320, 300, 270, 375);
    Label5 = label(Picture3, QStringLiteral("Label5"), QStringLiteral("00"), 0, 0, timeFont);
    Label6 = label(Picture3, QStringLiteral("Label6"), QStringLiteral("00"), 0, 200, timeFont);
    fitTimeRows();

    Text1 = new QLineEdit(QStringLiteral(" "), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setFont(twips::designFont(QStringLiteral("Times New Roman"), 8.25, true));
    QPalette titlePalette = Text1->palette();
    titlePalette.setColor(QPalette::Base, Qt::black);
    titlePalette.setColor(QPalette::Text, Red);
    Text1->setPalette(titlePalette);
    Text1->setTextMargins(0, 0, 0, 0);
    twips::place(Text1, 1650, 280, 2110, 200);

    Label9 = label(this, QStringLiteral("Label9"), QStringLiteral("kHz"), 1680, 780, smallBold);
    Label11 = label(this, QStringLiteral("Label11"), QStringLiteral("kbps"), 1680, 990, smallBold);
    Label16 = label(this, QStringLiteral("Label16"), QStringLiteral("Tags"), 2880, 780, smallBold);
    Label17 = label(this, QStringLiteral("Label17"), QStringLiteral("Vol"), 2880, 990, smallBold);
    for (QLabel *caption : {Label9, Label11, Label16, Label17}) {
        setTextColour(caption, Grey);
    }
    Label16->setToolTip(QStringLiteral("Click to display tag info"));
    // A click on the caption opens the tag viewer.
    Label16->installEventFilter(this);
    Label16->setCursor(Qt::PointingHandCursor);
    Label12 = label(this, QStringLiteral("Label12"), QStringLiteral(" "), 2160, 780, smallBold);
    Label13 = label(this, QStringLiteral("Label13"), QStringLiteral(" "), 2160, 990, smallBold);
    twips::place(Label12, 2160, 780, 615, 180);
    twips::place(Label13, 2160, 990, 615, 180);
    Label15 = label(this, QStringLiteral("Label15"), QStringLiteral(" "), 3360, 780, smallBold);
    Label14 = label(this, QStringLiteral("Label14"), QStringLiteral("10"), 3360, 990, smallBold);
    for (QLabel *value : {Label15, Label14}) {
        value->setMinimumWidth(twips::toPixels(450));
    }
    Label18 = label(this, QStringLiteral("Label18"), QStringLiteral("Output Readaout:"), 1800, 510,
                    twips::designFont(QStringLiteral("Small Fonts"), 6.75));
    Label19 = label(this, QStringLiteral("Label19"), QStringLiteral(" "), 3240, 500, smallBold);
    Label19->setMinimumWidth(twips::toPixels(450));
    // The level readout changes with every tick of the level display, over a part of the skin that does not.
    static_cast<CachedLabel *>(Label19)->setOverStillGround(true);
    readout_ = new LevelReadout(static_cast<CachedLabel *>(Label19));

    Picture4 = makeBlackPanel(this, QStringLiteral("Picture4"), 290, 750, 1320, 420);
    Lines = new LevelTraceWidget(Picture4);
    Lines->setGeometry(Picture4->rect());
    lbltme = label(Picture4, QStringLiteral("lbltme"), QStringLiteral("0"), 0, 0,
                   twips::designFont(QStringLiteral("Small Fonts"), 6));
    setTextColour(lbltme, QColor(0x80, 0x80, 0x80));
    lbltme->setMinimumWidth(twips::toPixels(300));
    Lines->setFrontElement(lbltme);

    Picture10 = makeBlackPanel(this, QStringLiteral("Picture10"), 250, 1670, 2750, 135);
    Picture11 = new SeekThumb(*skin_, QStringLiteral("Picture11"), Picture10);
    twips::place(Picture11, 0, 0, 435, 135);
    Picture11->setToolTip(QStringLiteral("Seekbar"));
    connect(Picture11, &SkinImage::mouseDown, this, [this](Qt::MouseButton, QPoint at) { thumbPressed(at); });
    connect(Picture11, &SkinImage::mouseMove, this, [this](Qt::MouseButtons, QPoint at) { thumbMoved(at); });
    connect(Picture11, &SkinImage::mouseUp, this, [this](Qt::MouseButton, QPoint) { thumbReleased(); });

    // Transport row. imgPauseP is made before imgpause, so imgpause covers it while both are shown.
    imgplay = image(QStringLiteral("imgplay"), 225, 1300, 270, 255, QStringLiteral("Play"));
    imgPauseP = image(QStringLiteral("imgPauseP"), 510, 1300, 270, 255, QString());
    imgPauseP->setShown(false);
    imgpause = image(QStringLiteral("imgpause"), 510, 1300, 270, 255, QStringLiteral("Pause"));
    imgstop = image(QStringLiteral("imgstop"), 810, 1300, 270, 255, QStringLiteral("Stop"));
    imgseek2 = image(QStringLiteral("imgseek2"), 1080, 1300, 270, 255, QStringLiteral("Previous Song"));
    imgSeek1 = image(QStringLiteral("imgSeek1"), 1365, 1300, 270, 255, QStringLiteral("Next Song"));
    imgLoad = image(QStringLiteral("imgLoad"), 1650, 1300, 345, 255, QStringLiteral("Load Playlist"));
    imgVolumeDown = image(QStringLiteral("imgVolumeDown"), 2040, 1300, 285, 255, QStringLiteral("Volume Down"));
    imgVolumeUp = image(QStringLiteral("imgVolumeUp"), 2340, 1300, 285, 255, QStringLiteral("Volume Up"));
    Playlist = image(QStringLiteral("Playlist"), 2790, 1300, 330, 255, QStringLiteral("Show/Hide Playlist"));
    Shuffle2 = image(QStringLiteral("Shuffle2"), 3130, 1300, 345, 255, QString());
    Shuffle2->setFaceColor(QColor(0x80, 0x80, 0x80));
    Shuffle2->setShown(false);
    Shuffle1 = image(QStringLiteral("Shuffle1"), 3130, 1300, 345, 255, QStringLiteral("Shuffle playlist"));
    Tools = image(QStringLiteral("Tools"), 3480, 1300, 345, 255, QStringLiteral("Tools menu"));
    ShadeMode = image(QStringLiteral("ShadeMode"), 3435, 75, 135, 150, QStringLiteral("Windows Shade Mode"));
    Minimize = image(QStringLiteral("Minimize"), 3630, 90, 135, 120, QStringLiteral("Minimize"));
    imgClose = image(QStringLiteral("imgClose"), 3825, 90, 120, 120, QStringLiteral("Close"));
    Image1 = image(QStringLiteral("Image1"), 100, 720, 75, 105, QStringLiteral("Ollosiscope"));
    Image2 = image(QStringLiteral("Image2"), 105, 870, 75, 105, QStringLiteral("Ollosiscope2"));
    Image1->setShown(false);
    Image2->setShown(false);
    Image3 = image(QStringLiteral("Image3"), 100, 1020, 75, 75, QStringLiteral("timer up"));
    Image4 = image(QStringLiteral("Image4"), 105, 1125, 75, 75, QStringLiteral("timer down"));

    txtOllis = hiddenField(QStringLiteral("txtOllis"), QStringLiteral(" "));
    txtDisplay = hiddenField(QStringLiteral("txtDisplay"), QStringLiteral(" "));

    connect(imgplay, &SkinImage::clicked, this, [this] { transport().play(); });
    connect(imgpause, &SkinImage::clicked, this, [this] { transport().pause(); });
    connect(imgPauseP, &SkinImage::clicked, this, [this] { transport().resume(); });
    connect(imgstop, &SkinImage::mouseDown, this, [this] { transport().stop(); });
    connect(imgstop, &SkinImage::mouseUp, this, [this] { transport().stopRelease(); });

    // Pressed-image buttons.
    auto pressed = [this](SkinImage *button, auto action) { button->actOnRelease(this, action); };
    pressed(imgSeek1, [this] { transport().next(); });
    pressed(imgseek2, [this] { transport().previous(); });
    pressed(imgLoad, [this] { LoadPlaylist(); });
    pressed(Image3, [this] { changeSpeed(true); });
    pressed(Image4, [this] { changeSpeed(false); });
    pressed(Minimize, [this] { showMinimized(); });
    pressed(Playlist, [this] {
        frmPlaylist &list = program_.playlistWindow();
        list.setVisible(!list.isVisible());
    });

    // The volume buttons ramp while held: one step every 100 ms, the first 100 ms after the press.
    auto ramp = [this](SkinImage *button, QTimer &timer) {
        connect(button, &SkinImage::mouseDown, this, [button, &timer] {
            button->setShown(false);
            timer.start();
        });
        connect(button, &SkinImage::mouseUp, this, [button, &timer] {
            button->setShown(true);
            timer.stop();
        });
    };
    ramp(imgVolumeUp, volumeUpRamp);
    ramp(imgVolumeDown, volumeDownRamp);

    connect(Image1, &SkinImage::clicked, this, [this] { selectRandomMode(true); });
    connect(Image2, &SkinImage::clicked, this, [this] { selectRandomMode(false); });
    connect(Shuffle1, &SkinImage::clicked, this,
            [this] { ShuffleOn(program_.playlist(), transport().CurrentFile, program_.random()); });
    connect(Shuffle2, &SkinImage::clicked, this,
            [this] { ShuffleOff(program_.playlist(), transport().CurrentFile); });

    connectFrame();
}

void Player::fitTimeRows()
{
    for (QLabel *time : {Label7, Label4}) {
        FitTimeRow(time, Picture2, Picture3);
    }
}

void Player::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Grey);
    skin_->paint(painter, QStringLiteral("background"), rect());
    // The work waiting for the first drawing runs once this drawing has gone to the screen.
    if (afterFirstDraw_) {
        QTimer::singleShot(0, this, [this] { runAfterFirstDraw(); });
    }
}
