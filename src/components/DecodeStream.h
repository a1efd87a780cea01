#pragma once

#include <QIODevice>

#include <atomic>
#include <functional>

class LevelMeter;
class Mp3Decoder;

// Volumes set on the user-interface thread and applied by the engine thread as it decodes.
struct VolumeSetting {
    std::atomic<int> left{100};
    std::atomic<int> right{100};
};

// The source an output pulls from: decodes the song on demand, on the thread that reads, applies the volume and
// records the level of every block. Reports how much of the song remains, as pull-mode sinks ask for it.
class DecodeStream : public QIODevice
{
    Q_OBJECT

public:
    DecodeStream(LevelMeter &meter, const VolumeSetting &volume, QObject *parent = nullptr);

    // The decoder to read from (not owned; nullptr detaches). Samples handed out count again from 0.
    void setDecoder(Mp3Decoder *decoder);
    // Starts a new run at the decoder's current position: the count of samples handed out begins at 0.
    void beginRun();
    qint64 handedFrames() const { return handedFrames_; }
    bool drained() const { return drained_; }
    // Called after every read with samples, and once (asynchronously) when the song has run out.
    void setReadHandler(std::function<void()> handler) { onRead_ = std::move(handler); }
    void setDrainedHandler(std::function<void()> handler) { onDrained_ = std::move(handler); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    LevelMeter &meter_;
    const VolumeSetting &volume_;
    Mp3Decoder *decoder_ = nullptr;
    qint64 handedFrames_ = 0;
    bool drained_ = false;
    double gainLeft_ = 1.0;
    double gainRight_ = 1.0;
    std::function<void()> onRead_;
    std::function<void()> onDrained_;
};
