#include "components/XingHeader.h"

#include <cstring>

namespace
{

quint32 bigEndian32(const unsigned char *at)
{
    return (quint32(at[0]) << 24) | (quint32(at[1]) << 16) | (quint32(at[2]) << 8) | quint32(at[3]);
}

// Flags of the Xing/Info header: which of its optional fields are there, in this order.
constexpr quint32 HasFrames = 0x1;
constexpr quint32 HasBytes = 0x2;

} // namespace

std::optional<qint64> xingStreamEnd(const unsigned char *data, std::size_t size)
{
    for (std::size_t at = 0; at + 4 <= size; ++at) {
        const unsigned char *header = data + at;
        if (header[0] != 0xff || (header[1] & 0xe0) != 0xe0)
            continue;
        const int version = (header[1] >> 3) & 3; // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
        const int layer = (header[1] >> 1) & 3;   // 1: Layer III
        const int bitRateIndex = header[2] >> 4;
        const int rateIndex = (header[2] >> 2) & 3;
        if (version == 1 || layer != 1 || bitRateIndex == 15 || rateIndex == 3)
            continue;
        // The header sits after the side information, whose size depends on the version and on mono or not.
        const bool mono = (header[3] >> 6) == 3;
        const bool checksum = (header[1] & 1) == 0;
        const std::size_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const std::size_t tag = at + 4 + (checksum ? 2 : 0) + sideInfo;
        if (tag + 8 > size || (std::memcmp(data + tag, "Xing", 4) != 0 && std::memcmp(data + tag, "Info", 4) != 0))
            return std::nullopt;
        const quint32 flags = bigEndian32(data + tag + 4);
        if (!(flags & HasBytes))
            return std::nullopt;
        const std::size_t field = tag + 8 + ((flags & HasFrames) ? 4 : 0);
        if (field + 4 > size)
            return std::nullopt;
        const quint32 bytes = bigEndian32(data + field);
        if (bytes == 0)
            return std::nullopt;
        return qint64(at) + qint64(bytes);
    }
    return std::nullopt;
}
