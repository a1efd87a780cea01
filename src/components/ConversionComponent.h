#pragma once

#include "components/ConversionRunner.h"

#include <QObject>
#include <QString>

// What the encoder and the decoder share: one job at a time, prepared by SetFiles and run on a worker thread.
// Progress and Finished arrive on the user-interface thread, after the call that started the job has returned.
//
// Total and Progress count in parts of a job: Total is the same for every job and valid right after Start;
// Progress runs up to it, at most about a hundred times a job. It reaches Total only for a job that ends
// complete: a job that fails, or ends short, stops where it got to.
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
    // Whether the job is still converting on its worker thread; a job whose work is done stays running until its
    // Finished is delivered.
    bool IsWorking() const;
    // Whether a job may replace a file that is under its output name when it ends (true at the start); held for
    // every later job until set again. When false, such a file is kept and the job fails.
    void SetReplaceExisting(bool replace);
    bool ReplaceExisting() const { return replaceExisting_; }
    // Whether the job that ended last succeeded short: its input held less than it announced (an MP3 cut short
    // of the length its header gives, or damaged), and what could be read of it was written.
    bool IsShort() const { return short_; }

signals:
    void Progress(qint32 position);
    // Once per job. `succeeded` is false when the job could not be done; nothing was written then. A job that
    // wrote what it could of a short input succeeds, and IsShort() tells so.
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
    bool replaceExisting_ = true;
    bool short_ = false;
    ConversionRunner runner_;
};
