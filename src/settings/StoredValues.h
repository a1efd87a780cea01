#pragma once

#include <QString>

#include <array>

// Every value the program keeps between runs: its name as stored, its kind, and what its readers take when it is
// not stored. Readers and writers name a value through these constants, never through a text of their own, so a
// misspelt name fails to build instead of quietly reading as "not stored" and giving the default.
namespace stored
{

// The text a read gives for a value that is not stored (or cannot be read). A stored text that is itself "Error"
// cannot be told apart from it, and the exit writes exactly that when no playlist is set.
inline constexpr QLatin1String NotStored("Error");

// Every value lies directly on the local-machine root key.
inline constexpr QLatin1String KeyPath("HKEY_LOCAL_MACHINE");

enum class Kind { Text, Number };

// How much of a stored text a read gives back. A word-like value reads back when it has at most 254 characters and
// as "Error" when it is longer. A path reads back whole whatever its length: a Linux path reaches 4,096 characters,
// and a path that read as "Error" would be written back as "Error" at the next exit, losing the user's playlist
// or folder.
enum class Length { Short, Path };

// A value stored as text. `whenNotStored` is the text its readers act on in place of NotStored; where it is
// NotStored itself, the readers hand "Error" on like any other text or read it by a rule of their own.
struct TextValue {
    QLatin1String name;
    QLatin1String whenNotStored;
    Length length = Length::Short;
};

// A value stored as a 32-bit number, read back as its decimal text.
struct NumberValue {
    QLatin1String name;
    qint32 whenNotStored;
};

// The level display's mode: "True" the random trace, "False" the envelope.
inline constexpr TextValue Display{QLatin1String("Display"), QLatin1String("True")};
// The engine's priority: "idle", "lowest", "below", "normal", "above", "highest", "time".
inline constexpr TextValue Priority{QLatin1String("priority"), QLatin1String("normal")};
// The level lines' colour. Not stored, both the white and the green rule apply, and the lines end green.
inline constexpr TextValue VUcolor{QLatin1String("VUcolor"), QLatin1String("Green")};
// The colours of the playlist's names, the shuffled names and the Player's readouts.
inline constexpr TextValue PColor{QLatin1String("PColor"), QLatin1String("Red")};
inline constexpr TextValue SPColor{QLatin1String("SPColor"), QLatin1String("Red")};
inline constexpr TextValue FColor{QLatin1String("FColor"), QLatin1String("Red")};
// The level display's tick interval in milliseconds.
inline constexpr NumberValue OllCust{QLatin1String("Oll Cust"), 15};
// The directory panel's drive, folder and file-list path, saved at exit and handed back to the panel at start.
inline constexpr TextValue Drive1{QLatin1String("Drive1"), NotStored};
inline constexpr TextValue Dir1{QLatin1String("Dir1"), NotStored, Length::Path};
inline constexpr TextValue File1{QLatin1String("File1"), NotStored, Length::Path};
// The playlist file to resume; "Error" when none was set at exit.
inline constexpr TextValue PlaylistFile{QLatin1String("String Value2"), NotStored, Length::Path};
// "True" once the preferences window has been closed; anything else opens it at start.
inline constexpr TextValue Check{QLatin1String("Check"), NotStored};
// The Load Directory choice: "Yes" replaces the playlist, "No" adds to it. Not stored, Load Directory replaces
// while the preferences window shows "Add" selected.
inline constexpr TextValue LoadDirectory{QLatin1String("String Value3"), QLatin1String("Yes")};

// One row of the table, for code that walks every value.
struct Row {
    QLatin1String name;
    Kind kind;
    Length length;
};

constexpr Row rowOf(const TextValue &value)
{
    return {value.name, Kind::Text, value.length};
}

constexpr Row rowOf(const NumberValue &value)
{
    return {value.name, Kind::Number, Length::Short};
}

inline constexpr std::array<Row, 13> All{{
    rowOf(Display),
    rowOf(Priority),
    rowOf(VUcolor),
    rowOf(PColor),
    rowOf(SPColor),
    rowOf(FColor),
    rowOf(OllCust),
    rowOf(Drive1),
    rowOf(Dir1),
    rowOf(File1),
    rowOf(PlaylistFile),
    rowOf(Check),
    rowOf(LoadDirectory),
}};

// The row of a stored name (exactly, as stored), or nullptr for a name the program does not keep.
inline const Row *find(const QString &name)
{
    for (const Row &row : All) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Whether a text read of `name` gives the stored text back whole, however long: true for the values the table marks
// as paths. The store finds value names regardless of letter case, so any spelling of a path's name reads it whole.
inline bool readsWhole(const QString &name)
{
    for (const Row &entry : All) {
        if (entry.length == Length::Path && QString::compare(entry.name, name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace stored
