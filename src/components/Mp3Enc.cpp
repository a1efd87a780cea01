#include "components/Mp3Enc.h"

#include "components/ConversionRunner.h"
#include "components/WavToMp3.h"

struct Mp3Enc::Private {
    Mp3EncodeSettings settings;
    QString input;
    QString output;
    ConversionRunner runner;

    explicit Private(Mp3Enc *owner)
        : runner(
              owner, [owner](qint32 position) { emit owner->Progress(position); },
              [owner](bool succeeded) { emit owner->Finished(succeeded); })
    {
    }
};

Mp3Enc::Mp3Enc(QObject *parent) : QObject(parent), d_(std::make_unique<Private>(this)) {}

Mp3Enc::~Mp3Enc() = default;

void Mp3Enc::SetOutputBitrate(qint32 bitsPerSecond)
{
    if (bitsPerSecond > 0)
        d_->settings.bitsPerSecond = bitsPerSecond;
}

qint32 Mp3Enc::OutputBitrate() const
{
    return d_->settings.bitsPerSecond;
}

void Mp3Enc::SetSampleRate(qint32 hertz)
{
    if (hertz >= 0)
        d_->settings.sampleRate = hertz;
}

qint32 Mp3Enc::SampleRate() const
{
    return d_->settings.sampleRate;
}

qint16 Mp3Enc::SetFiles(const QString &input, const QString &output)
{
    d_->input = input;
    d_->output = output;
    return input.isEmpty() || output.isEmpty() ? -1 : 0;
}

void Mp3Enc::Start()
{
    // The settings are taken now: a change during the job applies to the next one.
    const Mp3EncodeSettings settings = d_->settings;
    d_->runner.start(d_->input, d_->output,
                     [settings](ConversionTask &task) { return encodeWavToMp3(task, settings); });
}

qint32 Mp3Enc::Total() const
{
    return conversionTotal;
}

void Mp3Enc::Stop()
{
    d_->runner.stop();
}

bool Mp3Enc::IsRunning() const
{
    return d_->runner.isRunning();
}
