#pragma once

#include "playlist/DirectoryPlace.h"

#include <QList>
#include <QString>
#include <QWidget>

class FileListBox;
class FolderListBox;
class Program;
class QComboBox;
class QPushButton;

// The playlist window's directory panel, Frame1 ("Load Directory"): a drive list of the mounted volumes, the
// folders of the chosen one and the MP3 files of the chosen folder. A click on a file adds it to the playlist;
// the Load Directory button adds the files of the folder, into a new playlist or onto the current one as the
// "Load Directory Button" preference says. The panel also carries the search of every drive, which the playlist
// window's Searchcpu button starts and stops.
//
// Each volume's current folder is remembered for the run: choosing a drive again shows the folder last shown on
// it, and a volume's first one is its root (the home folder for "/").
class DirectoryPanel : public QWidget
{
    Q_OBJECT

public:
    // Created hidden, inside the playlist window, in the layout for the screen's density, showing `place`.
    DirectoryPanel(Program &program, DirectoryPlace place, QWidget *parent);
    // A search still running when the panel goes reports to nobody: its wait cursor goes with the panel.
    ~DirectoryPanel() override;

    // The panel's drive (the drive list's value, as the list shows it), folder path and file-list path, as saved
    // at exit and restored at start.
    QString drive() const;
    QString dirPath() const;
    QString filePath() const;
    // Each returns false when the text cannot be applied (the caller skips it). Applying a drive is a drive
    // change: a volume that cannot be read shows "Drive ... not ready" and the list returns to the drive of the
    // folder shown.
    bool setDrive(const QString &text);
    bool setDirPath(const QString &path);
    bool setFilePath(const QString &path);
    // Puts the panel where the last exit left it (DirectoryPlace::restore).
    DirectoryPlace::Restored restorePlace(const QString &drive, const QString &dir, const QString &file);
    const DirectoryPlace &place() const { return place_; }

    // The message for a drive whose volume cannot be read, while that drive is still the one chosen.
    static void tellNotReady(Program &program, const QString &drive);

    // What the LoadDir button does: shows the panel above the lists, with the drive list brought up to date.
    void openPanel();
    // What the Searchcpu button does. Alternate presses search and stop: the press that starts a search sets the
    // searching flag, which only the next press clears (stopping the search if it still runs), so two searches
    // in a row take three presses. Found files are appended to the playlist when the search ends, also the files
    // a stopped search found so far; nothing plays.
    void searchDrives();
    bool searching() const { return searching_; }

    // The designed layout, or the one for screens that are not at 96 dots per inch.
    void applyLayout(bool defaultDensity);

    // Replaces the mounted volumes in the drive list, which then stays as given, and chooses the drive with the
    // root chosen before, else the drive of the folder shown (a drive change). For tests that need a volume that
    // is not ready.
    void setDrives(const QList<DriveEntry> &drives);
    const QList<DriveEntry> &drives() const { return place_.drives(); }

    // Elements.
    QComboBox *Drive1;
    FolderListBox *Dir1;
    FileListBox *File1;
    QPushButton *Command1; // "Load Directory"
    QPushButton *Command2; // "Cancel"

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The drive list's entries, then the whole place, shown in the lists.
    void listDrives();
    void showPlace();
    DirectoryPlace::NotReady notReadyMessage();
    void folderChange(const QString &path);
    void fileClick();
    void loadDirectory();
    void addFilesAfterSelection();
    void searchEnded(const QStringList &found);
    void showSearchButton();

    Program &program_;
    DirectoryPlace place_;
    bool drivesGiven_ = false;
    bool searching_ = false;
    bool searchCursor_ = false;
    QMetaObject::Connection searchReports_;
    bool smallFonts_ = false;
};
