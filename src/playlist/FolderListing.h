#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What the directory panel's folder and file lists show of a folder on disk. Names and paths are file names as
// core/FileName.h holds them: a name that is not UTF-8 keeps its bytes.
namespace folderlisting
{

// The file list's pattern: any name holding ".mp3" followed by anything (song.mp3, song.MP3, song.mp3.part).
inline const QString Mp3Pattern = QStringLiteral("*.mp3*");

// Whether a file name matches a pattern of literal characters, "*" (any run, also none) and "?" (any one
// character), letter case ignored.
bool matchesFilePattern(QStringView name, QStringView pattern);

// The order of both lists: by name with letter case ignored, names that differ only in case by their exact text.
void sortNames(QStringList &names);

// The names of the files in the folder that match the pattern, in list order. Hidden files (a leading ".") and
// anything that is not a file, or a link to one, are left out. Empty when the folder cannot be read.
QStringList matchingFiles(const QString &folder, const QString &pattern);

// The names of the folders in the folder (links to folders too), in list order, hidden ones left out.
QStringList subfolders(const QString &folder);

// Whether the folder exists and may be listed and entered.
bool isEnterableFolder(const QString &path);

// What a path names, links followed.
enum class Kind { Missing, File, Folder, Other };
Kind kindOf(const QString &path);

// An absolute path in the one spelling the panel keeps: no "." or ".." parts, no doubled or trailing "/".
// A relative path gives the empty text.
QString cleanFolderPath(const QString &path);

// The folders from "/" down to the folder itself: "/", "/home", "/home/ann" for "/home/ann".
QStringList folderChain(const QString &cleanPath);

// The path a click on a listed file adds: the folder, a "/" and the name. The system root already ends in "/",
// so its files come out with two ("//a.mp3"), which the system reads as one.
QString songPath(const QString &folder, const QString &name);

} // namespace folderlisting
