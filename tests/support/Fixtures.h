#pragma once

#include <QString>

namespace fixtures {

// Folder holding the generated audio fixtures (the VELLORO_FIXTURES environment variable set by CTest).
QString dir();
// Full path of one generated fixture, for example fixtures::path("tone440_stereo_44100_cbr128.mp3").
QString path(const QString &name);

} // namespace fixtures
