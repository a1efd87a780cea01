#pragma once

#include "app/CommonDialog.h"
#include "components/HiTime.h"
#include "components/MSound.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <memory>

class Program;
class Skin;
class SkinImage;
class LevelTraceWidget;
class SeekThumb;

// The main window: transport, now-playing display, volume, level display and the playlist commands of its
// button row. Borderless; every element is a child widget named as in the window design.
class Player : public QWidget
{
    Q_OBJECT

public:
    explicit Player(Program &program);
    ~Player() override;

    // Song starts: the entry the indexes point at, one entry on, or the entry Previous stepped back to.
    void Playit();
    void Nextsong();
    void Previoussong();
    // One volume step up or down by `step`, as the ramp and the Tools menu do it.
    void StepVolume(bool up, int step);
    // Choose a playlist file, read it and start playing it.
    void LoadPlaylist();
    // Lays the level display flat.
    void FlattenTrace();
    // The level display's start-up: mode from "Display", interval from "Oll Cust".
    void StartLevelDisplay();

    // Elements.
    SkinImage *imgplay, *imgpause, *imgPauseP, *imgstop, *imgseek2, *imgSeek1, *imgLoad;
    SkinImage *imgVolumeDown, *imgVolumeUp, *Playlist, *Shuffle1, *Shuffle2, *Tools;
    SkinImage *ShadeMode, *Minimize, *imgClose;
    SkinImage *Image1, *Image2, *Image3, *Image4;
    QLineEdit *Text1;
    QWidget *Picture2, *Picture3, *Picture4, *Picture10;
    SeekThumb *Picture11;
    QLabel *Label1, *Label3, *Label4, *Label5, *Label6, *Label7, *Label9, *Label11, *Label12, *Label13;
    QLabel *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *lbltme;
    LevelTraceWidget *Lines;
    // Hidden fields that hold values as text.
    QLineEdit *Text2, *Text3, *Text14, *txtOllis, *txtDisplay;
    QTimer Timer1, Timer2, Timer3, Timer5, Timer6, Timer7;
    HiTime HiTime1, HiTime2;
    MSound MSound1;
    CommonDialog CommonDialog1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Start { Playit, Nextsong, Previoussong };
    bool startSong(Start routine);
    void fillSongDisplay(bool thumbToTop);
    void playButton();
    void pauseButton();
    void resumeButton();
    void stopDown();
    void stopUp();
    void nextUp();
    void previousUp();
    void playEnded();
    void refreshNowPlaying();
    void showReading();
    void randomTick();
    void envelopeTick();
    void selectRandomMode(bool random);
    void changeSpeed(bool up);
    void thumbPressed(QPoint position);
    void thumbMoved(QPoint position);
    void thumbReleased();
    void setPlayingImages();

    void buildElements();
    SkinImage *image(const QString &name, int left, int top, int width, int height, const QString &tip);
    QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, const QFont &font);
    QLineEdit *hiddenField(const QString &name, const QString &text);
    void setTimer(QTimer &timer, const QString &name, int interval);

    Program &program_;
    std::unique_ptr<Skin> skin_;
    bool seekDragging_ = false;
    double seekGrabX_ = 0;
    double seekDragLeft_ = 0;
    double seekTwipsPerPixel_ = 0;
};
