/*
 * Builds the main window from its designed elements, placed in twips, and connects them to the
 * transport, the playlist and the level display. The constructor sizes the window and names the
 * timers, then calls buildElements, which makes every label, panel, key and hidden field and wires
 * their clicks. Only after that are the timers, tray clicks, transport and shuffle signal
 * connected, since those connections reach the elements. The order in which elements are made sets
 * their stacking: a later sibling lies in front of an earlier one, which the time rows, the pause
 * keys and the shuffle keys rely on.
 */
#include "playback/Player.h"

#include "app/Program.h"
#include "base/CachedLabel.h"
#include "base/Panel.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/LevelReadout.h"
#include "playback/LevelSpeed.h"
#include "playback/LevelTraceWidget.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "playlist/Shuffle.h"
#include "playlist/frmPlaylist.h"

#include <QSystemTrayIcon>

namespace
{

// Red is the colour of values, times and the title text; Grey is the colour of the captions, and
// it also goes to the SkinnedWindow base.
const QColor Red(0xff, 0x00, 0x00);
const QColor Grey(0xc0, 0xc0, 0xc0);

// The now-playing display's refresh while a song plays.
constexpr int NowPlayingRefreshMs = 500;
// A held volume key steps the volume by VolumeRampStep this often.
constexpr int VolumeRampMs = 100;
// With a step every 100 ms, a held key moves the volume by 50 a second.
constexpr int VolumeRampStep = 5;

} // namespace

Player::Player(Program &program)
    : SkinnedWindow(QStringLiteral(":/skin/player.svg"), Grey), CommonDialog1(program.chooser()), program_(program)
{
    setObjectName(QStringLiteral("Player"));
    setWindowTitle(QStringLiteral(" "));
    // 4050 x 1935 twips: 270 x 129 pixels at 15 twips a pixel.
    resize(twips::toPixels(4050), twips::toPixels(1935));
    HiTime1.setObjectName(QStringLiteral("HiTime1"));
    HiTime2.setObjectName(QStringLiteral("HiTime2"));
    // The timer component's own starting interval, kept until the level display's start-up sets one.
    HiTime1.SetInterval(15);
    HiTime2.SetInterval(15);
    // Must come before the connections below, which use keys such as shuffleOnKey and
    // shuffleOffKey.
    buildElements();

    // setTimer only names and times these three; none of them is started here.
    setTimer(refreshTimer, QStringLiteral("Timer5"), NowPlayingRefreshMs);
    setTimer(volumeDownRamp, QStringLiteral("Timer6"), VolumeRampMs);
    setTimer(volumeUpRamp, QStringLiteral("Timer7"), VolumeRampMs);

    connect(&refreshTimer, &QTimer::timeout, this, &Player::refreshNowPlaying);
    connect(&volumeDownRamp, &QTimer::timeout, this, [this] { transport().stepVolume(false, VolumeRampStep); });
    connect(&volumeUpRamp, &QTimer::timeout, this, [this] { transport().stepVolume(true, VolumeRampStep); });
    // HiTime1 drives the random mode of the level display and HiTime2 the envelope mode.
    connect(&HiTime1, &HiTime::Tick, this, &Player::randomTick);
    connect(&HiTime2, &HiTime::Tick, this, &Player::envelopeTick);
    connect(&trayClicks_, &TrayClicks::mouseMessage, this, &Player::TrayMessage);
    connectTransport();

    // The two shuffle keys share one place, and exactly one of them is shown: the on key while the
    // list is not shuffled.
    connect(&program_.playlist(), &PlaylistModel::shuffleModeChanged, this, [this](bool shuffled) {
        shuffleOnKey->setShown(!shuffled);
        shuffleOffKey->setShown(shuffled);
    });
}

Player::~Player() = default;

// Coarse timers may fire up to 5 % early; the pause between songs and the ramps keep their stated lengths.
void Player::setTimer(QTimer &timer, const QString &name, int interval)
{
    timer.setObjectName(name);
    timer.setInterval(interval);
    // Only sets the timer up: its name, interval and type. Starting it is left to the callers.
    timer.setTimerType(Qt::PreciseTimer);
}

SkinImage *Player::image(const QString &name, int left, int top, int width, int height, const QString &tip)
{
    SkinImage *element = makeImage(name, tip);
    // makeImage gives the element; its place and size are then set in twips.
    twips::place(element, left, top, width, height);
    return element;
}

