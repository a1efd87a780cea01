/*
 * Finds test fixture files in the folder named by VELLORO_FIXTURES, and writes a test tone as a
 * WAV file.
 */
#include "support/Fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cmath>

namespace fixtures
{

QString dir()
{
    return qEnvironmentVariable("VELLORO_FIXTURES");
}

QString path(const QString &name)
{
    return QDir(dir()).filePath(name);
}

// Writes 16-bit stereo PCM at 44100 Hz holding a 440 Hz sine at amplitude 12000 in both channels.
// Two seconds give 2 * 44100 * 4 = 352800 data bytes.
bool writeToneWav(const QString &path, int seconds)
{
    constexpr int Rate = 44100;
    const quint32 bytes = quint32(seconds) * Rate * 4;
    QByteArray header("RIFF");
    // Header fields are copied in the machine's byte order, which has to be little-endian for a
    // WAV file.
    const auto add32 = [&header](quint32 value) { header.append(reinterpret_cast<const char *>(&value), 4); };
    const auto add16 = [&header](quint16 value) { header.append(reinterpret_cast<const char *>(&value), 2); };
    add32(36 + bytes);
    header += "WAVEfmt ";
    add32(16);
    add16(1);
    add16(2);
    add32(Rate);
    add32(Rate * 4);
    add16(4);
    add16(16);
    header += "data";
    add32(bytes);
    // Only one second is computed. It holds exactly 440 whole cycles, so writing it again and
    // again continues the tone without a break.
    QByteArray second(Rate * 4, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(second.data());
    for (int i = 0; i < Rate; ++i)
        samples[2 * i] = samples[2 * i + 1] = qint16(12000 * std::sin(2 * M_PI * 440 * i / Rate));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        return false;
    for (int i = 0; i < seconds; ++i) {
        if (file.write(second) != second.size())
            return false;
    }
    return true;
}

} // namespace fixtures
