/*
 * Runs the leading steps until one fails, returning at once with setUp false; then runs every
 * trailing step, recording each failure's name.
 */
#include "app/LoadSteps.h"

LoadOutcome RunLoadSteps(const LoadSteps &steps)
{
    LoadOutcome outcome;
    for (const LoadStep &step : steps.leading) {
        if (!step.run()) {
            outcome.setUp = false;
            outcome.failed.append(step.name);
            return outcome;
        }
    }
    for (const LoadStep &step : steps.trailing) {
        if (!step.run()) {
            outcome.failed.append(step.name);
        }
    }
    return outcome;
}
