// The MP3 encoder library (libmp3lame), opened when the first WAV file converts to MP3. Without it, the encoder
// cannot start and the conversion fails.

#include "components/EngineLog.h"
#include "core/LazyLibrary.h"

#include <lame/lame.h>

namespace
{

// Every VELLORO_LAZY wrapper below names this object as the library it calls into. The second
// argument of each wrapper is what it returns when the library is not available, as the empty
// version string shows. That value is nullptr from lame_init, -1 from the calls that set, start,
// encode, flush or close, and 0 from the getters and lame_get_lametag_frame. The void
// lame_set_write_id3tag_automatic returns nothing. Being in an unnamed namespace, the object is
// reached only through these wrappers.
LazyLibrary lame({"libmp3lame.so.0"}, lcEngine(),
                 {QStringLiteral("libmp3lame.so.0"), QStringLiteral("libmp3lame0"),
                  QStringLiteral("encode MP3 files")});

} // namespace

// clang-format off
VELLORO_LAZY(lame, nullptr, lame_global_flags *, lame_init, (void), ())
VELLORO_LAZY(lame, -1, int, lame_init_params, (lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, -1, int, lame_close, (lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, -1, int, lame_set_num_samples, (lame_global_flags *gfp, unsigned long samples), (gfp, samples))
VELLORO_LAZY(lame, -1, int, lame_set_in_samplerate, (lame_global_flags *gfp, int rate), (gfp, rate))
VELLORO_LAZY(lame, -1, int, lame_set_out_samplerate, (lame_global_flags *gfp, int rate), (gfp, rate))
VELLORO_LAZY(lame, -1, int, lame_set_num_channels, (lame_global_flags *gfp, int channels), (gfp, channels))
VELLORO_LAZY(lame, -1, int, lame_set_bWriteVbrTag, (lame_global_flags *gfp, int write), (gfp, write))
VELLORO_LAZY(lame, -1, int, lame_set_quality, (lame_global_flags *gfp, int quality), (gfp, quality))
VELLORO_LAZY(lame, -1, int, lame_set_brate, (lame_global_flags *gfp, int kbps), (gfp, kbps))
VELLORO_LAZY(lame, -1, int, lame_set_VBR, (lame_global_flags *gfp, vbr_mode mode), (gfp, mode))
VELLORO_LAZY(lame, , void, lame_set_write_id3tag_automatic, (lame_global_flags *gfp, int automatic), (gfp, automatic))
VELLORO_LAZY(lame, 0, int, lame_get_brate, (const lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, 0, int, lame_get_lowpassfreq, (const lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, 0, int, lame_get_encoder_delay, (const lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, 0, int, lame_get_encoder_padding, (const lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, 0, int, lame_get_frameNum, (const lame_global_flags *gfp), (gfp))
VELLORO_LAZY(lame, -1, int, lame_encode_buffer_int,
             (lame_global_flags *gfp, const int left[], const int right[], int samples, unsigned char *out, int size),
             (gfp, left, right, samples, out, size))
VELLORO_LAZY(lame, -1, int, lame_encode_buffer_interleaved_int,
             (lame_global_flags *gfp, const int pcm[], int samples, unsigned char *out, int size),
             (gfp, pcm, samples, out, size))
VELLORO_LAZY(lame, -1, int, lame_encode_buffer_ieee_float,
             (lame_global_flags *gfp, const float left[], const float right[], int samples, unsigned char *out,
              int size),
             (gfp, left, right, samples, out, size))
VELLORO_LAZY(lame, -1, int, lame_encode_buffer_interleaved_ieee_float,
             (lame_global_flags *gfp, const float pcm[], int samples, unsigned char *out, int size),
             (gfp, pcm, samples, out, size))
VELLORO_LAZY(lame, -1, int, lame_encode_flush, (lame_global_flags *gfp, unsigned char *out, int size),
             (gfp, out, size))
VELLORO_LAZY(lame, 0, size_t, lame_get_lametag_frame, (const lame_global_flags *gfp, unsigned char *out, size_t size),
             (gfp, out, size))
// The version the encoder writes into its header frame: empty without the library.
VELLORO_LAZY(lame, "", const char *, get_lame_short_version, (void), ())
// clang-format on
