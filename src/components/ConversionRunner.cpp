#include "components/ConversionRunner.h"

#include "components/ConversionOutput.h"

#include <QFile>
#include <QPointer>

#include <exception>
#include <sys/stat.h>

// Quiet unless enabled (QT_LOGGING_RULES="velloro.conversion.warning=true"): a failed job shows in the window.
Q_LOGGING_CATEGORY(lcConversion, "velloro.conversion", QtCriticalMsg)

qint32 conversionPosition(qint64 done, qint64 total)
{
    if (total <= 0 || done <= 0)
        return 0;
    if (done >= total)
        return conversionTotal;
    return qint32(done * conversionTotal / total);
}

ConversionTask::ConversionTask(QString input, int outputFd, const std::atomic<bool> &cancelled,
                               std::function<void(qint32)> report)
    : input_(std::move(input)), outputFd_(outputFd), cancelled_(cancelled), report_(std::move(report))
{
}

void ConversionTask::progress(qint64 done, qint64 total)
{
    const qint32 position = qMin(conversionPosition(done, total), conversionTotal - 1);
    const qint32 percent = qint32(qint64(position) * 100 / conversionTotal);
    if (percent <= lastPercent_)
        return;
    lastPercent_ = percent;
    report_(position);
}

bool ConversionTask::fail(const QString &reason) const
{
    qCWarning(lcConversion).noquote() << input_ << ":" << reason;
    return false;
}

void ConversionTask::endsShort(const QString &reason)
{
    qCWarning(lcConversion).noquote() << input_ << ":" << reason;
    short_ = true;
}

struct ConversionRunner::Job {
    QString input;
    QString output;
    bool replaceExisting = true;
    ConversionOutput file;
};

namespace
{

// Why a job cannot begin, or an empty text when it can. Checked before anything is opened: a named pipe or a
// device as input would hold the worker in open() or read() where a stop cannot reach it.
QString refusal(const QString &input, const QString &output)
{
    if (input.isEmpty() || output.isEmpty())
        return QStringLiteral("No input or no output named");
    struct stat in = {};
    if (::stat(QFile::encodeName(input).constData(), &in) != 0)
        return QStringLiteral("Cannot open the input");
    if (!S_ISREG(in.st_mode))
        return QStringLiteral("The input is not a regular file");
    struct stat out = {};
    if (::stat(QFile::encodeName(output).constData(), &out) == 0) {
        if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
            return QStringLiteral("The output would replace the input");
        if (S_ISDIR(out.st_mode))
            return QStringLiteral("The output names a folder");
    }
    return {};
}

} // namespace

ConversionRunner::ConversionRunner(QObject *owner, std::function<void(qint32)> progress,
                                   std::function<void(ConversionEnd)> finished)
    : owner_(owner), progress_(std::move(progress)), finished_(std::move(finished)), work_(owner)
{
}

ConversionRunner::~ConversionRunner()
{
    stop();
}

void ConversionRunner::start(const QString &input, const QString &output, Conversion conversion, bool replaceExisting)
{
    stop();
    running_ = true;
    job_ = std::make_shared<Job>();
    job_->input = input;
    job_->output = output;
    job_->replaceExisting = replaceExisting;

    work_.start([this, job = job_, conversion = std::move(conversion)](BackgroundWork::Task &work) {
        const auto report = [this, &work](qint32 position) {
            work.post([this, position] { deliverProgress(position); });
        };
        bool converted = false;
        bool shortOfInput = false;
        ConversionTask task(job->input, -1, work.cancelFlag(), report);
        if (const QString reason = refusal(job->input, job->output); !reason.isEmpty()) {
            task.fail(reason);
        } else if (QString error; !job->file.create(job->output, error)) {
            task.fail(error);
        } else {
            ConversionTask writing(job->input, job->file.fd(), work.cancelFlag(), report);
            try {
                converted = conversion(writing) && !work.cancelled();
            } catch (const std::exception &e) {
                writing.fail(QString::fromLocal8Bit(e.what()));
            }
            if (converted)
                shortOfInput = writing.isShort();
            else
                job->file.discard();
        }
        work.post([this, converted, shortOfInput] { deliverEnd(converted, shortOfInput); });
    });
}

void ConversionRunner::stop()
{
    if (!running_)
        return;
    work_.drop();
    work_.wait();
    // The worker may have finished well, with its file waiting for the rename that now never comes.
    job_->file.discard();
    job_.reset();
    running_ = false;
}

void ConversionRunner::deliverProgress(qint32 position)
{
    // A copy: a receiver of the event may end the component, and with it this runner.
    const auto progress = progress_;
    progress(position);
}

void ConversionRunner::deliverEnd(bool converted, bool shortOfInput)
{
    // The job posted this as its last act: the wait is for its return.
    work_.wait();
    ConversionEnd end = ConversionEnd::Failed;
    if (converted) {
        QString error;
        if (job_->file.commit(error, job_->replaceExisting))
            end = shortOfInput ? ConversionEnd::Short : ConversionEnd::Complete;
        else
            qCWarning(lcConversion).noquote() << job_->input << ":" << error;
    }
    job_.reset();
    running_ = false;
    // Copies: a receiver of the events may end the component, and with it this runner.
    const auto progress = progress_;
    const auto finished = finished_;
    if (end == ConversionEnd::Complete) {
        const QPointer<QObject> owner(owner_);
        progress(conversionTotal);
        if (!owner)
            return;
    }
    finished(end);
}
