#pragma once

#include <QString>

// Where the settings live when no file is named, and whether anything can be written there.
namespace settingsplace
{

// The user's home folder: HOME when it names an absolute path, else the home folder of the user's entry in the
// password database (a program started by a service or with a cleared environment has no HOME); empty when
// neither gives one.
QString UserHome();

// velloro/settings.reg under $XDG_CONFIG_HOME, or under ~/.config when that is unset or not absolute; empty when
// no home folder is known either.
QString DefaultFile();

// Whether the file can be written or made: it is writable, or the nearest folder on its path that exists is a
// writable folder (the missing ones are made in it on the first write).
bool Writable(const QString &file);

} // namespace settingsplace
