#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The encoder: one WAV file at a time to an MP3 file, on a worker thread. The settings stay for every later job
// until set again. Progress and Finished arrive on the user-interface thread, after Start has returned.
//
// Total and Progress count in parts of a job: Total is the same for every job and Progress runs up to it,
// at most about a hundred times a job.
class Mp3Enc : public QObject
{
    Q_OBJECT

public:
    explicit Mp3Enc(QObject *parent = nullptr);
    // Stops a running job; its output is not left behind.
    ~Mp3Enc() override;

    // Constant bit rate in bits per second (128000 for 128 kbit/s; 128000 at the start). No bit rate (0) or a
    // negative figure leaves the one set before. A figure between the MPEG steps gets the nearest step.
    void SetOutputBitrate(qint32 bitsPerSecond);
    qint32 OutputBitrate() const;
    // Sample rate of the MP3 in Hz, resampled to; 0 (the start value) keeps the WAV file's rate. A negative
    // figure leaves the rate set before.
    void SetSampleRate(qint32 hertz);
    qint32 SampleRate() const;

    // Prepares one job; 0 when it was taken, -1 when a path is empty (Start then ends the job with
    // Finished(false)). A job that runs meanwhile goes on.
    qint16 SetFiles(const QString &input, const QString &output);
    // Starts the prepared job and returns at once; a job still running is stopped first, without a Finished.
    // Every started job ends in one Finished, also one that cannot begin (nothing prepared, an input that is
    // missing or not a regular file, an output that names the input itself).
    void Start();
    qint32 Total() const;
    // Stops a running job; no Finished follows, and nothing is left under the output name.
    void Stop();
    bool IsRunning() const;

signals:
    void Progress(qint32 position);
    // Once per job. `succeeded` is false when the job could not be done; nothing was written then.
    void Finished(bool succeeded);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
