#pragma once

#include <QLabel>
#include <QWidget>

class Program;

// The About window: who makes the program and where to find them. Opened from the Tools menu.
class About : public QWidget
{
    Q_OBJECT

public:
    explicit About(Program &program);

    // Opens a web address in the desktop's browser, then lets pending window events run.
    void OpenUrl(const QString &url);

    // The maker's page that Label3 shows and opens.
    static QString webAddress();

    // Elements.
    QLabel *Label1, *Label2, *Label3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildElements();

    Program &program_;
};
