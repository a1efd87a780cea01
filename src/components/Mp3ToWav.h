#pragma once

class ConversionTask;

// Decodes the task's input, an MP3 file, to a 16-bit PCM WAV file at the MP3's own rate and channel count, with
// the encoder's delay and padding trimmed (the WAV holds the sound that was encoded). A WAV beyond the 4 GiB that
// RIFF can count is written as RF64. A damaged or cut file gives the sound that can be decoded of it, as the
// player plays it; where that falls more than one MPEG frame short of the length its LAME/Xing header gives, the
// task ends short. False when the input is not an MP3 file, when nothing of it can be decoded, when a write
// fails, or when stopped.
bool decodeMp3ToWav(ConversionTask &task);
