#include "components/Mp3Enc.h"

Mp3Enc::Mp3Enc(QObject *parent) : ConversionComponent(parent) {}

void Mp3Enc::SetOutputBitrate(qint32 bitsPerSecond)
{
    if (bitsPerSecond > 0)
        settings_.bitsPerSecond = bitsPerSecond;
}

qint32 Mp3Enc::OutputBitrate() const
{
    return settings_.bitsPerSecond;
}

void Mp3Enc::SetSampleRate(qint32 hertz)
{
    if (hertz >= 0)
        settings_.sampleRate = hertz;
}

qint32 Mp3Enc::SampleRate() const
{
    return settings_.sampleRate;
}

void Mp3Enc::Start()
{
    // The settings are taken now: a change during the job applies to the next one.
    const Mp3EncodeSettings settings = settings_;
    startConversion([settings](ConversionTask &task) { return encodeWavToMp3(task, settings); });
}
