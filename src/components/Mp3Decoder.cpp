#include "components/Mp3Decoder.h"

#include "core/FileName.h"
#include "components/EngineLog.h"
#include "components/XingHeader.h"

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Bytes that an ID3v2 tag takes at the head of the file, header and footer included; 0 when there is none.
qint64 id3v2Size(int fd)
{
    unsigned char header[10];
    if (::pread(fd, header, sizeof header, 0) != qint64(sizeof header) || std::memcmp(header, "ID3", 3) != 0)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (header[i] & 0x80)
            return 0;
        size = (size << 7) | header[i];
    }
    const bool footer = header[5] & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

bool hasId3v1(int fd, qint64 fileSize)
{
    char marker[3];
    return fileSize >= 128 && ::pread(fd, marker, sizeof marker, fileSize - 128) == qint64(sizeof marker) &&
           std::memcmp(marker, "TAG", 3) == 0;
}

// Whether the file ends before the stream its Xing/Info header describes: a download cut short, a copy that
// broke off. Such a file plays less than the header's length; a header that cannot be read here counts as whole.
bool endsBeforeItsHeaderSays(int fd, qint64 fileSize)
{
    const qint64 streamStart = id3v2Size(fd);
    // The header frame follows the tag at once in files that encoders write; a little room for stray bytes.
    unsigned char head[4096 + 256];
    const ssize_t got = ::pread(fd, head, sizeof head, off_t(streamStart));
    if (got <= 0)
        return false;
    const std::optional<qint64> end = xingStreamEnd(head, std::size_t(got));
    return end && streamStart + *end > fileSize;
}

// libmpg123 trims the Layer III decoder's own delay from the start of the sound along with the encoder's.
constexpr qint64 DecoderDelaySamples = 529;

QString notMpeg(const QString &path)
{
    return QStringLiteral("%1 is not an MP3 file that can be played").arg(path);
}

} // namespace

// The file as libmpg123 reads it: in blocks of 64 KiB, where the library itself asks for a frame header and then
// a frame body, two system calls for every 26 ms of sound, and a byte at a time while it looks for the next frame.
// Seeks inside the block at hand cost nothing. Reads go through pread at the reader's own position, so another
// reader (a scan on another thread) may read the same file through a duplicate of the descriptor. A reader with a
// cancel flag fails its next read once the flag is set, which ends whatever the library is doing with it.
struct Mp3Decoder::Reader {
    int fd = -1;
    const std::atomic<bool> *cancel = nullptr;
    std::vector<unsigned char> block = std::vector<unsigned char>(64 * 1024);
    std::size_t next = 0;   // first unread byte of the block
    std::size_t end = 0;    // bytes in the block
    off_t filePosition = 0; // just past the block

    static ssize_t read(void *handle, void *to, std::size_t size)
    {
        auto *reader = static_cast<Reader *>(handle);
        if (reader->cancel && reader->cancel->load(std::memory_order_relaxed))
            return -1;
        auto *out = static_cast<unsigned char *>(to);
        // The search for a frame asks for one byte at a time: served from the block without further ado.
        if (size == 1 && reader->next < reader->end) {
            *out = reader->block[reader->next++];
            return 1;
        }
        std::size_t copied = 0;
        while (copied < size) {
            if (reader->next == reader->end) {
                const std::size_t wanted = size - copied;
                // A request as large as a block goes straight to the caller's memory.
                unsigned char *target = wanted >= reader->block.size() ? out + copied : reader->block.data();
                const std::size_t room = wanted >= reader->block.size() ? wanted : reader->block.size();
                ssize_t got = 0;
                do
                    got = ::pread(reader->fd, target, room, reader->filePosition);
                while (got < 0 && errno == EINTR);
                if (got < 0)
                    return copied > 0 ? ssize_t(copied) : -1;
                if (got == 0)
                    break;
                reader->filePosition += got;
                if (target != reader->block.data()) {
                    reader->next = reader->end = 0;
                    copied += std::size_t(got);
                    continue;
                }
                reader->next = 0;
                reader->end = std::size_t(got);
            }
            const std::size_t take = std::min(size - copied, reader->end - reader->next);
            std::memcpy(out + copied, reader->block.data() + reader->next, take);
            reader->next += take;
            copied += take;
        }
        return ssize_t(copied);
    }

    static off_t seek(void *handle, off_t offset, int whence)
    {
        auto *reader = static_cast<Reader *>(handle);
        const off_t blockStart = reader->filePosition - off_t(reader->end);
        off_t target = offset;
        if (whence == SEEK_CUR) {
            target = blockStart + off_t(reader->next) + offset;
        } else if (whence == SEEK_END) {
            struct stat status = {};
            if (::fstat(reader->fd, &status) != 0)
                return -1;
            target = status.st_size + offset;
        } else if (whence != SEEK_SET) {
            return -1;
        }
        if (target < 0)
            return -1;
        if (target >= blockStart && target <= reader->filePosition) {
            reader->next = std::size_t(target - blockStart);
            return target;
        }
        reader->next = reader->end = 0;
        reader->filePosition = target;
        return target;
    }
};

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct *handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

