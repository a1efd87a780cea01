#pragma once

#include "core/BackgroundWork.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcConversion)

// The size of every conversion job in the units of its progress positions. One figure for all jobs, so a progress
// bar that is sized from it keeps its designed width (1695 twips at a tenth of a twip per unit).
inline constexpr qint32 conversionTotal = 16950;

// The progress position of a job that has done `done` of `total` units of its input: 0 to conversionTotal.
qint32 conversionPosition(qint64 done, qint64 total);

// How a job ended: with all that its input holds written, with what could be read of an input that holds less
// than it announces (a cut or damaged file), or with nothing written.
enum class ConversionEnd { Complete, Short, Failed };

// What a conversion sees of its job while it runs on the worker thread.
class ConversionTask
{
public:
    ConversionTask(QString input, int outputFd, const std::atomic<bool> &cancelled, std::function<void(qint32)> report);

    const QString &input() const { return input_; }
    // The temporary output file, open for writing at its start.
    int outputFd() const { return outputFd_; }
    // True once the job was stopped: the conversion returns as soon as it can; what it wrote is thrown away.
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Tells how far the conversion got. Positions go out only when they reach a new hundredth of the job, so a
    // job reports at most about a hundred times however often this is called. They stay short of the end: the
    // runner reports the end itself once the output is in place, so a job that fails at its very end never showed
    // it.
    void progress(qint64 done, qint64 total);
    // Logs why the job failed and returns false, for `return task.fail(...)`.
    bool fail(const QString &reason) const;
    // Logs why the conversion wrote less than its input announced; the job then ends short rather than complete.
    void endsShort(const QString &reason);
    bool isShort() const { return short_; }

private:
    QString input_;
    int outputFd_;
    const std::atomic<bool> &cancelled_;
    std::function<void(qint32)> report_;
    qint32 lastPercent_ = -1;
    bool short_ = false;
};

// Runs one conversion at a time on a worker thread for a component, and raises its progress and its end on the
// owner's (the user-interface) thread, always after the call that started the job has returned.
//
// The conversion writes into a temporary file beside the output; the runner renames it over the output on the
// owner's thread when the conversion succeeded, and removes it otherwise. A stopped job raises nothing more and
// leaves no file behind, also when it had finished but its end was not yet delivered.
//
// Progress reaches conversionTotal only for a job that ends complete, just before its end is raised.
class ConversionRunner
{
public:
    // The conversion proper: reads task.input() and writes the output through task.outputFd(). True on success
    // (short or not: see ConversionTask::endsShort).
    using Conversion = std::function<bool(ConversionTask &task)>;

    // progress and finished are called on owner's thread, and never after stop() or the runner's end.
    ConversionRunner(QObject *owner, std::function<void(qint32)> progress, std::function<void(ConversionEnd)> finished);
    // Stops a running job.
    ~ConversionRunner();

    ConversionRunner(const ConversionRunner &) = delete;
    ConversionRunner &operator=(const ConversionRunner &) = delete;

    // Starts converting input to output; a job still running is stopped first. A job that cannot even begin
    // (no input or output named, the input not a regular file, the output naming the input itself) ends with
    // ConversionEnd::Failed like any failed job, after this call returned. Unless replaceExisting, a file that
    // is under the output name when the job ends is kept and the job fails: the caller found none there, or was
    // told not to replace it.
    void start(const QString &input, const QString &output, Conversion conversion, bool replaceExisting);
    // Stops the running job promptly (the conversion checks for it between small blocks) and waits for the
    // worker; nothing of the job is left on disk and nothing more is raised for it. Harmless when none runs.
    void stop();
    bool isRunning() const { return running_; }
    // Whether the conversion is still at work on the worker thread. isRunning() stays true after it returned, until
    // its end has been delivered on the owner's thread.
    bool isWorking() const { return work_.busy(); }

private:
    struct Job;

    void deliverProgress(qint32 position);
    void deliverEnd(bool converted, bool shortOfInput);

    QObject *owner_;
    std::function<void(qint32)> progress_;
    std::function<void(ConversionEnd)> finished_;
    std::shared_ptr<Job> job_;
    bool running_ = false;
    // Last: it ends, and its job with it, before anything the job uses goes. A stopped job's events are dropped
    // by it, also those already on their way.
    BackgroundWork work_;
};
