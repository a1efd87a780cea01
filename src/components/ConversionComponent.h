#pragma once

#include "components/ConversionRunner.h"

#include <QObject>
#include <QString>

// What the encoder and the decoder share: one job at a time, prepared by SetFiles and run on a worker thread.
// Progress and Finished arrive on the user-interface thread, after the call that started the job has returned.
//
// Total and Progress count in parts of a job: Total is the same for every job and valid right after Start;
// Progress runs up to it, at most about a hundred times a job.
class ConversionComponent : public QObject
{
    Q_OBJECT

public:
    // Stops a running job; its output is not left behind.
    ~ConversionComponent() override;

    // Prepares one job; 0 when it was taken, -1 when a path is empty (Start then ends the job with
    // Finished(false)). A job that runs meanwhile goes on.
    qint16 SetFiles(const QString &input, const QString &output);
    qint32 Total() const;
    // Stops a running job; no Finished follows, and nothing is left under the output name.
    void Stop();
    bool IsRunning() const;

signals:
    void Progress(qint32 position);
    // Once per job. `succeeded` is false when the job could not be done; nothing was written then.
    void Finished(bool succeeded);

protected:
    explicit ConversionComponent(QObject *parent);
    // Starts the prepared job with this conversion and returns at once; a job still running is stopped first,
    // without a Finished. Every started job ends in one Finished, also one that cannot begin (nothing prepared,
    // an input that is missing or not a regular file, an output that names the input itself).
    void startConversion(ConversionRunner::Conversion conversion);

private:
    QString input_;
    QString output_;
    ConversionRunner runner_;
};
