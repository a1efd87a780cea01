#include "preferences/ColourTable.h"

namespace colours
{

namespace
{

const QString Error = QStringLiteral("Error");

} // namespace

QStringList levelTexts()
{
    return {QStringLiteral("White"),  QStringLiteral("Red"),   QStringLiteral("Blue"),
            QStringLiteral("Purple"), QStringLiteral("Green"), QStringLiteral("Yellow")};
}

QStringList textTexts()
{
    return {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Purple"), QStringLiteral("Green"),
            QStringLiteral("Yellow")};
}

std::optional<quint32> value(const QString &text)
{
    if (text == QLatin1String("White")) {
        return 0x00FFFFFF;
    }
    if (text == QLatin1String("Red")) {
        return 0x000000FF;
    }
    if (text == QLatin1String("Blue")) {
        return 0x00FF0000;
    }
    if (text == QLatin1String("Purple")) {
        return 0x00FF8080;
    }
    if (text == QLatin1String("Green")) {
        return 0x0000C000;
    }
    if (text == QLatin1String("Yellow")) {
        return 0x0000FFFF;
    }
    return std::nullopt;
}

QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor colourOf(const QString &text)
{
    const std::optional<quint32> bgr = value(text);
    return bgr ? fromBgr(*bgr) : QColor();
}

QStringList levelSelections(const QString &stored)
{
    // Each caption is tested in turn, and "Error" passes two of the tests.
    QStringList selected;
    for (const QString &caption : levelTexts()) {
        const bool isDefault = caption == QLatin1String("White") || caption == QLatin1String("Green");
        if (stored == caption || (isDefault && stored == Error)) {
            selected << caption;
        }
    }
    return selected;
}

QStringList textSelections(const QString &stored)
{
    if (stored == Error) {
        return {QStringLiteral("Red")};
    }
    return textTexts().contains(stored) ? QStringList{stored} : QStringList{};
}

} // namespace colours
