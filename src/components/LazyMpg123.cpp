// The MP3 decoder library (libmpg123), opened when the first song opens or the first MP3 converts. Without it, every
// MP3 fails to open the way a damaged one does.

#include "components/EngineLog.h"
#include "core/LazyLibrary.h"

#include <mpg123.h>

namespace
{

LazyLibrary mpg123({"libmpg123.so.0"}, lcEngine(),
                   {QStringLiteral("libmpg123.so.0"), QStringLiteral("libmpg123-0"),
                    QStringLiteral("play or convert MP3 files")});

constexpr const char *Missing = "the MP3 decoder library (libmpg123.so.0) is missing";

} // namespace

// Names that mpg123.h maps to a suffixed name (mpg123_seek and the other functions that take an offset, when large
// files are asked for) are defined and looked up under that name, as the library exports them.
// clang-format off
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_init, (void), ())
VELLORO_LAZY(mpg123, nullptr, mpg123_handle *, mpg123_new, (const char *decoder, int *error), (decoder, error))
VELLORO_LAZY(mpg123, , void, mpg123_delete, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_param2, (mpg123_handle *mh, int type, long value, double fvalue),
             (mh, type, value, fvalue))
VELLORO_LAZY(mpg123, Missing, const char *, mpg123_plain_strerror, (int errcode), (errcode))
VELLORO_LAZY(mpg123, , void, mpg123_rates, (const long **list, size_t *number), (list, number))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_format_none, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_format, (mpg123_handle *mh, long rate, int channels, int encodings),
             (mh, rate, channels, encodings))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_getformat,
             (mpg123_handle *mh, long *rate, int *channels, int *encoding), (mh, rate, channels, encoding))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_open_handle, (mpg123_handle *mh, void *iohandle), (mh, iohandle))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_replace_reader_handle,
             (mpg123_handle *mh, mpg123_ssize_t (*r_read)(void *, void *, size_t),
              off_t (*r_lseek)(void *, off_t, int), void (*cleanup)(void *)),
             (mh, r_read, r_lseek, cleanup))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_close, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_read, (mpg123_handle *mh, void *out, size_t size, size_t *done),
             (mh, out, size, done))
VELLORO_LAZY(mpg123, MPG123_ERR, off_t, mpg123_seek, (mpg123_handle *mh, off_t sampleoff, int whence),
             (mh, sampleoff, whence))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_index, (mpg123_handle *mh, off_t **offsets, off_t *step, size_t *fill),
             (mh, offsets, step, fill))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_set_index, (mpg123_handle *mh, off_t *offsets, off_t step, size_t fill),
             (mh, offsets, step, fill))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_info2, (mpg123_handle *mh, struct mpg123_frameinfo2 *mi), (mh, mi))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_scan, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, off_t, mpg123_framelength, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, off_t, mpg123_length, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_spf, (mpg123_handle *mh), (mh))
VELLORO_LAZY(mpg123, MPG123_ERR, int, mpg123_getstate2, (mpg123_handle *mh, int key, long *val, double *fval),
             (mh, key, val, fval))
// clang-format on
