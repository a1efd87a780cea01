#pragma once

#include <QAudioFormat>
#include <QObject>

class QIODevice;

// Where the decoded samples go. It pulls them from a source device at the pace of the sound it plays.
// Lives on the engine thread and is used only there.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    explicit AudioOutput(const QAudioFormat &format, QObject *parent = nullptr) : QObject(parent), format_(format) {}

    const QAudioFormat &format() const { return format_; }

    // Begins pulling from source (a new run: playedUSecs counts from 0 again). False when nothing can play.
    virtual bool start(QIODevice *source) = 0;
    // Ends the run and drops what the output still holds.
    virtual void stop() = 0;
    // Holds the sound where it is; resume goes on from there with nothing lost.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Microseconds of the run's samples that have been played out, that is heard.
    virtual qint64 playedUSecs() = 0;

signals:
    // The output stopped working in the middle of a run (the sound server went away, for example).
    void failed();

private:
    QAudioFormat format_;
};
