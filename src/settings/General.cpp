#include "settings/General.h"
