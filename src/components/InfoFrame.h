#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

// What the Info frame of a constant-rate MP3 stream tells a player.
struct InfoFrameFields {
    quint32 audioFrames = 0; // MPEG frames of sound, the Info frame not counted
    quint32 streamBytes = 0; // the whole stream, the Info frame counted
    int encoderDelay = 0;    // samples the encoder put before the sound
    int padding = 0;         // samples it added after the sound
    int kbps = 0;
    int lowpassHz = 0;
    quint16 musicCrc = 0; // CRC-16 of the sound frames
};

// CRC-16 as the LAME header uses it (polynomial 0x8005, reflected, no final inversion).
quint16 lameCrc16(const unsigned char *data, std::size_t size, quint16 crc = 0);

// An Info frame (the constant-rate form of the Xing header) with the LAME extension, to go before the sound
// frames of a stream whose first frame header is firstHeader. LAME leaves it out where its frames are too small
// to hold it (below 64 kbit/s at 44.1 kHz stereo); this frame takes the smallest bit rate at which it fits, as
// LAME's own header frame of a variable-rate stream does. Players skip it as a silent frame and read from it the
// exact length and the encoder's delay and padding. Empty when firstHeader is no MPEG Layer III frame header.
QByteArray cbrInfoFrame(const unsigned char firstHeader[4], const InfoFrameFields &fields);
