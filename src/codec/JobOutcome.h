#pragma once

#include <QString>

// What became of one job of a batch, as its row shows it once the job is over.
enum class JobOutcome {
    None,     // not run yet in this batch
    Complete, // the whole input converted
    Short,    // the input held less than it announced (a cut or damaged MP3): what could be read was written
    Failed,   // nothing written
    Skipped,  // not run: the user kept the file already under the output name
};

// The word a row and the job status show for the outcome; empty for None.
QString outcomeText(JobOutcome outcome);
