#pragma once

#include <QWidget>

class Program;

// Placeholder: the About window and its Tools menu are being written.
class About : public QWidget
{
    Q_OBJECT

public:
    explicit About(Program &program);

private:
    Program &program_;
};
