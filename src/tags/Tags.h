#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class Program;

// The tag viewer: title, artist, album and year of the song that was open when the window was made. The
// fields are read once, when the window is created, and never refreshed; closing the window destroys it, so
// the next opening reads the song open then.
class Tags : public QWidget
{
    Q_OBJECT

public:
    explicit Tags(Program &program);

    // Shows the viewer without waiting for it: made on first use, only brought to the front when it exists.
    static void Open(Program &program);

    // Elements.
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *caption(const QString &name, const QString &text, int left, int top);
    QLineEdit *field(const QString &name, int left, int top, int width);

    Program &program_;
};
