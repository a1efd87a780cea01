#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The decoder: one MP3 file at a time to a 16-bit PCM WAV file, on a worker thread. Progress and Finished
// arrive on the user-interface thread, after Start has returned.
//
// Total and Progress count in parts of a job: Total is the same for every job and valid right after Start;
// Progress runs up to it, at most about a hundred times a job.
class Mp3Play : public QObject
{
    Q_OBJECT

public:
    explicit Mp3Play(QObject *parent = nullptr);
    // Stops a running job; its output is not left behind.
    ~Mp3Play() override;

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
