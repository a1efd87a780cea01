#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a file dialog asks of the user: everything a chooser needs to put the question.
struct FileRequest
{
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QStringList labels;   // one per filter, e.g. "MP3 Playlists (*.M3U)"
    QStringList patterns; // the matching patterns, e.g. "*.M3U"; matched regardless of letter case
    int filterIndex = 1;  // 1-based, as the dialog's FilterIndex
    QString fileName;     // the name field's initial text
    QString initDir;
};

// Asks the user for a file. The program's chooser shows a QFileDialog; tests install one that answers
// from a script. An empty optional means the user cancelled.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> choose(const FileRequest &request);
};

// The file dialog element of a window: its properties persist between uses, so the name field keeps the
// previous choice unless a caller empties it.
class CommonDialog
{
public:
    explicit CommonDialog(FileChooser &chooser) : chooser_(chooser) {}

    QString DialogTitle;
    QString Filter; // "label|pattern|label|pattern..."
    int FilterIndex = 1;
    int Flags = 0; // 4: no read-only check box (the only flag the program uses; our dialogs never show one)
    QString FileName;
    QString InitDir;

    // True when the user chose a file (FileName then holds it), false on cancel.
    bool ShowOpen();
    bool ShowSave();

private:
    bool show(FileRequest::Mode mode);

    FileChooser &chooser_;
};