namespace
{

using Handle = std::unique_ptr<mpg123_handle, void (*)(mpg123_handle *)>;

void deleteHandle(mpg123_handle *handle)
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

// A decoder handle with the settings that every use shares: quiet, gapless, 16-bit output at any MPEG rate.
mpg123_handle *newHandle(int &result)
{
    mpg123_handle *handle = mpg123_new(nullptr, &result);
    if (!handle)
        return nullptr;
    // Quiet: the library would otherwise report damaged frames on the terminal.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

// kbit/s of a variable-rate file: its audio bytes (tags left out) over its playing time.
int averageBitRate(int fd, qint64 mpegFrames, int samplesPerFrame, long rate)
{
    struct stat status = {};
    if (mpegFrames <= 0 || samplesPerFrame <= 0 || rate <= 0 || ::fstat(fd, &status) != 0)
        return 0;
    const qint64 tags = id3v2Size(fd) + (hasId3v1(fd, status.st_size) ? 128 : 0);
    const double audioBytes = double(qMax<qint64>(0, status.st_size - tags));
    const double seconds = double(mpegFrames) * samplesPerFrame / double(rate);
    return int(std::lround(audioBytes * 8.0 / seconds / 1000.0));
}

} // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString &path, QString &error)
{
    initialiseLibrary();
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder);
    const QByteArray name = filename::encode(path);

    // What the path names is looked at before it is opened: opening a named pipe for reading would wait for a
    // writer, and opening a device may have effects of its own. The descriptor is opened without waiting and
    // looked at again, in case the name was given to something else in between.
    struct stat status = {};
    const auto refuse = [&](const struct stat &kind) {
        if (S_ISDIR(kind.st_mode)) {
            error = QStringLiteral("%1 is a folder, not an MP3 file").arg(path);
            return true;
        }
        if (!S_ISREG(kind.st_mode)) {
            error = QStringLiteral("%1 is not a regular file").arg(path);
            qCWarning(lcEngine) << "refused to open" << path << "- not a regular file (a pipe, device or socket)";
            return true;
        }
        return false;
    };
    if (::stat(name.constData(), &status) != 0) {
        error = QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    if (refuse(status))
        return nullptr;
    decoder->fd_ = UniqueFd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!decoder->fd_.valid()) {
        error = QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    const int fd = decoder->fd_.get();
    if (::fstat(fd, &status) != 0) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    if (refuse(status))
        return nullptr;
    if (status.st_size == 0) {
        error = QStringLiteral("%1 is empty").arg(path);
        return nullptr;
    }

    int result = MPG123_OK;
    decoder->handle_.reset(newHandle(result));
    mpg123_handle *handle = decoder->handle_.get();
    if (!handle) {
        error =
            QStringLiteral("The MP3 decoder cannot start: %1").arg(QString::fromUtf8(mpg123_plain_strerror(result)));
        return nullptr;
    }
    // After a seek the decoder starts this many frames early, so that the bit reservoir of a low-rate frame
    // (up to 511 bytes, several frames back) and the filter bank are filled: the first samples heard after a
    // seek are the song's, not a stretch of silence.
    mpg123_param(handle, MPG123_PREFRAMES, 8, 0.0);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    decoder->reader_ = std::make_unique<Reader>();
    decoder->reader_->fd = fd;
    if (mpg123_replace_reader_handle(handle, &Reader::read, &Reader::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, decoder->reader_.get()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
        channels > 2) {
        error = notMpeg(path);
        return nullptr;
    }
    // The LAME header of a Xing/Info frame tells the exact length and the encoder's delay and padding; without
    // one the length is estimated from the file's size until a scan has counted the frames.
    long encoderDelay = -1;
    double unused = 0;
    mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, &unused);
    const bool headerFrame = encoderDelay >= 0;
    const qint64 length = mpg123_length(handle);
    if (length <= 0) {
        error = notMpeg(path);
        return nullptr;
    }
    // Only now that the head proved to be MPEG audio: a damaged stretch in the middle is skipped, so the rest of
    // the song still plays, up to the bound for data that holds no frame at all.
    mpg123_param(handle, MPG123_RESYNC_LIMIT, JunkLimitBytes, 0.0);
    // Without a header the frame index fills only as the song is read: a seek beyond it is placed by estimate
    // rather than by reading every frame up to it, which for a long file would hold the engine for seconds.
    if (!headerFrame)
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FUZZY, 0.0);

    // A file cut short of its header's stream plays less than the header's length: its frames are counted as
    // those of a file without a header are.
    const bool cut = headerFrame && endsBeforeItsHeaderSays(fd, status.st_size);
    if (cut)
        qCWarning(lcEngine) << path << "ends before the length its header gives; its frames are counted";

