#pragma once

#include "components/AudioOutput.h"

#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

class SoundServer;
struct pa_operation;
struct pa_stream;

// The sound server's default output, as one PulseAudio playback stream (PipeWire's PulseAudio service serves it
// the same way), written to by the engine thread.
//
// The stream holds a generous buffer, so that a busy machine does not make the sound stutter and the writer wakes
// only a few times a second. A volume change therefore does not wait for the buffer to play out: the output keeps
// the song's own samples of what the server still holds, and on a change writes them again, at the new gains,
// over what still waits in the stream's queue; the server plays the new samples from there. Only a short stretch
// lies between the queue and the ear (the device's own latency), so the change is heard within some 35 ms; the
// gains move from the old to the new over 20 ms, so it does not click.
class SinkOutput : public AudioOutput
{
public:
    // A stream of the given format on the server's connection; nullptr when no sound server answers in time.
    static std::unique_ptr<SinkOutput> create(std::shared_ptr<SoundServer> server, const SoundFormat &format);
    ~SinkOutput() override;

    bool start() override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 freeFrames() override;
    qint64 write(const qint16 *samples, qint64 frames) override;
    qint64 playedUSecs() override;
    bool failed() override;
    void setVolume(double left, double right) override;
    void setTitle(const QString &title) override;

private:
    SinkOutput(std::shared_ptr<SoundServer> server, const SoundFormat &format);

    bool ready() const;
    void dropStream();
    void forget();
    // The gains of stream frame `frame`: the old ones before the last change, the new ones after its ramp.
    std::pair<double, double> gainAt(qint64 frame) const;
    // Scales interleaved samples that stand at stream frames [first, first + frames) by their gains.
    void scale(qint16 *samples, qint64 first, qint64 frames) const;
    qint64 takenFrame();
    void tellUnderflows();
    void askTiming();

    std::shared_ptr<SoundServer> server_;
    pa_stream *stream_ = nullptr;
    // The server's timing asked for and not answered yet: one at a time.
    pa_operation *timing_ = nullptr;
    QByteArray title_;
    // The song's samples written in this run that the server may still hold, from stream frame historyStart_ on,
    // and the frames written in all.
    std::vector<qint16> history_;
    qint64 historyStart_ = 0;
    qint64 written_ = 0;
    std::vector<qint16> scratch_;
    // The last volume change: the gains before it, the gains after it, and the stream frames its ramp spans.
    double fromLeft_ = 1.0;
    double fromRight_ = 1.0;
    double toLeft_ = 1.0;
    double toRight_ = 1.0;
    qint64 rampStart_ = 0;
    qint64 rampEnd_ = 0;
    // How often in this run the server found the stream empty, and how many of those the log has been told of.
    int underflows_ = 0;
    int underflowsTold_ = 0;
};
