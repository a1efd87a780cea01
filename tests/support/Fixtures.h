#pragma once

#include <QString>

namespace fixtures
{

// Folder holding the generated audio fixtures (the VELLORO_FIXTURES environment variable set by CTest).
QString dir();
// Full path of one generated fixture, for example fixtures::path("tone440_stereo_44100_cbr128.mp3").
QString path(const QString &name);
// Writes a 16-bit stereo WAV file of a 440 Hz tone at 44.1 kHz, `seconds` long, a second at a time: for a job that
// needs an input longer than the generated fixtures hold. False when it cannot be written.
bool writeToneWav(const QString &path, int seconds);

} // namespace fixtures
