#include "components/InfoFrame.h"

#include <lame/lame.h>

#include <array>
#include <cstring>

namespace
{

// Bit rates of Layer III in kbit/s by header index: MPEG-1, then MPEG-2 and 2.5.
constexpr int mpeg1Rates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int mpeg2Rates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int sampleRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// Bytes from the end of the side information to the tag CRC: "Info", flags, frames, bytes, table of contents,
// quality (120), then the LAME extension up to its last field (34).
constexpr int tagBytes = 120 + 34;

void putBigEndian(unsigned char *at, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        at[i] = static_cast<unsigned char>(value & 0xff);
        value >>= 8;
    }
}

const std::array<quint16, 256> &crcTable()
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 crc = quint16(i);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
            t[size_t(i)] = crc;
        }
        return t;
    }();
    return table;
}

} // namespace

quint16 lameCrc16(const unsigned char *data, std::size_t size, quint16 crc)
{
    const auto &table = crcTable();
    for (std::size_t i = 0; i < size; ++i)
        crc = quint16((crc >> 8) ^ table[(crc ^ data[i]) & 0xff]);
    return crc;
}

QByteArray cbrInfoFrame(const unsigned char firstHeader[4], const InfoFrameFields &fields)
{
    // Sync, then Layer III (layer bits 01).
    if (firstHeader[0] != 0xff || (firstHeader[1] & 0xe0) != 0xe0 || (firstHeader[1] & 0x06) != 0x02)
        return {};
    const int versionBits = (firstHeader[1] >> 3) & 3; // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const int rateIndex = (firstHeader[2] >> 2) & 3;
    if (versionBits == 1 || rateIndex == 3)
        return {};
    const bool mpeg1 = versionBits == 3;
    const bool mono = ((firstHeader[3] >> 6) & 3) == 3;
    const int sampleRate = sampleRates[versionBits == 0 ? 0 : versionBits - 1][rateIndex];
    const int sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int needed = 4 + sideInfo + tagBytes + 2;

    const int *rates = mpeg1 ? mpeg1Rates : mpeg2Rates;
    const int slotFactor = mpeg1 ? 144000 : 72000;
    int bitrateIndex = 1;
    while (bitrateIndex < 14 && slotFactor * rates[bitrateIndex] / sampleRate < needed)
        ++bitrateIndex;
    const int frameSize = slotFactor * rates[bitrateIndex] / sampleRate;
    if (frameSize < needed)
        return {};

    QByteArray frame(frameSize, '\0');
    auto *out = reinterpret_cast<unsigned char *>(frame.data());
    out[0] = 0xff;
    out[1] = static_cast<unsigned char>(firstHeader[1] | 0x01); // no CRC after the header
    out[2] = static_cast<unsigned char>((bitrateIndex << 4) | (rateIndex << 2));
    out[3] = firstHeader[3];

    unsigned char *tag = out + 4 + sideInfo;
    std::memcpy(tag, "Info", 4);
    putBigEndian(tag + 4, 0x0f, 4); // frames, bytes, table of contents and quality follow
    putBigEndian(tag + 8, fields.audioFrames, 4);
    putBigEndian(tag + 12, fields.streamBytes, 4);
    // A constant-rate stream is even: each hundredth of the time at the same hundredth of the bytes.
    for (int i = 0; i < 100; ++i)
        tag[16 + i] = static_cast<unsigned char>(i * 256 / 100);
    putBigEndian(tag + 116, 57, 4); // LAME's quality figure for its default settings

    unsigned char *lame = tag + 120;
    char version[10] = {};
    std::strncpy(version, "LAME", sizeof version - 1);
    std::strncat(version, get_lame_short_version(), sizeof version - 1 - std::strlen(version));
    std::memcpy(lame, version, 9);
    lame[9] = 0x01; // revision 0, constant bit rate
    lame[10] = static_cast<unsigned char>(qBound(0, fields.lowpassHz / 100, 255));
    // Peak (4 bytes) and the two replay gains (2 + 2) stay 0: not measured. Encoding flags and ATH type: 0.
    lame[20] = static_cast<unsigned char>(qBound(0, fields.kbps, 255));
    putBigEndian(lame + 21,
                 (quint32(qBound(0, fields.encoderDelay, 4095)) << 12) | quint32(qBound(0, fields.padding, 4095)), 3);
    // Miscellaneous, MP3 gain, preset and surround: 0.
    putBigEndian(lame + 28, fields.streamBytes, 4);
    putBigEndian(lame + 32, fields.musicCrc, 2);
    const std::size_t crcBytes = std::size_t(lame + 34 - out);
    putBigEndian(lame + 34, lameCrc16(out, crcBytes), 2);
    return frame;
}
