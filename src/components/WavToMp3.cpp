#include "components/WavToMp3.h"

#include "components/ConversionRunner.h"
#include "components/FileWrite.h"
#include "components/InfoFrame.h"

#include <QFile>

#include <lame/lame.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{

struct SndfileCloser {
    void operator()(SNDFILE *file) const { sf_close(file); }
};

struct LameCloser {
    void operator()(lame_global_flags *flags) const { lame_close(flags); }
};

// Whether the file begins as a WAV file does: RIFF (little or big endian), RF64 and its BW64 form, or Wave64.
// Checked before the file reaches libsndfile, which would read other formats too, MP3 among them.
bool hasWavMark(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mark = file.read(4);
    return mark == "RIFF" || mark == "RIFX" || mark == "RF64" || mark == "BW64" || mark == "riff";
}

bool isWavContainer(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
        return true;
    default:
        return false;
    }
}

bool isMp3Rate(qint32 hertz)
{
    static constexpr qint32 rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    return std::find(std::begin(rates), std::end(rates), hertz) != std::end(rates);
}

// Bytes of MP3 that LAME may give for `frames` sample frames at most, as its documentation bounds it.
int mp3BufferSize(int frames)
{
    return frames * 5 / 4 + 7200;
}

// Puts an Info frame before the stream that LAME wrote without one (its frames too small to hold it), moving the
// stream up by the frame's size. Only low bit rates come here, so the stream is small.
bool prependInfoFrame(ConversionTask &task, lame_global_flags *flags)
{
    const int fd = task.outputFd();
    const off_t size = ::lseek(fd, 0, SEEK_END);
    unsigned char first[4];
    if (size < off_t(sizeof first) || ::pread(fd, first, sizeof first, 0) != ssize_t(sizeof first))
        return task.fail(QStringLiteral("The MP3 encoder gave no sound"));

    constexpr std::size_t blockBytes = 64 * 1024;
    std::vector<unsigned char> block(blockBytes);
    InfoFrameFields fields;
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(fd, block.data(), std::min<off_t>(blockBytes, size - at), at);
        if (got <= 0)
            return task.fail(QStringLiteral("Cannot read back the MP3 file: %1").arg(qt_error_string(errno)));
        fields.musicCrc = lameCrc16(block.data(), std::size_t(got), fields.musicCrc);
        at += got;
    }
    fields.audioFrames = quint32(lame_get_frameNum(flags));
    fields.encoderDelay = lame_get_encoder_delay(flags);
    fields.padding = lame_get_encoder_padding(flags);
    fields.kbps = lame_get_brate(flags);
    fields.lowpassHz = lame_get_lowpassfreq(flags);
    const qsizetype frameSize = cbrInfoFrame(first, fields).size();
    if (frameSize == 0)
        return task.fail(QStringLiteral("The MP3 stream does not begin with a frame"));
    fields.streamBytes = quint32(size + frameSize);
    const QByteArray frame = cbrInfoFrame(first, fields);

    for (off_t end = size; end > 0;) {
        const off_t from = std::max<off_t>(0, end - off_t(blockBytes));
        const std::size_t bytes = std::size_t(end - from);
        if (::pread(fd, block.data(), bytes, from) != ssize_t(bytes) ||
            !writeAllAt(fd, block.data(), bytes, from + frameSize))
            return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));
        end = from;
    }
    if (!writeAllAt(fd, frame.constData(), std::size_t(frame.size()), 0))
        return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));
    return true;
}

} // namespace

qint32 mp3OutputRate(qint32 inputRate, const Mp3EncodeSettings &settings)
{
    if (settings.sampleRate > 0)
        return settings.sampleRate;
    // LAME left to itself picks a rate that suits the bit rate (22050 Hz for 32 kbit/s stereo, say); the job
    // promises the WAV file's rate, so it is named wherever an MP3 can carry it.
    return isMp3Rate(inputRate) ? inputRate : 0;
}

