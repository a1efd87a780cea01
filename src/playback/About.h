#pragma once

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>

class Program;

// The About window, which also holds the Tools menu ("Options"): the commands that have no button of their
// own. The window is created hidden the first time the menu opens; the menu is built once with it and only
// ever opened as a popup.
class About : public QWidget
{
    Q_OBJECT

public:
    explicit About(Program &program);

    // Opens the Tools menu at the mouse and returns when it has closed.
    void popupToolsMenu();

    // Opens a web address in the desktop's browser, then lets pending window events run.
    void OpenUrl(const QString &url);

    // The maker's page that Label3 shows and opens.
    static QString webAddress();

    // Elements.
    QLabel *Label1, *Label2, *Label3;
    // Ends the program on its first tick once "Exit Velloro" has enabled it.
    QTimer Timer1;

    // The Tools menu and its items, in menu order. munTools is the "Velloro Tools" submenu.
    QMenu *mnuFile, *munTools;
    QAction *mnuAbout, *mnuPreferences, *mnuTags, *Hyphen, *mnuDecoder, *Hyphen2, *mnuVolumeU, *mnuVolumeD;
    QAction *Hyphen3, *mnuExitDecoder, *Hyphen4, *mnuExitVelloro;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildElements();
    void buildToolsMenu();
    void exitVelloro();

    Program &program_;
};
