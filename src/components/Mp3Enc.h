#pragma once

#include "components/ConversionComponent.h"
#include "components/WavToMp3.h"

// The encoder: one WAV file at a time to an MP3 file, on a worker thread. The settings stay for every later job
// until set again.
class Mp3Enc : public ConversionComponent
{
    Q_OBJECT

public:
    explicit Mp3Enc(QObject *parent = nullptr);

    // Constant bit rate in bits per second (128000 for 128 kbit/s; 128000 at the start). No bit rate (0) or a
    // negative figure leaves the one set before. A figure between the MPEG steps gets the nearest step.
    void SetOutputBitrate(qint32 bitsPerSecond);
    qint32 OutputBitrate() const;
    // Sample rate of the MP3 in Hz, resampled to; 0 (the start value) keeps the WAV file's rate. A negative
    // figure leaves the rate set before.
    void SetSampleRate(qint32 hertz);
    qint32 SampleRate() const;

    // Starts the prepared job with the settings of this moment and returns at once (see ConversionComponent).
    void Start();

private:
    Mp3EncodeSettings settings_;
};
