/*
 * Maps the text of the rate boxes to the values handed to the encoder. The item lists and the
 * arrays run in the same order, so a row found by selectedItem indexes the array directly.
 */
#include "codec/RateChoice.h"

#include <array>

namespace ratechoice
{

namespace
{
constexpr std::array<qint32, 6> BitRates{128000, 112000, 96000, 64000, 56000, 32000};
// Sample rates lie one place after their items, because row 0 is "default": row 2 reads
// SampleRates[1], which is 44100.
constexpr std::array<qint32, 3> SampleRates{32000, 44100, 48000};
} // namespace

QStringList bitRateItems()
{
    return {QStringLiteral("128 kbps"), QStringLiteral("112 kbps"), QStringLiteral("96 kbps"),
            QStringLiteral("64 kbps"),  QStringLiteral("56 kbps"),  QStringLiteral("32 kbps")};
}

QString bitRateText()
{
    return QStringLiteral("128 (kbps)");
}

QStringList sampleRateItems()
{
    return {QStringLiteral("default"), QStringLiteral("32000 kHz"), QStringLiteral("44100 kHz"),
            QStringLiteral("48000 kHz")};
}

QString sampleRateText()
{
    return QStringLiteral("default  (kHz)");
}

int selectedItem(const QStringList &items, const QString &text)
{
    // The match is exact and case-sensitive, so any edited text gives -1.
    return int(items.indexOf(text));
}

std::optional<qint32> bitRateFor(int selected, const QString &text)
{
    if (selected >= 0 && selected < int(BitRates.size())) {
        return BitRates[std::size_t(selected)];
    }
    // Only the untouched placeholder text maps to 128000 when no row is selected.
    if (selected < 0 && text == bitRateText()) {
        return BitRates[0];
    }
    return std::nullopt;
}

std::optional<qint32> sampleRateFor(int selected)
{
    // Rows 1 to 3 only; row 0 and -1 give nothing.
    if (selected >= 1 && selected <= int(SampleRates.size())) {
        return SampleRates[std::size_t(selected - 1)];
    }
    return std::nullopt;
}

} // namespace ratechoice
