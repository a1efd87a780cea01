#pragma once

#include "app/TrayMessage.h"
#include "base/CommonDialog.h"
#include "base/SkinnedWindow.h"
#include "components/HiTime.h"
#include "playback/Transport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class Program;
class LevelReadout;
class SkinImage;
class LevelTraceWidget;
class QSystemTrayIcon;
class SeekThumb;

// The main window: transport, now-playing display, volume, level display and the playlist commands of its
// button row. Borderless; every element is a child widget named as in the window design.
class Player : public SkinnedWindow
{
    Q_OBJECT

public:
    explicit Player(Program &program);
    ~Player() override;

    Transport &transport() const;
    // Choose a playlist file, read it and start playing it: with this window's dialog and Playit, or with
    // another window's dialog and play routine. The compact window's load also stops the display refresh
    // with the engine and keeps LastFile, so that Play still restarts the song it knew.
    void LoadPlaylist();
    enum class LoadFrom { Window, CompactWindow };
    void LoadPlaylist(CommonDialog &dialog, const std::function<void()> &play, LoadFrom from = LoadFrom::Window);
    // The procedure after the dialog, for a playlist file chosen elsewhere (opened from outside, dropped).
    void LoadPlaylistFile(const QString &path, const std::function<void()> &play, LoadFrom from = LoadFrom::Window);
    // Lays the level display flat.
    void FlattenTrace();
    // The level display's start-up: mode from "Display", interval from "Oll Cust".
    void StartLevelDisplay();
    // Its two halves, which the load sequence runs at different places: the mode, then (after the colours)
    // the interval of the mode's timer.
    void ApplyStoredDisplay();
    void ApplyStoredOllCust();

    // The elements' places for the screen density. The window is built with the designed places, which stay
    // at 96 dpi; any other density gets the layout drawn for 12 twips a pixel, 3240 x 1548 twips in all.
    void applyLayout(bool defaultDensity);
    // Lays the two time rows into the room between Picture2 and Picture3, at a size that fits their fonts and
    // the form of the song's times (with hours or without).
    void fitTimeRows();
    // Whether the time rows show hours: the song that plays is an hour long or more.
    bool rowsShowHours() const { return rowsShowHours_; }

    // The tray icon: added once at start-up (where the desktop has a tray), removed by the exits.
    void AddTrayIcon();
    void RemoveTrayIcon();
    QSystemTrayIcon *trayIcon() const { return trayIcon_.get(); }
    // Sorts the icon's clicks into single and double clicks before they reach TrayMessage.
    TrayClicks &trayClicks() { return trayClicks_; }
    // A mouse message of the tray icon: 514 (left button released) opens the Tools menu, 515 (double click)
    // brings the window back; any other number does nothing.
    void TrayMessage(int message);
    // The compact-window image: only at 96 dpi, the compact window takes the place of this one and the
    // playlist window.
    void ShadeModeClick();

    // Elements, named for what they are; each keeps its design name (imgplay, Label14, Picture11, ...) as its
    // objectName, which the accessible names and the layouts go by.
    SkinImage *playKey, *pauseKey, *resumeKey, *stopKey, *previousKey, *nextKey, *loadKey;
    SkinImage *volumeDownKey, *volumeUpKey, *playlistKey, *shuffleOnKey, *shuffleOffKey, *toolsKey;
    SkinImage *compactKey, *minimizeKey, *closeKey;
    SkinImage *randomModeKey, *envelopeModeKey, *fasterKey, *slowerKey;
    QLineEdit *titleStrip;
    QWidget *timeCaptionPanel, *timeEndPanel, *levelPanel, *seekTrack;
    SeekThumb *seekThumb;
    QLabel *totalCaption, *timeCaption, *elapsedTime, *totalEnd, *elapsedEnd, *totalTime, *rateCaption, *bitRateCaption,
        *sampleRate, *bitRate;
    QLabel *volumeReadout, *tagFlag, *tagsCaption, *volumeCaption, *levelCaption, *levelReadout, *intervalLabel;
    LevelTraceWidget *levelTrace;
    // Hidden fields that hold the level display's stored choices as text.
    QLineEdit *txtOllis, *txtDisplay;
    // The now-playing refresh, every 500 ms while the transport says so.
    QTimer refreshTimer;
    // A held volume key steps the volume on each tick.
    QTimer volumeDownRamp, volumeUpRamp;
    HiTime HiTime1, HiTime2;
    CommonDialog CommonDialog1;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectTransport();
    void showKeys();
    void showSongStart(const SongStartStyle &style);
    void showVolume();
    void fitSeekTrack();
    void songLengthChanged();
    void showTimes();
    void chooseRowForm();
    void refreshNowPlaying();
    void showReading();
    void randomTick();
    void envelopeTick();
    void restWhenSteady(bool traceChanged);
    void wakeLevelDisplay();
    void selectRandomMode(bool random);
    void changeSpeed(bool up);
    void thumbPressed(QPoint position);
    void thumbMoved(QPoint position);
    void thumbReleased();
    void connectFrame();

    void buildElements();
    SkinImage *image(const QString &name, int left, int top, int width, int height, const QString &tip);
    QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, const QFont &font);
    QLineEdit *hiddenField(const QString &name, const QString &text);
    void setTimer(QTimer &timer, const QString &name, int interval);

    Program &program_;
    bool seekDragging_ = false;
    bool rowsShowHours_ = false;
    double seekGrabX_ = 0;
    double seekDragLeft_ = 0;
    double seekTwipsPerPixel_ = 0;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    TrayClicks trayClicks_;
    LevelReadout *readout_ = nullptr;
};
