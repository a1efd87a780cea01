// The sound server's client library (libpulse), opened when the first song plays. Every function the engine calls
// forwards to the library; without it, the sound output cannot start and the engine holds the song, saying once that
// nothing is heard.

#include "components/EngineLog.h"
#include "core/LazyLibrary.h"

#include <pulse/pulseaudio.h>

namespace
{

// Known only inside this file, so the forwarders below are its only users, each naming it as the
// library its function comes from. The first list holds the file names tried when the library is
// opened (one here); the three strings after the log category give the library file, a second name
// for it and what it is needed for. The second argument of each forwarder is the result given when
// the library cannot be called.
LazyLibrary pulse({"libpulse.so.0"}, lcEngine(),
                  {QStringLiteral("libpulse.so.0"), QStringLiteral("libpulse0"),
                   QStringLiteral("play sound through the sound server")});

// Given by pa_strerror when the library is absent, so turning any error code into text names the
// missing library. The other forwarders' results for that case follow each function's own failure
// convention: nullptr from constructors and getters, -1 from calls returning int, size_t(-1) from
// pa_stream_writable_size, PA_CONTEXT_FAILED and PA_STREAM_FAILED as states,
// PA_OPERATION_CANCELLED for operations, 0 from pa_sample_spec_valid and the time conversions,
// PA_ERR_NOTSUPPORTED from pa_context_errno. A caller that checks these results as the library's
// documented failures therefore takes its failure path.
constexpr const char *Missing = "the sound server's client library (libpulse.so.0) is missing";

} // namespace

// clang-format off
VELLORO_LAZY(pulse, nullptr, pa_threaded_mainloop *, pa_threaded_mainloop_new, (void), ())
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_free, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, -1, int, pa_threaded_mainloop_start, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_stop, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_lock, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_unlock, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_wait, (pa_threaded_mainloop *m), (m))
VELLORO_LAZY(pulse, , void, pa_threaded_mainloop_signal, (pa_threaded_mainloop *m, int wait), (m, wait))
VELLORO_LAZY(pulse, nullptr, pa_mainloop_api *, pa_threaded_mainloop_get_api, (pa_threaded_mainloop *m), (m))

VELLORO_LAZY(pulse, nullptr, pa_context *, pa_context_new_with_proplist,
             (pa_mainloop_api *api, const char *name, const pa_proplist *properties), (api, name, properties))
VELLORO_LAZY(pulse, -1, int, pa_context_connect,
             (pa_context *c, const char *server, pa_context_flags_t flags, const pa_spawn_api *api),
             (c, server, flags, api))
VELLORO_LAZY(pulse, , void, pa_context_disconnect, (pa_context *c), (c))
VELLORO_LAZY(pulse, , void, pa_context_unref, (pa_context *c), (c))
VELLORO_LAZY(pulse, PA_CONTEXT_FAILED, pa_context_state_t, pa_context_get_state, (const pa_context *c), (c))
VELLORO_LAZY(pulse, PA_ERR_NOTSUPPORTED, int, pa_context_errno, (const pa_context *c), (c))
VELLORO_LAZY(pulse, , void, pa_context_set_state_callback, (pa_context *c, pa_context_notify_cb_t cb, void *data),
             (c, cb, data))
VELLORO_LAZY(pulse, nullptr, pa_time_event *, pa_context_rttime_new,
             (const pa_context *c, pa_usec_t usec, pa_time_event_cb_t cb, void *data), (c, usec, cb, data))

VELLORO_LAZY(pulse, nullptr, pa_stream *, pa_stream_new_with_proplist,
             (pa_context *c, const char *name, const pa_sample_spec *format, const pa_channel_map *map,
              pa_proplist *properties),
             (c, name, format, map, properties))
VELLORO_LAZY(pulse, nullptr, pa_operation *, pa_stream_proplist_update,
             (pa_stream *s, pa_update_mode_t mode, pa_proplist *properties, pa_stream_success_cb_t cb, void *data),
             (s, mode, properties, cb, data))
