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

DirectoryPanel::~DirectoryPanel()
{
    if (searchCursor_)
        QApplication::restoreOverrideCursor();
}

void DirectoryPanel::searchDrives()
{
    MSound &engine = program_.transport().engine();
    if (searching_) {
        engine.StopSearch();
        searching_ = false;
        showSearchButton();
        return;
    }
    searching_ = true;
    // A search stopped by the press before may not have reported yet: its cursor is still the one shown.
    if (!searchCursor_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        searchCursor_ = true;
    }
    if (!searchReports_)
        searchReports_ = connect(&engine, &MSound::SearchEnded, this, &DirectoryPanel::searchEnded);
    // Window events go on while the engine searches; the next press of Searchcpu lands in the branch above.
    engine.SearchFiles();
}

void DirectoryPanel::searchEnded(const QStringList &found)
{
    if (!found.isEmpty()) {
        // A full playlist takes nothing more: the append ends at the first path that does not fit.
        QList<Song> songs;
        songs.reserve(found.size());
        for (const QString &path : found)
            songs.append(Song::fromPath(path));
        program_.playlist().AddSongs(std::move(songs));
    }
    if (searchCursor_) {
        QApplication::restoreOverrideCursor();
        searchCursor_ = false;
    }
    showSearchButton();
}

void DirectoryPanel::showSearchButton()
{
    if (auto *button = window()->findChild<SkinImage *>(QStringLiteral("Searchcpu")))
        button->setShown(true);
}
