/*
 * Turns a job's position and total into a whole percent and its text, and gives bar widths in
 * twips.
 */
#include "codec/JobProgress.h"

namespace jobprogress
{

qint64 percent(qint64 position, qint64 total)
{
    if (total == 0) {
        return 0;
    }
    // A negative total flips both signs, so the division below is by a positive number.
    if (total < 0) {
        position = -position;
        total = -total;
    }
    const qint64 scaled = position * 100;
    qint64 quotient = scaled / total;
    qint64 remainder = scaled % total;
    // Integer division truncates towards zero; step down so that the remainder is never negative.
    if (remainder < 0) {
        --quotient;
        remainder += total;
    }
    // Rounds halves to even: 1 of 8 is 12.5 % and gives 12, while 3 of 8 is 37.5 % and gives 38. A
    // zero total gives 0.
    const qint64 twice = remainder * 2;
    if (twice > total || (twice == total && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

QString percentText(qint64 position, qint64 total)
{
    return QString::number(percent(position, total)) + QStringLiteral(" %");
}

int barTwips(qint64 units)
{
    // Ten units a twip, truncated towards zero: 57 units give 5.
    return int(units / 10);
}

bool showsDecoding(int barWidth, int frameWidth)
{
    return barWidth <= frameWidth - 100;
}

} // namespace jobprogress
