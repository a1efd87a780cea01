#pragma once

#include <sys/types.h>

// Priority levels of the decoding thread, as the preferences offer them.
enum class PriorityLevel { Idle = 0, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };

// Nice value for a level (0 to 6, clamped): 19, 15, 5, 0, -5, -10, -15.
int niceForPriority(int level);

// Gives the thread tid the nice value of level, and the SCHED_IDLE policy for Idle (SCHED_OTHER otherwise).
// Returns the level that holds afterwards: level itself, or Normal (3) where the system refuses (a raise needs a
// right the program may lack), or -1 when even Normal cannot be set because the thread was lowered before and
// may not come back up.
int applyThreadPriority(pid_t tid, int level);

// Nice value of the thread tid.
int threadNice(pid_t tid);
