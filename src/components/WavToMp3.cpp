#include "components/WavToMp3.h"

#include "components/ConversionRunner.h"
#include "components/FileWrite.h"

#include <QFile>

#include <lame/lame.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <memory>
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

    constexpr int blockFrames = 8192;
    std::vector<float> samples(std::size_t(blockFrames) * std::size_t(info.channels));
    std::vector<unsigned char> mp3(std::size_t(mp3BufferSize(blockFrames)));
    const int fd = task.outputFd();
    sf_count_t done = 0;
    while (!task.cancelled()) {
        const sf_count_t frames = sf_readf_float(wav.get(), samples.data(), blockFrames);
        if (frames <= 0)
            break;
        const int bytes = info.channels == 1 ? lame_encode_buffer_ieee_float(flags, samples.data(), nullptr,
                                                                             int(frames), mp3.data(), int(mp3.size()))
                                             : lame_encode_buffer_interleaved_ieee_float(
                                                   flags, samples.data(), int(frames), mp3.data(), int(mp3.size()));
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
    if (headerSize == 0 || headerSize > sizeof header)
        return task.fail(QStringLiteral("The MP3 encoder gave no LAME header"));
    if (!writeAllAt(fd, header, headerSize, 0))
        return task.fail(QStringLiteral("Cannot write the MP3 file: %1").arg(qt_error_string(errno)));
    return true;
}
