#pragma once

#include <QLabel>
#include <QWidget>

#include <memory>

class Program;
class Skin;
class SkinImage;

// The compact one-line window. The transport keeps its play, pause and stop images in step with the main
// window's, and the now-playing refresh writes its caption and elapsed time, whether it is shown or not.
class Shade : public QWidget
{
    Q_OBJECT

public:
    explicit Shade(Program &program);
    ~Shade() override;

    SkinImage *PlayS, *PauseS, *PauseS2, *StopS;
    QLabel *Label3;

private:
    Program &program_;
    std::unique_ptr<Skin> skin_;
};
