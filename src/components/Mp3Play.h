#pragma once

#include "components/ConversionComponent.h"

// The decoder: one MP3 file at a time to a 16-bit PCM WAV file, on a worker thread.
class Mp3Play : public ConversionComponent
{
    Q_OBJECT

public:
    explicit Mp3Play(QObject *parent = nullptr);

    // Starts the prepared job and returns at once (see ConversionComponent).
    void Start();
};
