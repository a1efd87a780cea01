#pragma once

#include <QString>
#include <QtGlobal>

#include "components/UniqueFd.h"

#include <memory>

struct mpg123_handle_struct;

// One open MP3 file decoded by libmpg123 to 16-bit signed samples at the file's own rate, mono or stereo as
// the file is. Length and positions count sample frames (one sample per channel) after the encoder's delay and
// padding are trimmed, so they match what is heard; seeking goes through the frame index and lands on the exact
// frame asked for, also in VBR files. The file descriptor belongs to the decoder and is closed on every path.
// Not thread-safe: one thread at a time.
class Mp3Decoder
{
public:
    // Nullptr, with a reason in error, when the path is not an MP3 file that has at least one decodable frame.
    static std::unique_ptr<Mp3Decoder> open(const QString &path, QString &error);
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
    int bitRate_ = 0;
    qint64 position_ = 0;
    bool ended_ = false;
    bool foreignFormat_ = false;
};
