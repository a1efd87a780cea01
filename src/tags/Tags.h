#pragma once

#include <QWidget>

class Program;

// The tag viewer: title, artist, album and year of the song that was open when the window was made.
class Tags : public QWidget
{
    Q_OBJECT

public:
    explicit Tags(Program &program);

private:
    Program &program_;
};
