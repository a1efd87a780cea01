#pragma once

#include "components/SoundFormat.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Where the decoded samples go. The engine thread writes to it as room appears; the output plays them at the
// sound's own pace. Used only on the thread that made it.
class AudioOutput
{
public:
    explicit AudioOutput(const SoundFormat &format) : format_(format) {}
    virtual ~AudioOutput() = default;

    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    const SoundFormat &format() const { return format_; }

    // Begins a run: playedUSecs counts from 0 again. False when nothing can play.
    virtual bool start() = 0;
    // Ends the run and drops what the output still holds.
    virtual void stop() = 0;
    // Holds the sound where it is; resume goes on from there with nothing lost.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Sample frames the output takes now.
    virtual qint64 freeFrames() = 0;
    // Hands over interleaved frames (at most freeFrames); returns how many were taken.
    virtual qint64 write(const qint16 *samples, qint64 frames) = 0;
    // Microseconds of the run's samples that have been played out, that is heard.
    virtual qint64 playedUSecs() = 0;
    // True once the output stopped working in the middle of a run (the sound server went away, for example).
    virtual bool failed() = 0;
    // Gains (0 to 1) of the left and right channel, for what is heard from now on: applied after whatever the
    // output buffers, reached within a few milliseconds and without a click. A mono output takes their mean.
    // Holds for every later run too.
    virtual void setVolume(double left, double right) = 0;
    // The name a mixer shows for what plays: the song's title. Holds for every later run too.
    virtual void setTitle(const QString &) {}

private:
    SoundFormat format_;
};

// Makes the output that plays a song of the given format, or nullptr when there is nothing to play on (no sound
// server answers); the engine then holds the song and asks again later. Called on the engine thread.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(const SoundFormat &format)>;
