/*
 * Keeps one connection to the sound server over a threaded PulseAudio main loop. Connect makes the
 * loop and starts its thread once, and makes the context anew whenever it is missing or has gone
 * bad. Locked holds the loop's lock around any use of the context or its streams. waitFor sleeps
 * under that lock until a condition holds, a deadline passes or giveUpWaits is called, and wake is
 * the callback that rouses it.
 */
#include "components/SoundServer.h"

#include "components/EngineLog.h"

#include <pulse/pulseaudio.h>

namespace
{

// The program as the sound server and its mixers show it: its name, the desktop entry it is started from (whose
// icon the mixers take) and what it plays.
constexpr const char *ProgramName = "Velloro";
constexpr const char *DesktopId = "velloro";
constexpr const char *IconName = "velloro";

} // namespace

SoundServer::SoundServer() = default;

SoundServer::~SoundServer()
{
    if (!loop_)
        return;
    {
        // The context is dropped under the lock so the loop's thread is not using it; the loop is
        // stopped only after that, and only if its thread was started.
        Locked lock(*this);
        dropContext();
    }
    if (started_)
        pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

SoundServer::Locked::Locked(const SoundServer &server) : loop_(server.loop_)
{
    pa_threaded_mainloop_lock(loop_);
}

SoundServer::Locked::~Locked()
{
    pa_threaded_mainloop_unlock(loop_);
}

pa_proplist *SoundServer::programProperties()
{
    pa_proplist *properties = pa_proplist_new();
    if (!properties)
        return nullptr;
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, ProgramName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, DesktopId);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, IconName);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    return properties;
}

bool SoundServer::connect(std::chrono::milliseconds timeout)
{
    if (!loop_) {
        // Made under making_, which giveUpWaits also takes before it reads loop_.
        std::lock_guard making(making_);
        loop_ = pa_threaded_mainloop_new();
        if (!loop_)
            return false;
    }
    if (!started_) {
        if (pa_threaded_mainloop_start(loop_) < 0)
            return false;
        started_ = true;
    }
    Locked lock(*this);
    // A failed or ended context cannot connect again, so a new one replaces it.
    if (context_ && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        dropContext();
    if (!context_) {
        pa_proplist *properties = programProperties();
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), ProgramName, properties);
        if (properties)
            pa_proplist_free(properties);
        if (!context_)
            return false;
        pa_context_set_state_callback(
            context_, [](pa_context *, void *loop) { wake(loop); }, loop_);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            dropContext();
            return false;
        }
    }
    // The wait ends at READY or at a failed state; ready then tells which, so a refusal or a
    // timeout gives false.
    return waitFor(
               [this] {
                   const pa_context_state_t state = pa_context_get_state(context_);
                   return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
               },
               timeout) &&
           ready();
}

bool SoundServer::ready() const
{
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

void SoundServer::giveUpWaits()
{
    givingUp_ = true;
    std::lock_guard making(making_);
    if (!loop_)
        return;
    // A waiting thread holds the lock until it waits, and waiting lets it go: the signal cannot come between its
    // look at the flag and its wait.
    Locked lock(*this);
    pa_threaded_mainloop_signal(loop_, 0);
}

bool SoundServer::waitFor(const std::function<bool()> &done, std::chrono::milliseconds timeout) const
{
    // A condition already met returns at once; after giveUpWaits no new wait begins.
    if (done())
        return true;
    if (givingUp_)
        return false;
    bool late = false;
    struct Deadline {
        pa_threaded_mainloop *loop;
        bool *late;
    } deadline{loop_, &late};
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop_);
    // The deadline fires on the loop's thread, marks late and wakes the waiter; the timer is freed
    // before return, while Deadline on this stack still lives.
    pa_time_event *event = pa_context_rttime_new(
        context_, pa_rtclock_now() + pa_usec_t(timeout.count()) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data) {
            auto *deadline = static_cast<Deadline *>(data);
            *deadline->late = true;
            wake(deadline->loop);
        },
        &deadline);
    // Without a timer the wait could not be bounded, so the condition is looked at only once.
    if (!event)
        return done();
    bool reached = false;
    // Every wake, from a state change, the deadline or giveUpWaits, checks all three again; the
    // wait lets the lock go while it sleeps.
    while (!(reached = done()) && !late && !givingUp_)
        pa_threaded_mainloop_wait(loop_);
    api->time_free(event);
    return reached;
}

void SoundServer::wake(void *loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

void SoundServer::abandon()
{
    qCInfo(lcEngine) << "the sound server does not answer: its connection is made afresh next time";
    dropContext();
}

void SoundServer::dropContext()
{
    if (!context_)
        return;
    // The callback is cleared first so that the disconnect's state changes no longer wake waiters.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}
