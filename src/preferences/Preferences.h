#pragma once

#include <QWidget>

class Program;

// Placeholder: the preferences window is being written.
class Preferences : public QWidget
{
    Q_OBJECT

public:
    explicit Preferences(Program &program);

private:
    Program &program_;
};