VELLORO_LAZY(pulse, -1, int, pa_stream_connect_playback,
             (pa_stream *s, const char *dev, const pa_buffer_attr *attr, pa_stream_flags_t flags,
              const pa_cvolume *volume, pa_stream *sync),
             (s, dev, attr, flags, volume, sync))
VELLORO_LAZY(pulse, -1, int, pa_stream_disconnect, (pa_stream *s), (s))
VELLORO_LAZY(pulse, , void, pa_stream_unref, (pa_stream *s), (s))
VELLORO_LAZY(pulse, PA_STREAM_FAILED, pa_stream_state_t, pa_stream_get_state, (const pa_stream *s), (s))
VELLORO_LAZY(pulse, , void, pa_stream_set_state_callback, (pa_stream *s, pa_stream_notify_cb_t cb, void *data),
             (s, cb, data))
VELLORO_LAZY(pulse, , void, pa_stream_set_underflow_callback, (pa_stream *s, pa_stream_notify_cb_t cb, void *data),
             (s, cb, data))
VELLORO_LAZY(pulse, nullptr, pa_operation *, pa_stream_cork,
             (pa_stream *s, int b, pa_stream_success_cb_t cb, void *data), (s, b, cb, data))
VELLORO_LAZY(pulse, size_t(-1), size_t, pa_stream_writable_size, (const pa_stream *s), (s))
VELLORO_LAZY(pulse, -1, int, pa_stream_write,
             (pa_stream *s, const void *data, size_t bytes, pa_free_cb_t done, int64_t offset, pa_seek_mode_t seek),
             (s, data, bytes, done, offset, seek))
VELLORO_LAZY(pulse, -1, int, pa_stream_get_time, (pa_stream *s, pa_usec_t *usec), (s, usec))
VELLORO_LAZY(pulse, nullptr, const pa_timing_info *, pa_stream_get_timing_info, (pa_stream *s), (s))
VELLORO_LAZY(pulse, nullptr, pa_operation *, pa_stream_update_timing_info,
             (pa_stream *s, pa_stream_success_cb_t cb, void *data), (s, cb, data))

VELLORO_LAZY(pulse, PA_OPERATION_CANCELLED, pa_operation_state_t, pa_operation_get_state, (const pa_operation *o),
             (o))
VELLORO_LAZY(pulse, , void, pa_operation_unref, (pa_operation *o), (o))
VELLORO_LAZY(pulse, , void, pa_operation_cancel, (pa_operation *o), (o))

VELLORO_LAZY(pulse, nullptr, pa_proplist *, pa_proplist_new, (void), ())
VELLORO_LAZY(pulse, , void, pa_proplist_free, (pa_proplist *p), (p))
VELLORO_LAZY(pulse, -1, int, pa_proplist_sets, (pa_proplist *p, const char *key, const char *value), (p, key, value))

VELLORO_LAZY(pulse, 0, int, pa_sample_spec_valid, (const pa_sample_spec *format), (format))
VELLORO_LAZY(pulse, nullptr, pa_channel_map *, pa_channel_map_init_auto,
             (pa_channel_map *m, unsigned channels, pa_channel_map_def_t def), (m, channels, def))
VELLORO_LAZY(pulse, 0, size_t, pa_usec_to_bytes, (pa_usec_t t, const pa_sample_spec *format), (t, format))
VELLORO_LAZY(pulse, 0, pa_usec_t, pa_rtclock_now, (void), ())
VELLORO_LAZY(pulse, nullptr, struct timeval *, pa_gettimeofday, (struct timeval *tv), (tv))
VELLORO_LAZY(pulse, 0, pa_usec_t, pa_timeval_diff, (const struct timeval *a, const struct timeval *b), (a, b))
VELLORO_LAZY(pulse, 0, pa_usec_t, pa_timeval_age, (const struct timeval *tv), (tv))
VELLORO_LAZY(pulse, Missing, const char *, pa_strerror, (int error), (error))
// clang-format on
