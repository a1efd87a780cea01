#pragma once

#include "base/CommonDialog.h"
#include "base/SkinnedWindow.h"
#include "playlist/DirectoryPlace.h"
#include "playlist/PlaylistModel.h"

#include <QPoint>

#include <optional>

class DirectoryPanel;
class Program;
class SkinImage;
class SongListView;

// The playlist window: a list box for each order of the playlist model (List2 the normal order, List3 the
// shuffled one, one of them shown at a time), the button row that edits the playlist, and the directory panel
// above the lists. Borderless; dragged by its surface with any button, and snapped back under the main window.
class frmPlaylist : public SkinnedWindow
{
    Q_OBJECT

public:
    explicit frmPlaylist(Program &program);
    ~frmPlaylist() override;

    // Starts the song the indexes point at, as the main window's Playit does, except that in shuffled order it
    // always plays the row ShuffleIndex names and then steps on.
    void Playit();
    // Chooses a file name and writes the playlist there in normal order.
    void SavePlaylist();
    // Places the elements for the screen: the design at 96 dots per inch, the smaller layout otherwise.
    void applyLayout(bool defaultDensity);

    // The directory panel, made on its first use (the LoadDir and Searchcpu buttons): the window shows without
    // the panel's lists of drives, folders and files, and without reading any of them.
    DirectoryPanel *directoryPanel();
    // The panel if it has been made, else null.
    DirectoryPanel *madeDirectoryPanel() const { return Frame1; }
    // Where the panel stands, made or not: the place start-up restores and exit stores.
    const DirectoryPlace &directoryPlace();
    // Start-up applies the place stored at the last exit; a drive that is not ready says so now.
    DirectoryPlace::Restored restoreDirectoryPlace(const QString &drive, const QString &dir, const QString &file);

    // Elements.
    SongListView *List2, *List3;
    SkinImage *imgSave, *imgClear, *imgLoad, *add1, *Delete1, *Searchcpu, *LoadDir, *Minimize, *pclose;
    DirectoryPanel *Frame1 = nullptr; // made on first use: directoryPanel()
    CommonDialog CommonDialog1;

protected:
    // The surface is the window itself and whatever lets the mouse through to it (a hidden button picture).
    bool onSurface(QPoint position) const override;
    // The snap-back follows the end of every drag, whether the window manager or the program moved the window.
    void dragEnded() override;

private:
    void buildElements();
    void connectList(SongListView *view, PlaylistModel::Pair pair);
    SongListView *listOf(PlaylistModel::Pair pair) const;
    void showOrder(bool shuffled);
    DirectoryPlace &pendingPlace();

    // Commands of the button row and the lists.
    void addSong();
    void deleteSong();
    void clearPlaylist();
    void loadPlaylist();
    void playSelectedRow(PlaylistModel::Pair pair);

    Program &program_;
    // The panel's place until the panel is made, which then holds it.
    std::optional<DirectoryPlace> place_;
};
