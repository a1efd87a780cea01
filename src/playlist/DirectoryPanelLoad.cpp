// The directory panel's bulk loading: the Load Directory button and the search of every drive.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/Transport.h"
#include "playlist/DirectoryLoad.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/FileListBox.h"
#include "playlist/frmPlaylist.h"
#include "preferences/PreferenceChoices.h"

#include <QApplication>
#include <QCursor>

void DirectoryPanel::loadDirectory()
{
    hide();
    PlaylistModel &model = program_.playlist();
    model.SetNormalMode();
    if (!directoryload::loadsIntoNewList(program_.settings().read(stored::LoadDirectory))) {
        addFilesAfterSelection();
        return;
    }
    model.PLClear();
    program_.PlaylistFile.clear();
    // The option shows the stored choice again the next time the window loads; the stored choice stays. A window
    // that is not loaded is loaded first, as any touch of it does.
    program_.preferenceChoices().clearOptLoad2();
    addFilesAfterSelection();
    program_.transport().stopEngine();
    model.PlayIndex = 0;
    program_.playlistWindow().Playit();
}

// Moves the file list's selection on to its last file, one file at a time; each move adds that file as a click
// does. With no file selected that is every file, after a click the files that follow the clicked one.
void DirectoryPanel::addFilesAfterSelection()
{
    while (File1->listIndex() + 1 < File1->count())
        File1->setListIndex(File1->listIndex() + 1);
}

void DirectoryPanel::searchDrives()
{
    MSound &engine = program_.transport().engine();
    if (searching_) {
        engine.StopSearch();
        searching_ = false;
    } else {
        searching_ = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Window events go on while the engine searches; the next press of Searchcpu lands in the branch above.
        const QStringList found = engine.SearchFiles();
        if (found.isEmpty()) {
            QApplication::restoreOverrideCursor();
            showSearchButton();
            return;
        }
        PlaylistModel &model = program_.playlist();
        // A full playlist takes nothing more: the append ends at the first path that does not fit.
        QList<Song> songs;
        songs.reserve(found.size());
        for (const QString &path : found)
            songs.append(Song::fromPath(path));
        model.AddSongs(std::move(songs));
        QApplication::restoreOverrideCursor();
    }
    showSearchButton();
    engine.StopSearch();
}

void DirectoryPanel::showSearchButton()
{
    if (auto *button = window()->findChild<SkinImage *>(QStringLiteral("Searchcpu")))
        button->setShown(true);
}