bool encodeWavToMp3(ConversionTask &task, const Mp3EncodeSettings &settings)
{
    if (!hasWavMark(task.input()))
        return task.fail(QStringLiteral("Not a WAV file"));
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> wav(sf_open(QFile::encodeName(task.input()).constData(), SFM_READ, &info));
    if (!wav)
        return task.fail(QStringLiteral("Not a readable sound file: %1").arg(QString::fromUtf8(sf_strerror(nullptr))));
    if (!isWavContainer(info.format))
        return task.fail(QStringLiteral("Not a WAV file"));
    if (info.channels < 1 || info.channels > 2)
        return task.fail(QStringLiteral("%1 channels; an MP3 carries one or two").arg(info.channels));
    if (info.samplerate <= 0 || info.frames < 0)
        return task.fail(QStringLiteral("The WAV header is damaged"));

    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame)
        return task.fail(QStringLiteral("The MP3 encoder cannot start"));
    lame_global_flags *flags = lame.get();
    lame_set_num_samples(flags, info.frames > 0xffffffffLL ? 0xffffffffUL : static_cast<unsigned long>(info.frames));
    lame_set_num_channels(flags, info.channels);
    lame_set_in_samplerate(flags, info.samplerate);
    lame_set_out_samplerate(flags, mp3OutputRate(info.samplerate, settings));
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, std::max(1, settings.bitsPerSecond / 1000));
    // The quality level the LAME command line uses unless told otherwise.
    lame_set_quality(flags, 3);
    lame_set_write_id3tag_automatic(flags, 0);
    // An empty frame goes first and becomes the LAME/Xing header once the length is known.
    lame_set_bWriteVbrTag(flags, 1);
    if (lame_init_params(flags) < 0)
        return task.fail(QStringLiteral("The MP3 encoder refuses %1 Hz, %2 channels at %3 bit/s")
                             .arg(info.samplerate)
                             .arg(info.channels)
                             .arg(settings.bitsPerSecond));

    // Whole-number samples go to LAME as whole numbers, scaled to 32 bits without loss, as the LAME command line
    // hands them over: the same WAV gives the same MP3 as there. Float samples stay float, so that sound above
    // full scale is not clipped before it is encoded.
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool floatSamples = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    constexpr int blockFrames = 8192;
    const std::size_t blockSamples = std::size_t(blockFrames) * std::size_t(info.channels);
    std::vector<float> floats(floatSamples ? blockSamples : 0);
    std::vector<int> ints(floatSamples ? 0 : blockSamples);
    std::vector<unsigned char> mp3(std::size_t(mp3BufferSize(blockFrames)));
    const int fd = task.outputFd();
    const int mp3Size = int(mp3.size());
    sf_count_t done = 0;
    while (!task.cancelled()) {
        const sf_count_t frames = floatSamples ? sf_readf_float(wav.get(), floats.data(), blockFrames)
                                               : sf_readf_int(wav.get(), ints.data(), blockFrames);
        if (frames <= 0)
            break;
        const int n = int(frames);
        int bytes = 0;
        if (floatSamples)
            bytes = info.channels == 1
                        ? lame_encode_buffer_ieee_float(flags, floats.data(), nullptr, n, mp3.data(), mp3Size)
                        : lame_encode_buffer_interleaved_ieee_float(flags, floats.data(), n, mp3.data(), mp3Size);
        else
            bytes = info.channels == 1 ? lame_encode_buffer_int(flags, ints.data(), nullptr, n, mp3.data(), mp3Size)
                                       : lame_encode_buffer_interleaved_int(flags, ints.data(), n, mp3.data(), mp3Size);
        if (bytes < 0)
            return task.fail(QStringLiteral("The MP3 encoder failed (%1)").arg(bytes));
        if (!writeAll(fd, mp3.data(), std::size_t(bytes)))
            return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));
        done += frames;
        task.progress(done, info.frames);
    }
    if (task.cancelled())
        return false;
    if (sf_error(wav.get()) != SF_ERR_NO_ERROR)
        return task.fail(
            QStringLiteral("The WAV data cannot be read: %1").arg(QString::fromUtf8(sf_strerror(wav.get()))));

    const int bytes = lame_encode_flush(flags, mp3.data(), int(mp3.size()));
    if (bytes < 0)
        return task.fail(QStringLiteral("The MP3 encoder failed (%1)").arg(bytes));
    if (!writeAll(fd, mp3.data(), std::size_t(bytes)))
        return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));

    unsigned char header[2880];
    const std::size_t headerSize = lame_get_lametag_frame(flags, header, sizeof header);
    if (headerSize > sizeof header)
        return task.fail(QStringLiteral("The LAME header frame is larger than a frame can be"));
    if (headerSize == 0)
        return prependInfoFrame(task, flags);
    if (!writeAllAt(fd, header, headerSize, 0))
        return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));
    return true;
}
