// The sound-file library (libsndfile), opened when the first conversion reads or writes a WAV file. Without it, a
// conversion fails as it does for a file that cannot be read or written.

#include "components/EngineLog.h"
#include "core/LazyLibrary.h"

#include <sndfile.h>

namespace
{

LazyLibrary sndfile({"libsndfile.so.1"}, lcEngine(),
                    {QStringLiteral("libsndfile.so.1"), QStringLiteral("libsndfile1"),
                     QStringLiteral("read or write WAV files")});

constexpr const char *Missing = "the sound-file library (libsndfile.so.1) is missing";

} // namespace

// clang-format off
VELLORO_LAZY(sndfile, nullptr, SNDFILE *, sf_open, (const char *path, int mode, SF_INFO *info), (path, mode, info))
VELLORO_LAZY(sndfile, nullptr, SNDFILE *, sf_open_fd, (int fd, int mode, SF_INFO *info, int closeDescriptor),
             (fd, mode, info, closeDescriptor))
VELLORO_LAZY(sndfile, SF_ERR_SYSTEM, int, sf_error, (SNDFILE *file), (file))
VELLORO_LAZY(sndfile, Missing, const char *, sf_strerror, (SNDFILE *file), (file))
VELLORO_LAZY(sndfile, 0, sf_count_t, sf_readf_int, (SNDFILE *file, int *frames, sf_count_t count),
             (file, frames, count))
VELLORO_LAZY(sndfile, 0, sf_count_t, sf_readf_float, (SNDFILE *file, float *frames, sf_count_t count),
             (file, frames, count))
VELLORO_LAZY(sndfile, 0, sf_count_t, sf_writef_short, (SNDFILE *file, const short *frames, sf_count_t count),
             (file, frames, count))
VELLORO_LAZY(sndfile, SF_ERR_SYSTEM, int, sf_close, (SNDFILE *file), (file))
// clang-format on