    decoder->rate_ = int(rate);
    decoder->channels_ = channels;
    decoder->length_ = length;
    decoder->headerLength_ = headerFrame ? length : 0;
    decoder->exact_ = headerFrame && !cut;

    mpg123_frameinfo2 info{};
    mpg123_info(handle, &info);
    if (info.vbr == MPG123_CBR || !headerFrame)
        decoder->bitRate_ = info.bitrate;
    else
        decoder->bitRate_ = averageBitRate(fd, mpg123_framelength(handle), mpg123_spf(handle), rate);
    if (decoder->bitRate_ <= 0)
        decoder->bitRate_ = info.bitrate;
    return decoder;
}

std::optional<Mp3Scan> Mp3Decoder::scan(int fd, const std::atomic<bool> &cancel)
{
    initialiseLibrary();
    int result = MPG123_OK;
    Handle handle(newHandle(result), &deleteHandle);
    if (!handle)
        return std::nullopt;
    // The same bound for data without frames as in playing, so the length counts what will be heard.
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, JunkLimitBytes, 0.0);
    Reader reader;
    reader.fd = fd;
    reader.cancel = &cancel;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(handle.get(), &Reader::read, &Reader::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &reader) != MPG123_OK ||
        mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        mpg123_close(handle.get());
        return std::nullopt;
    }
    long encoderDelay = -1;
    double unused = 0;
    mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &encoderDelay, &unused);
    const qint64 headerFrames = mpg123_framelength(handle.get());
    if (mpg123_scan(handle.get()) != MPG123_OK || cancel.load()) {
        mpg123_close(handle.get());
        return std::nullopt;
    }
    Mp3Scan scan;
    scan.lengthFrames = mpg123_length(handle.get());
    const qint64 frames = mpg123_framelength(handle.get());
    // Where fewer frames are found than a header gives (a cut file), libmpg123 stops trimming on the counting
    // handle and counts every sample of every frame; a decoder that plays the file still trims the start as its
    // header says. The count is made to match what is played.
    if (encoderDelay >= 0 && frames < headerFrames)
        scan.lengthFrames -= encoderDelay + DecoderDelaySamples;
    scan.bitRate = averageBitRate(fd, frames, mpg123_spf(handle.get()), rate);
    off_t *offsets = nullptr;
    size_t fill = 0;
    if (mpg123_index(handle.get(), &offsets, &scan.indexStep, &fill) == MPG123_OK && offsets)
        scan.index.assign(offsets, offsets + fill);
    mpg123_close(handle.get());
    if (scan.lengthFrames <= 0)
        return std::nullopt;
    return scan;
}

UniqueFd Mp3Decoder::duplicateFile() const
{
    return UniqueFd(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
}

void Mp3Decoder::applyScan(const Mp3Scan &scan)
{
    if (scan.lengthFrames <= 0)
        return;
    length_ = scan.lengthFrames;
    if (scan.bitRate > 0)
        bitRate_ = scan.bitRate;
    if (!scan.index.empty() && scan.indexStep > 0) {
        std::vector<off_t> index = scan.index;
        mpg123_set_index(handle_.get(), index.data(), scan.indexStep, index.size());
    }
    mpg123_param(handle_.get(), MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0.0);
    exact_ = true;
}

Mp3Decoder::~Mp3Decoder() = default;

qint64 Mp3Decoder::read(qint16 *out, qint64 maxFrames)
{
    if (ended_ || maxFrames <= 0)
        return 0;
    const size_t frameBytes = size_t(channels_) * sizeof(qint16);
    // Bounded, so that a stream which keeps answering without samples cannot hold the thread forever.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        size_t done = 0;
        const int result =
            mpg123_read(handle_.get(), reinterpret_cast<unsigned char *>(out), size_t(maxFrames) * frameBytes, &done);
        if (result == MPG123_NEW_FORMAT) {
            // Junk in a damaged file can pass for frames of another rate or channel count. Such frames cannot go
            // to an output set up for the song's format, so they are decoded and dropped until the song's own
            // frames come back.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
            foreignFormat_ = rate != rate_ || channels != channels_;
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            ended_ = true;
            if (foreignFormat_)
                return 0;
        }
        if (foreignFormat_ || done == 0) {
            if (ended_)
                return 0;
            continue;
        }
        const qint64 frames = qint64(done / frameBytes);
        position_ += frames;
        return frames;
    }
    ended_ = true;
    return 0;
}

qint64 Mp3Decoder::seek(qint64 frame)
{
    const qint64 target = qBound<qint64>(0, frame, length_);
    const off_t reached = mpg123_seek(handle_.get(), off_t(target), SEEK_SET);
    if (reached < 0)
        return -1;
    position_ = reached;
    ended_ = false;
    foreignFormat_ = false;
    return position_;
}