QLabel *Player::label(QWidget *parent, const QString &name, const QString &text, int left, int top, const QFont &font)
{
    // Every label is a CachedLabel, which the static_casts further down depend on.
    auto *element = new CachedLabel(text, parent);
    element->setObjectName(name);
    element->setFont(font);
    element->setAttribute(Qt::WA_TranslucentBackground);
    twips::move(element, left, top);
    // Red by default; callers repaint captions Grey afterwards.
    setTextColour(element, Red);
    // Sized after the font and text are set, so the label fits its starting text; callers that
    // need a fixed or minimum size set it afterwards.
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
    totalTime = label(this, QStringLiteral("Label7"), TimeRowText(QTime(0, 0)), 530, 300, timeFont);
    elapsedTime = label(this, QStringLiteral("Label4"), TimeRowText(QTime(0, 0)), 525, 495, timeFont);
    timeCaptionPanel = makeBlackPanel(this, QStringLiteral("Picture2"), 280, 290, 495, 375);
    totalCaption = label(timeCaptionPanel, QStringLiteral("Label1"), QStringLiteral("Total"), 0, 10, timeFont);
    timeCaption = label(timeCaptionPanel, QStringLiteral("Label3"), QStringLiteral("Time"), 0, 200, timeFont);
    timeEndPanel = makeBlackPanel(this, QStringLiteral("Picture3"), 1320, 300, 270, 375);
    totalEnd = label(timeEndPanel, QStringLiteral("Label5"), QStringLiteral("00"), 0, 0, timeFont);
    elapsedEnd = label(timeEndPanel, QStringLiteral("Label6"), QStringLiteral("00"), 0, 200, timeFont);
    // Needs both panels, so it comes only after Picture2 and Picture3 exist.
    fitTimeRows();

    titleStrip = new QLineEdit(QStringLiteral(" "), this);
    titleStrip->setObjectName(QStringLiteral("Text1"));
    titleStrip->setFrame(false);
    // Read-only and without focus, so the title cannot be edited or tabbed to; the frame and
    // margins are removed so the text starts at the strip's edge.
    titleStrip->setReadOnly(true);
    titleStrip->setFocusPolicy(Qt::NoFocus);
    titleStrip->setFont(twips::designFont(QStringLiteral("Times New Roman"), 8.25, true));
    QPalette titlePalette = titleStrip->palette();
    titlePalette.setColor(QPalette::Base, Qt::black);
    titlePalette.setColor(QPalette::Text, Red);
    titleStrip->setPalette(titlePalette);
    titleStrip->setTextMargins(0, 0, 0, 0);
    twips::place(titleStrip, 1650, 280, 2110, 200);

    rateCaption = label(this, QStringLiteral("Label9"), QStringLiteral("kHz"), 1680, 780, smallBold);
    bitRateCaption = label(this, QStringLiteral("Label11"), QStringLiteral("kbps"), 1680, 990, smallBold);
    tagsCaption = label(this, QStringLiteral("Label16"), QStringLiteral("Tags"), 2880, 780, smallBold);
    volumeCaption = label(this, QStringLiteral("Label17"), QStringLiteral("Vol"), 2880, 990, smallBold);
    for (QLabel *caption : {rateCaption, bitRateCaption, tagsCaption, volumeCaption}) {
        // Overrides the Red that label() gave.
        setTextColour(caption, Grey);
    }
    tagsCaption->setToolTip(QStringLiteral("Click to display tag info"));
    // A click on the caption opens the tag viewer.
    tagsCaption->installEventFilter(this);
    tagsCaption->setCursor(Qt::PointingHandCursor);
    sampleRate = label(this, QStringLiteral("Label12"), QStringLiteral(" "), 2160, 780, smallBold);
    bitRate = label(this, QStringLiteral("Label13"), QStringLiteral(" "), 2160, 990, smallBold);
    // A fixed 615 x 180 twip box replaces the size that adjustSize took from a single blank.
    twips::place(sampleRate, 2160, 780, 615, 180);
    twips::place(bitRate, 2160, 990, 615, 180);
    tagFlag = label(this, QStringLiteral("Label15"), QStringLiteral(" "), 3360, 780, smallBold);
    volumeReadout = label(this, QStringLiteral("Label14"), QStringLiteral("10"), 3360, 990, smallBold);
    for (QLabel *value : {tagFlag, volumeReadout}) {
        // 450 twips is 30 pixels at 96 dpi, so a short value does not shrink the label.
        value->setMinimumWidth(twips::toPixels(450));
    }
    levelCaption = label(this, QStringLiteral("Label18"), QStringLiteral("Output Readaout:"), 1800, 510,
                         twips::designFont(QStringLiteral("Small Fonts"), 6.75));
    levelReadout = label(this, QStringLiteral("Label19"), QStringLiteral(" "), 3240, 500, smallBold);
    levelReadout->setMinimumWidth(twips::toPixels(450));
    // The level readout changes with every tick of the level display, over a part of the skin that does not.
    static_cast<CachedLabel *>(levelReadout)->setOverStillGround(true);
    // The cast holds because label() always makes a CachedLabel.
    readout_ = new LevelReadout(static_cast<CachedLabel *>(levelReadout));

    levelPanel = makeBlackPanel(this, QStringLiteral("Picture4"), 290, 750, 1320, 420);
    levelTrace = new LevelTraceWidget(levelPanel);
    // The trace covers the whole panel at the size the panel has now.
    levelTrace->setGeometry(levelPanel->rect());
    // Made after the trace, so it lies in front of it; setFrontElement below makes the trace's
    // direct pictures carry it as well.
    intervalLabel = label(levelPanel, QStringLiteral("lbltme"), QStringLiteral("0"), 0, 0,
                          twips::designFont(QStringLiteral("Small Fonts"), 6));
    setTextColour(intervalLabel, QColor(0x80, 0x80, 0x80));
    intervalLabel->setMinimumWidth(twips::toPixels(300));
    levelTrace->setFrontElement(intervalLabel);

    // 2750 twips, the designed width that long songs keep.
    seekTrack = makeBlackPanel(this, QStringLiteral("Picture10"), 250, 1670, 2750, 135);
    seekThumb = new SeekThumb(skin(), QStringLiteral("Picture11"), seekTrack);
    twips::place(seekThumb, 0, 0, 435, 135);
    seekThumb->setToolTip(QStringLiteral("Seekbar"));
    // Press, move and release drive the thumb drag; the release is where the seek happens.
    connect(seekThumb, &SkinImage::mouseDown, this, [this](Qt::MouseButton, QPoint at) { thumbPressed(at); });
    connect(seekThumb, &SkinImage::mouseMove, this, [this](Qt::MouseButtons, QPoint at) { thumbMoved(at); });
    connect(seekThumb, &SkinImage::mouseUp, this, [this](Qt::MouseButton, QPoint) { thumbReleased(); });

    // Transport row. imgPauseP is made before imgpause, so imgpause covers it while both are shown.
    playKey = image(QStringLiteral("imgplay"), 225, 1300, 270, 255, QStringLiteral("Play"));
    resumeKey = image(QStringLiteral("imgPauseP"), 510, 1300, 270, 255, QString());
    // The resume key starts hidden, behind the pause key at the same place.
    resumeKey->setShown(false);
    pauseKey = image(QStringLiteral("imgpause"), 510, 1300, 270, 255, QStringLiteral("Pause"));
    stopKey = image(QStringLiteral("imgstop"), 810, 1300, 270, 255, QStringLiteral("Stop"));
    previousKey = image(QStringLiteral("imgseek2"), 1080, 1300, 270, 255, QStringLiteral("Previous Song"));
    nextKey = image(QStringLiteral("imgSeek1"), 1365, 1300, 270, 255, QStringLiteral("Next Song"));
    loadKey = image(QStringLiteral("imgLoad"), 1650, 1300, 345, 255, QStringLiteral("Load Playlist"));
    volumeDownKey = image(QStringLiteral("imgVolumeDown"), 2040, 1300, 285, 255, QStringLiteral("Volume Down"));
    volumeUpKey = image(QStringLiteral("imgVolumeUp"), 2340, 1300, 285, 255, QStringLiteral("Volume Up"));
    playlistKey = image(QStringLiteral("Playlist"), 2790, 1300, 330, 255, QStringLiteral("Show/Hide Playlist"));
    shuffleOffKey = image(QStringLiteral("Shuffle2"), 3130, 1300, 345, 255, QString());
    // The off key is drawn greyed and starts hidden; the on key, made next, lies in front of it.
    shuffleOffKey->setFaceColor(QColor(0x80, 0x80, 0x80));
    shuffleOffKey->setShown(false);
    shuffleOnKey = image(QStringLiteral("Shuffle1"), 3130, 1300, 345, 255, QStringLiteral("Shuffle playlist"));
    toolsKey = image(QStringLiteral("Tools"), 3480, 1300, 345, 255, QStringLiteral("Tools menu"));
    compactKey = image(QStringLiteral("ShadeMode"), 3435, 75, 135, 150, QStringLiteral("Windows Shade Mode"));
    minimizeKey = image(QStringLiteral("Minimize"), 3630, 90, 135, 120, QStringLiteral("Minimize"));
    closeKey = image(QStringLiteral("imgClose"), 3825, 90, 120, 120, QStringLiteral("Close"));
    randomModeKey = image(QStringLiteral("Image1"), 100, 720, 75, 105, QStringLiteral("Ollosiscope"));
    envelopeModeKey = image(QStringLiteral("Image2"), 105, 870, 75, 105, QStringLiteral("Ollosiscope2"));
    // The two mode keys start hidden.
    randomModeKey->setShown(false);
    envelopeModeKey->setShown(false);
    fasterKey = image(QStringLiteral("Image3"), 100, 1020, 75, 75, QStringLiteral("timer up"));
    slowerKey = image(QStringLiteral("Image4"), 105, 1125, 75, 75, QStringLiteral("timer down"));

    // Never shown: they only hold the stored display choices as text.
    txtOllis = hiddenField(QStringLiteral("txtOllis"), QStringLiteral(" "));
    txtDisplay = hiddenField(QStringLiteral("txtDisplay"), QStringLiteral(" "));

    connect(playKey, &SkinImage::clicked, this, [this] { transport().play(); });
    connect(pauseKey, &SkinImage::clicked, this, [this] { transport().pause(); });
    connect(resumeKey, &SkinImage::clicked, this, [this] { transport().resume(); });
    // Stop acts separately on press and on release, not on a click.
    connect(stopKey, &SkinImage::mouseDown, this, [this] { transport().stop(); });
    connect(stopKey, &SkinImage::mouseUp, this, [this] { transport().stopRelease(); });

    // Pressed-image buttons.
    auto pressed = [this](SkinImage *button, auto action) { button->actOnRelease(this, action); };
    pressed(nextKey, [this] { transport().next(); });
    pressed(previousKey, [this] { transport().previous(); });
    pressed(loadKey, [this] { LoadPlaylist(); });
    pressed(fasterKey, [this] { changeSpeed(true); });
    pressed(slowerKey, [this] { changeSpeed(false); });
    pressed(minimizeKey, [this] { showMinimized(); });
    pressed(playlistKey, [this] {
        frmPlaylist &list = program_.playlistWindow();
        // Toggles the playlist window.
        list.setVisible(!list.isVisible());
    });

    // The volume buttons ramp while held: one step every 100 ms, the first 100 ms after the press. A screen
    // reader's press, which holds the button for no time, steps once.
    auto ramp = [this](SkinImage *button, QTimer &timer, bool up) {
        // A screen reader's press skips the timer and steps once at once.
        connect(button, &SkinImage::assistivePress, this, [this, up] { transport().stepVolume(up, VolumeRampStep); });
        // The timer is a member of this window, so the reference that the lambdas capture lives as
        // long as their connections do.
        connect(button, &SkinImage::mouseDown, this, [button, &timer] {
            // The key is hidden while it is held and shown again on release, when the ramp stops.
            button->setShown(false);
            timer.start();
        });
        connect(button, &SkinImage::mouseUp, this, [button, &timer] {
            button->setShown(true);
            timer.stop();
        });
    };
    ramp(volumeUpKey, volumeUpRamp, true);
    ramp(volumeDownKey, volumeDownRamp, false);

    // Each mode key selects its own mode of the level display.
    connect(randomModeKey, &SkinImage::clicked, this, [this] { selectRandomMode(true); });
    connect(envelopeModeKey, &SkinImage::clicked, this, [this] { selectRandomMode(false); });
    connect(shuffleOnKey, &SkinImage::clicked, this,
            [this] { ShuffleOn(program_.playlist(), transport().CurrentFile, program_.random()); });
    connect(shuffleOffKey, &SkinImage::clicked, this,
            [this] { ShuffleOff(program_.playlist(), transport().CurrentFile); });

    // Runs last, once every key it may use exists.
    connectFrame();
}

void Player::fitTimeRows()
{
    for (QLabel *time : {totalTime, elapsedTime}) {
        // Both rows are fitted between the same two panels, in the form that rowsShowHours_ says.
        FitTimeRow(time, timeCaptionPanel, timeEndPanel, rowsShowHours_);
    }
}
