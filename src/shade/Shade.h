#pragma once

#include "base/SkinnedWindow.h"

#include <QLabel>

class Program;
class SkinImage;

// The compact one-line window that stands in for the main and playlist windows: the elapsed time and eight
// image buttons. It has no engine or timers of its own: its keys call the transport and show its keys as the main
// window does, and the now-playing refresh writes its caption and elapsed time, whether it is shown or not.
class Shade : public SkinnedWindow
{
    Q_OBJECT

public:
    explicit Shade(Program &program);
    ~Shade() override;

    // Elements. PauseS lies in front of PauseS2; the two panels lie over the ends of Label3, so that only the
    // minutes and seconds of the time show between them.
    QLabel *Label3;
    QWidget *Picture1, *Picture2;
    SkinImage *PlayS, *PauseS, *PauseS2, *StopS, *PreviousS, *NextS, *LoadS, *shadeshade, *shadeClose;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SkinImage *image(const QString &name, int left, int width, const QString &tip);
    void showKeys();
    void next();
    void backToNormalWindows();

    Program &program_;
};
