#include "components/ConversionComponent.h"

ConversionComponent::ConversionComponent(QObject *parent)
    : QObject(parent), runner_(
                           this, [this](qint32 position) { emit Progress(position); },
                           [this](bool succeeded) { emit Finished(succeeded); })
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

void ConversionComponent::startConversion(ConversionRunner::Conversion conversion)
{
    runner_.start(input_, output_, std::move(conversion));
}
