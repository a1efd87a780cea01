#pragma once

#include <QListWidget>
#include <QString>

// The directory panel's file list: the files of one folder whose names match the pattern, and at most one
// selected file. Click is raised whenever a file is clicked (also the selected one again), whenever the
// keyboard moves the selection, and whenever the program moves it with setListIndex.
class FileListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString path() const { return path_; }
    // Lists an absolute folder, with no file selected. False, with nothing changed, when the folder does not
    // exist or may not be entered. Setting the folder already listed keeps the list and its selection.
    bool setPath(const QString &path);

    QString pattern() const { return pattern_; }
    void setPattern(const QString &pattern);

    // The selected position, -1 when none.
    int listIndex() const { return selected_; }
    // Selects a listed position and raises Click; a position outside the list selects nothing and raises nothing.
    void setListIndex(int position);
    // The name of the listed file, with the bytes it has on disk; the list shows U+FFFD for a byte that is no
    // text.
    QString fileName(int position) const;

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int NameRole = Qt::UserRole;

    void fill();
    void select(int position);

    QString path_;
    QString pattern_;
    int selected_ = -1;
};
