/*
 * Turns colour captions into blue-green-red numbers and colours, and decides which captions a
 * stored text selects when the preferences are applied.
 */
#include "preferences/ColourTable.h"

#include "settings/StoredValues.h"

#include <utility>

namespace colours
{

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
    // The colours as the settings name them, with their values as blue-green-red numbers.
    static const std::pair<QLatin1String, quint32> table[] = {
        {QLatin1String("White"), 0x00FFFFFF}, {QLatin1String("Red"), 0x000000FF},
        {QLatin1String("Blue"), 0x00FF0000},  {QLatin1String("Purple"), 0x00FF8080},
        {QLatin1String("Green"), 0x0000C000}, {QLatin1String("Yellow"), 0x0000FFFF},
    };
    // A linear search over the six rows; the first equal name wins.
    for (const auto &[name, bgr] : table) {
        if (text == name) {
            return bgr;
        }
    }
    return std::nullopt;
}

QColor fromBgr(quint32 bgr)
{
    // The low byte is red: Purple, 0x00FF8080, gives red 0x80, green 0x80, blue 0xFF.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor colourOf(const QString &text)
{
    const std::optional<quint32> bgr = value(text);
    // An unknown caption yields a default-constructed QColor, which is invalid.
    return bgr ? fromBgr(*bgr) : QColor();
}

QStringList levelSelections(const QString &stored)
{
    // Each caption is tested in turn, and "Error" passes two of the tests.
    QStringList selected;
    for (const QString &caption : levelTexts()) {
        // Nothing stored matches both White and Green; White comes first in levelTexts, so Green
        // is selected last.
        const bool isDefault = caption == QLatin1String("White") || caption == QLatin1String("Green");
        if (stored == caption || (isDefault && stored == stored::NotStored)) {
            selected << caption;
        }
    }
    return selected;
}

QStringList textSelections(const QString &stored)
{
    if (stored == stored::NotStored) {
        return {QStringLiteral("Red")};
    }
    // The match is exact, so a stored text in other letter case selects nothing.
    return textTexts().contains(stored) ? QStringList{stored} : QStringList{};
}

} // namespace colours
