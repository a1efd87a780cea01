#include "playback/TimeRow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace
{

// The smallest size a time row shrinks to in a face too wide for its room.
constexpr double SmallestPoints = 5.0;
constexpr double PointStep = 0.25;

// The dynamic property that holds a time row's designed font.
constexpr char DesignedFontProperty[] = "timeRowDesignedFont";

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

// The end of the last run of hour fields ("h" or "H") outside quoted text before `before`; -1 when there is none.
qsizetype hourRunEnd(const QString &format, qsizetype before)
{
    bool quoted = false;
    qsizetype end = -1;
    for (qsizetype i = 0; i < before && i < format.size(); ++i) {
        if (format[i] == u'\'') {
            quoted = !quoted;
        } else if (!quoted && (format[i] == u'h' || format[i] == u'H')) {
            end = i + 1;
        }
    }
    return end;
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
QStringList widestCandidates(bool hours, const QLocale &locale)
{
    QStringList texts;
    for (int figure = 0; figure <= 9; ++figure) {
        const int value = qMin(figure, 5) * 10 + figure;
        texts << TimeRowText(QTime(hours ? figure : 0, value, value), hours, locale);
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

QString HoursMinutesSecondsFormat(const QString &timeFormat)
{
    const QString minutesSeconds = MinutesSecondsFormat(timeFormat);
    QString separator = QStringLiteral(":");
    const auto [minutesStart, minutesEnd] = fieldRun(timeFormat, u'm', 0);
    const qsizetype hourEnd = minutesStart < 0 ? -1 : hourRunEnd(timeFormat, minutesStart);
    if (hourEnd >= 0) {
        const QString between = timeFormat.mid(hourEnd, minutesStart - hourEnd);
        if (plainSeparator(between))
            separator = between;
    }
    return QStringLiteral("H") + separator + minutesSeconds;
}

bool RowsShowHours(const QTime &total)
{
    return total.isValid() && total.hour() >= 1;
}

QString TimeRowText(const QTime &time, bool hours, const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    return locale.toString(time, hours ? HoursMinutesSecondsFormat(format) : MinutesSecondsFormat(format));
}

double FittingPointSize(double designed, double smallest, int room, const std::function<int(double)> &widthAt)
{
    double size = designed;
    while (size > smallest && widthAt(size) > room)
        size = qMax(smallest, size - PointStep);
    return size;
}

void SetTimeRowFont(QLabel *label, const QFont &font)
{
    label->setFont(font);
    label->setProperty(DesignedFontProperty, font);
}

void FitTimeRow(QLabel *label, const QWidget *leftPanel, const QWidget *rightPanel, bool hours)
{
    const int left = leftPanel->geometry().right() + 1;
    const int room = qMax(0, rightPanel->x() - left);
    const QStringList candidates = widestCandidates(hours, QLocale::system());
    // Each fit starts from the designed size, so that a row shrunk for hours grows back for a shorter song.
    if (!label->property(DesignedFontProperty).isValid())
        label->setProperty(DesignedFontProperty, label->font());
    QFont font = label->property(DesignedFontProperty).value<QFont>();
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
