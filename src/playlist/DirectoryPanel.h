#pragma once

#include <QWidget>

class Program;

// Placeholder: the directory panel (Frame1 of the playlist window) is being written.
class DirectoryPanel : public QWidget
{
    Q_OBJECT

public:
    DirectoryPanel(Program &program, QWidget *parent);

    // The panel's drive (volume root), folder path and file-list path, as saved at exit and restored at start.
    QString drive() const { return {}; }
    QString dirPath() const { return {}; }
    QString filePath() const { return {}; }
    // Each returns false when the text cannot be applied (the caller skips it).
    bool setDrive(const QString &) { return false; }
    bool setDirPath(const QString &) { return false; }
    bool setFilePath(const QString &) { return false; }

private:
    Program &program_;
};
