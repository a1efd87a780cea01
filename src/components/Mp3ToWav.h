#pragma once

class ConversionTask;

// Decodes the task's input, an MP3 file, to a 16-bit PCM WAV file at the MP3's own rate and channel count, with
// the encoder's delay and padding trimmed (the WAV holds the sound that was encoded). A WAV beyond the 4 GiB that
// RIFF can count is written as RF64. False when the input is not an MP3 file, when damage or an early end leaves
// more than one MPEG frame of the length its header or frame scan gives undecoded, when a write fails, or when
// stopped.
bool decodeMp3ToWav(ConversionTask &task);
