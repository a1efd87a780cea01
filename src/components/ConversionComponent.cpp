/*
 * Forwards the component's calls to its runner: SetFiles keeps the paths, and startConversion
 * hands them, with the replace setting, to the runner. The runner's end callback records whether
 * the job ended short, then emits Finished, which is true for Complete and Short alike.
 */
#include "components/ConversionComponent.h"

ConversionComponent::ConversionComponent(QObject *parent)
    : QObject(parent), runner_(
                           this, [this](qint32 position) { emit Progress(position); },
                           [this](ConversionEnd end) {
                               // Set before Finished is emitted, so a receiver that calls
                               // IsShort() sees this job's end.
                               short_ = end == ConversionEnd::Short;
                               emit Finished(end != ConversionEnd::Failed);
                           })
{
}

ConversionComponent::~ConversionComponent() = default;

qint16 ConversionComponent::SetFiles(const QString &input, const QString &output)
{
    input_ = input;
    output_ = output;
    return input.isEmpty() || output.isEmpty() ? -1 : 0;
}

qint32 ConversionComponent::Total() const
{
    return conversionTotal;
}

void ConversionComponent::Stop()
{
    runner_.stop();
}

bool ConversionComponent::IsRunning() const
{
    return runner_.isRunning();
}

bool ConversionComponent::IsWorking() const
{
    return runner_.isWorking();
}

void ConversionComponent::SetReplaceExisting(bool replace)
{
    replaceExisting_ = replace;
}

void ConversionComponent::startConversion(ConversionRunner::Conversion conversion)
{
    short_ = false;
    runner_.start(input_, output_, std::move(conversion), replaceExisting_);
}
