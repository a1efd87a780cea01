#include "components/Mp3ToWav.h"

#include "components/ConversionRunner.h"
#include "components/Mp3Decoder.h"

#include <sndfile.h>

#include <memory>
#include <vector>

namespace
{

struct SndfileCloser {
    void operator()(SNDFILE *file) const { sf_close(file); }
};

// Samples of one MPEG-1 Layer III frame: the most a clean stream can end short of its stated length.
constexpr qint64 frameSamples = 1152;

// Sound data that a RIFF file can hold, with room for its header chunks.
constexpr qint64 riffLimit = 0xffffffffLL - 4096;

} // namespace

bool decodeMp3ToWav(ConversionTask &task)
{
    QString error;
    const std::unique_ptr<Mp3Decoder> mp3 = Mp3Decoder::open(task.input(), error);
    if (!mp3)
        return task.fail(error);

    SF_INFO info{};
    info.samplerate = mp3->rate();
    info.channels = mp3->channels();
    // A plain RIFF WAV file, which every program reads, unless the sound outgrows what RIFF can count.
    const qint64 dataBytes = mp3->lengthFrames() * mp3->channels() * qint64(sizeof(qint16));
    info.format = (dataBytes < riffLimit ? SF_FORMAT_WAV : SF_FORMAT_RF64) | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SndfileCloser> wav(sf_open_fd(task.outputFd(), SFM_WRITE, &info, SF_FALSE));
    if (!wav)
        return task.fail(QStringLiteral("Cannot write the WAV file: %1").arg(QString::fromUtf8(sf_strerror(nullptr))));

    constexpr qint64 blockFrames = 8192;
    std::vector<qint16> samples(std::size_t(blockFrames * mp3->channels()));
    const qint64 length = mp3->lengthFrames();
    while (!task.cancelled()) {
        const qint64 frames = mp3->read(samples.data(), blockFrames);
        if (frames <= 0)
            break;
        if (sf_writef_short(wav.get(), samples.data(), frames) != frames)
            return task.fail(
                QStringLiteral("Cannot write the WAV file: %1").arg(QString::fromUtf8(sf_strerror(wav.get()))));
        task.progress(mp3->position(), length);
    }
    if (task.cancelled())
        return false;
    if (mp3->position() == 0)
        return task.fail(QStringLiteral("No sound could be decoded"));
    // What a cut or damaged file still holds is written, as it plays; the job ends short of what the header gives.
    const qint64 announced = mp3->headerLengthFrames();
    if (mp3->position() < announced - frameSamples)
        task.endsShort(QStringLiteral("The MP3 data is damaged or ends early: %1 of the %2 sample frames its header "
                                      "gives were decoded and written")
                           .arg(mp3->position())
                           .arg(announced));
    // Closing writes the final header; a full disk can refuse it even now.
    if (sf_close(wav.release()) != 0)
        return task.fail(QStringLiteral("Cannot finish the WAV file"));
    return true;
}
