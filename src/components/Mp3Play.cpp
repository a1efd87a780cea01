#include "components/Mp3Play.h"

#include "components/ConversionRunner.h"
#include "components/Mp3ToWav.h"

struct Mp3Play::Private {
    QString input;
    QString output;
    ConversionRunner runner;

    explicit Private(Mp3Play *owner)
        : runner(
              owner, [owner](qint32 position) { emit owner->Progress(position); },
              [owner](bool succeeded) { emit owner->Finished(succeeded); })
    {
    }
};

Mp3Play::Mp3Play(QObject *parent) : QObject(parent), d_(std::make_unique<Private>(this)) {}

Mp3Play::~Mp3Play() = default;

qint16 Mp3Play::SetFiles(const QString &input, const QString &output)
{
    d_->input = input;
    d_->output = output;
    return input.isEmpty() || output.isEmpty() ? -1 : 0;
}

void Mp3Play::Start()
{
    d_->runner.start(d_->input, d_->output, decodeMp3ToWav);
}

qint32 Mp3Play::Total() const
{
    return conversionTotal;
}

void Mp3Play::Stop()
{
    d_->runner.stop();
}

bool Mp3Play::IsRunning() const
{
    return d_->runner.isRunning();
}
