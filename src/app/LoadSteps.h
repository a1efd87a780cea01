#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One step of the program's load sequence: a name for the log and the work, which reports whether it succeeded.
struct LoadStep {
    QString name;
    std::function<bool()> run;
};

// The load sequence in its two halves. The leading steps set the windows up and depend on one another; the
// trailing steps each restore one thing from the store and stand on their own.
struct LoadSteps {
    std::vector<LoadStep> leading;
    std::vector<LoadStep> trailing;
};

// What a run of the load sequence did.
struct LoadOutcome {
    // Every leading step succeeded, so the trailing steps ran.
    bool setUp = true;
    // The names of the steps that failed, in the order they ran.
    QStringList failed;
};

// Runs the leading steps in order; the first that fails ends the whole sequence there, and the window keeps what
// was done so far. When all of them succeed, every trailing step runs, and one that fails is passed over alone.
LoadOutcome RunLoadSteps(const LoadSteps &steps);
