#pragma once

#include <QHash>
#include <QString>

#include <sys/types.h>

struct stat;

// The outputs that the window's jobs wrote, each with the input it was made from and the file as the job left it.
// A job that runs again on the same input replaces its own earlier output without a question; any other file
// under an output name (one the user had, one that another input made, one changed since) is the user's.
class OutputRecord
{
public:
    enum class Claim {
        Free,    // nothing under the output name, or a folder (which no job replaces: it fails)
        Own,     // the file that a job made there from the same input, unchanged since
        Another, // any other file: the user's until the user says otherwise
    };

    // What a job converting input to output finds under its output name.
    Claim claimOn(const QString &input, const QString &output) const;
    // Notes the file now under output as made from input.
    void noteMade(const QString &input, const QString &output);

private:
    // What tells one file from another under the same name: the file itself, its size and its last change.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Made {
        QString input;
        Stamp stamp;
    };

    static Stamp stampOf(const struct stat &status);

    QHash<QString, Made> made_;
};
