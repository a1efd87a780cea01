#pragma once

#include <QString>
#include <QtGlobal>

#include "components/UniqueFd.h"

#include <atomic>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

// What a full count of a song's frames found: the exact length and the frame index that exact seeking needs.
struct Mp3Scan {
    qint64 lengthFrames = 0;
    int bitRate = 0;
    std::vector<off_t> index;
    off_t indexStep = 0;
};

// One open MP3 file decoded by libmpg123 to 16-bit signed samples at the file's own rate, mono or stereo as
// the file is. Length and positions count sample frames (one sample per channel) after the encoder's delay and
// padding are trimmed, so they match what is heard; seeking goes through the frame index and lands on the exact
// frame asked for, also in VBR files. The file descriptor belongs to the decoder and is closed on every path.
// Not thread-safe: one thread at a time.
//
// A file whose LAME/Xing header tells its length is exact from the start. A file without one opens at once with
// a length estimated from its size and first frame; scan() counts its frames (on any thread, on a descriptor of
// its own) and applyScan() then makes length and seeking exact. Until then a seek lands on an estimated place.
// A file that ends before the stream its header describes (cut short) opens with the header's length, which it
// cannot fill, and is counted the same way: the count, the length that plays, then replaces the header's.
//
// A stretch that holds no MPEG frame (zeros padding a half-downloaded file) is searched for the next frame for at
// most JunkLimitBytes; past that the song ends there. Damage that still looks like frames now and then (noise) is
// crossed however long it is, at the decoder's speed.
class Mp3Decoder
{
public:
    // How far the search for the next frame goes through data that holds none. The library reads such data a
    // byte at a time, at some tens of MB a second: a mebibyte is crossed in a few tens of milliseconds, so the
    // song ends well within a second of its last sound, while a damaged stretch inside a song (a few KiB of
    // noise, a gap in a download) is still skipped.
    static constexpr long JunkLimitBytes = 1 << 20;

    // Nullptr, with a reason in error, when the path is not an MP3 file that has at least one decodable frame.
    // Only a regular file is opened: a named pipe, a device or a socket under an MP3 name is refused without
    // being read (and without waiting for a writer), and the refusal is logged.
    static std::unique_ptr<Mp3Decoder> open(const QString &path, QString &error);
    // Counts every frame of the MP3 file open on fd (which the scan only reads with pread, so the descriptor's
    // position is left alone). Returns nothing when the file holds no frames, or as soon as cancel becomes true.
    static std::optional<Mp3Scan> scan(int fd, const std::atomic<bool> &cancel);
    ~Mp3Decoder();

    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    qint64 lengthFrames() const { return length_; }
    qint64 lengthMs() const { return rate_ > 0 ? length_ * 1000 / rate_ : 0; }
    // kbit/s: the frame bit rate of a constant-rate file; for a variable-rate file the average over the whole
    // file (audio bytes over playing time), so the figure stays put while the song plays.
    int bitRate() const { return bitRate_; }
    // False while the length is an estimate that a scan has yet to make exact.
    bool lengthExact() const { return exact_; }
    // The length that the file's LAME/Xing header gives, in sample frames; 0 without a header. A cut or damaged
    // file decodes to less.
    qint64 headerLengthFrames() const { return headerLength_; }
    // A descriptor of the caller's own onto the open file (for a scan on another thread); invalid on failure.
    UniqueFd duplicateFile() const;
    // Takes the exact length, average bit rate and frame index that scan() found for this file.
    void applyScan(const Mp3Scan &scan);

    // Decodes up to maxFrames sample frames into out (interleaved). Returns the frames written; 0 once the song
    // is over. Damaged stretches are skipped, also where they look like frames of another format; an
    // unrecoverable error ends the song there.
    qint64 read(qint16 *out, qint64 maxFrames);
    // Moves to frame (clamped to the song) and returns the frame reached, or -1 when the file refuses.
    qint64 seek(qint64 frame);
    qint64 position() const { return position_; }
    bool atEnd() const { return ended_; }

private:
    Mp3Decoder() = default;

    struct HandleDeleter {
        void operator()(mpg123_handle_struct *handle) const;
    };

    struct Reader;

    // Order matters: the decoder lets go of the reader, and the reader of the descriptor, before the descriptor
    // is closed.
    UniqueFd fd_;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
    int rate_ = 0;
    int channels_ = 0;
    qint64 length_ = 0;
    qint64 headerLength_ = 0;
    int bitRate_ = 0;
    qint64 position_ = 0;
    bool ended_ = false;
    bool foreignFormat_ = false;
    bool exact_ = false;
};
