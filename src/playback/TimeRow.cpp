#include "playback/TimeRow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace
{

// The smallest size a time row shrinks to in a face too wide for its room.
constexpr double SmallestPoints = 5.0;
constexpr double PointStep = 0.25;

// The first run of `field` outside quoted text at or after `from`, as [start, end); start -1 when there is none.
std::pair<qsizetype, qsizetype> fieldRun(const QString &format, QChar field, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'') {
            quoted = !quoted;
        } else if (!quoted && i >= from && format[i] == field) {
            qsizetype end = i;
            while (end < format.size() && format[end] == field)
                ++end;
            return {i, end};
        }
    }
    return {-1, -1};
}

bool plainSeparator(const QString &separator)
{
    if (separator.isEmpty() || separator.size() > 2)
        return false;
    for (const QChar c : separator) {
        if (c.isLetterOrNumber() || c == u'\'')
            return false;
    }
    return true;
}

// Texts that together hold every figure in every place a minutes-and-seconds text has, so that the widest of them
// is as wide as any time the row will show in a face with figures of one width, and near it in any other.
QStringList widestCandidates(const QLocale &locale)
{
    QStringList texts;
    for (int figure = 0; figure <= 9; ++figure) {
        const int value = qMin(figure, 5) * 10 + figure;
        texts << TimeRowText(QTime(0, value, value), locale);
    }
    return texts;
}

} // namespace

QString MinutesSecondsFormat(const QString &timeFormat)
{
    const QString fallback = QStringLiteral("mm:ss");
    const auto [minutesStart, minutesEnd] = fieldRun(timeFormat, u'm', 0);
    if (minutesStart < 0)
        return fallback;
    const auto [secondsStart, secondsEnd] = fieldRun(timeFormat, u's', minutesEnd);
    if (secondsStart < 0)
        return fallback;
    const QString separator = timeFormat.mid(minutesEnd, secondsStart - minutesEnd);
    return plainSeparator(separator) ? QStringLiteral("mm") + separator + QStringLiteral("ss") : fallback;
}

QString TimeRowText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, MinutesSecondsFormat(locale.timeFormat(QLocale::LongFormat)));
}

double FittingPointSize(double designed, double smallest, int room, const std::function<int(double)> &widthAt)
{
    double size = designed;
    while (size > smallest && widthAt(size) > room)
        size = qMax(smallest, size - PointStep);
    return size;
}

void FitTimeRow(QLabel *label, const QWidget *leftPanel, const QWidget *rightPanel)
{
    const int left = leftPanel->geometry().right() + 1;
    const int room = qMax(0, rightPanel->x() - left);
    const QStringList candidates = widestCandidates(QLocale::system());
    QFont font = label->font();
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    const auto widthAt = [&font, &candidates](double points) {
        QFont sized = font;
        sized.setPointSizeF(points);
        const QFontMetrics metrics(sized);
        int widest = 0;
        // The ink of a bold figure may reach past its advance.
        for (const QString &text : candidates)
            widest = std::max({widest, metrics.horizontalAdvance(text), metrics.boundingRect(text).width()});
        return widest;
    };
    // A pixel of the room stays clear on each side, so that no figure touches a panel.
    font.setPointSizeF(FittingPointSize(font.pointSizeF(), SmallestPoints, room - 2, widthAt));
    label->setFont(font);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(left, label->y(), room, label->sizeHint().height());
}
