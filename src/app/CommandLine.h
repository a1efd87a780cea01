#pragma once

#include <QString>
#include <QStringList>

// What one start of the program is asked to do by its command line: play files (the desktop entry's
// "velloro FILE..."), print its help or version, or send one transport control to the copy that already runs.
// Read before anything of the toolkit exists, so that the help, the version and the controls work without a
// display.
namespace commandline
{

// The transport controls a start can send to the running copy, each the media-player method of that name.
enum class Control { PlayPause, Play, Pause, Stop, Next, Previous };

struct ControlOption {
    Control control;
    const char *option;      // the long option, "play-pause"
    const char *method;      // the method of org.mpris.MediaPlayer2.Player that does it
    const char *description; // the help line
};

inline constexpr ControlOption Controls[] = {
    {Control::PlayPause, "play-pause", "PlayPause", "Play or pause the running Velloro."},
    {Control::Play, "play", "Play", "Play, or resume, in the running Velloro."},
    {Control::Pause, "pause", "Pause", "Pause the running Velloro."},
    {Control::Stop, "stop", "Stop", "Stop the running Velloro."},
    {Control::Next, "next", "Next", "Play the next song in the running Velloro."},
    {Control::Previous, "previous", "Previous", "Play the previous song in the running Velloro."},
};

const ControlOption &OptionOf(Control control);

struct Request {
    enum class Action {
        Run,     // start the player (or hand `files` to the running copy)
        Help,    // print `text` and end
        Version, // print `text` and end
        Control, // send `control` to the running copy and end
        Wrong    // print `text` (what was wrong and where help is) to the error output and end
    };
    Action action = Action::Run;
    Control control = Control::PlayPause;
    QStringList files; // as given, not yet resolved against the current folder
    QString text;
};

// The exit status of a start whose command line was wrong.
inline constexpr int WrongUsage = 2;

// Reads the arguments, the program's own name first. The options the toolkit takes for itself ("-platform
// NAME", "-display NAME", "-session ID" as a session manager restarts a program, ...) are passed over with
// their values: the toolkit reads them when it starts.
Request Read(const QStringList &arguments, const QString &version);

} // namespace commandline
