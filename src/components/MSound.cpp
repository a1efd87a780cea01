#include "components/MSound.h"
// Placeholder: the engine is being written.
