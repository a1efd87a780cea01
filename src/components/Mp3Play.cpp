/*
 * Each started job runs decodeMp3ToWav, which writes the MP3's sound as 16-bit PCM WAV (RF64 past
 * the RIFF size limit).
 */
#include "components/Mp3Play.h"

#include "components/Mp3ToWav.h"

Mp3Play::Mp3Play(QObject *parent) : ConversionComponent(parent) {}

void Mp3Play::Start()
{
    startConversion(decodeMp3ToWav);
}
