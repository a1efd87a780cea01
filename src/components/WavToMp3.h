#pragma once

#include <QtGlobal>

class ConversionTask;

// Encoding settings of one job.
struct Mp3EncodeSettings {
    // Constant bit rate in bits per second; LAME takes the nearest rate the MPEG layer allows.
    qint32 bitsPerSecond = 128000;
    // Sample rate of the MP3 in Hz, LAME resampling to it; 0 keeps the WAV file's own rate where an MP3 can
    // carry it (8000 to 48000 in the nine MPEG steps) and lets LAME pick the nearest fitting rate otherwise.
    qint32 sampleRate = 0;
};

// The sample rate the MP3 is written at (0: LAME picks) for a WAV file at inputRate under settings.
qint32 mp3OutputRate(qint32 inputRate, const Mp3EncodeSettings &settings);

// Encodes the task's input, a WAV file (RIFF, RIFF with WAVEFORMATEXTENSIBLE, RF64 or Wave64; PCM of 8 to 32 bits
// or float; mono or stereo), to a constant-rate MP3 with LAME's usual quality settings. The MP3 begins with a
// LAME/Xing header frame, so players know its exact length and the encoder delay to trim. A file whose data ends
// before the length in its header (cut short, or written by a program that could not go back to fill the header
// in) gives the sound it holds. False when the input is not such a file, when a write fails, or when stopped.
bool encodeWavToMp3(ConversionTask &task, const Mp3EncodeSettings &settings);
