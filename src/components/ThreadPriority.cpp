/*
 * Maps the seven priority levels to nice values and applies one to a thread, moving it between
 * SCHED_IDLE and SCHED_OTHER as the level needs. applyThreadPriority clamps the level and tries
 * it, then falls back to Normal if refused; threadNice reads the value back.
 */
#include "components/ThreadPriority.h"

#include <QtGlobal>

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>

namespace
{

constexpr int NormalLevel = int(PriorityLevel::Normal);

bool setPolicy(pid_t tid, int policy)
{
    sched_param param{};
    param.sched_priority = 0;
    return sched_setscheduler(tid, policy, &param) == 0;
}

bool setNiceAndPolicy(pid_t tid, int level)
{
    const int policy = level == int(PriorityLevel::Idle) ? SCHED_IDLE : SCHED_OTHER;
    const int nice = niceForPriority(level);
    // Leaving SCHED_IDLE first, so that the nice value is set under the policy it is meant for.
    if (policy == SCHED_OTHER && sched_getscheduler(tid) != SCHED_OTHER && !setPolicy(tid, SCHED_OTHER))
        return false;
    if (setpriority(PRIO_PROCESS, id_t(tid), nice) != 0)
        return false;
    return policy == SCHED_OTHER || setPolicy(tid, policy);
}

} // namespace

int niceForPriority(int level)
{
    static constexpr int nice[] = {19, 15, 5, 0, -5, -10, -15};
    return nice[qBound(0, level, 6)];
}

int applyThreadPriority(pid_t tid, int level)
{
    level = qBound(0, level, 6);
    if (setNiceAndPolicy(tid, level))
        return level;
    // Normal is tried only when the asked level was another, since a refused Normal would fail
    // again.
    if (level != NormalLevel && setNiceAndPolicy(tid, NormalLevel))
        return NormalLevel;
    return -1;
}

int threadNice(pid_t tid)
{
    // getpriority can rightly return -1, so errno is cleared first to tell that from an error,
    // which reads as 0.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(tid));
    return errno == 0 ? nice : 0;
}
