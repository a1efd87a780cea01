#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

#include <functional>

class QLabel;
class QWidget;

// The time rows: the Player's total and elapsed time and the compact window's elapsed time. Each row shows the
// minutes and seconds of its time alone, in the room between the two black panels that frame it, so that no AM/PM
// marker and no cut figure shows whatever the widths of the installed face. A song of an hour or more shows its
// hours as well, on every row, so that its total does not read as its minutes alone.

// The minutes and seconds part of a time format: its minutes and seconds fields, two figures each, joined by the
// separator the format puts between them ("mm:ss" of "h:mm:ss AP", "mm.ss" of "HH.mm.ss"). A separator with
// letters or figures in it, or longer than two characters, or a format without both fields, gives "mm:ss".
QString MinutesSecondsFormat(const QString &timeFormat);

// The hours, minutes and seconds part of a time format, for a duration: the hour as a count without a leading
// zero ("H"), the separator the format puts between hours and minutes (":" when it has none that is plain), and
// the minutes and seconds part above ("H:mm:ss" of "h:mm:ss AP", "H.mm.ss" of "HH.mm.ss").
QString HoursMinutesSecondsFormat(const QString &timeFormat);

// Whether the rows of a song whose total time is `total` show hours: from one hour on.
bool RowsShowHours(const QTime &total);

// A time row's text: the minutes and seconds of `time` in the locale's long time format, the one with seconds,
// with its hours before them when `hours` is set.
QString TimeRowText(const QTime &time, bool hours = false, const QLocale &locale = QLocale::system());

// The point size a time row takes: `designed`, or the largest size below it in quarter points down to `smallest`
// at which `widthAt` (the pixel width of the row's widest text at a size) fits in `room` pixels; `smallest` when
// none does.
double FittingPointSize(double designed, double smallest, int room, const std::function<int(double)> &widthAt);

// Lays `label` into the room between the right edge of `leftPanel` and the left edge of `rightPanel`, its
// siblings: the label takes that room exactly, at its own top and height, with its text centred, and its font,
// from its designed size, takes the size at which every text of the row's form (with or without `hours`) fits
// with a clear pixel on each side. The window calls it once its fonts and places are set, again whenever its
// layout changes them, and whenever the song's rows change form. The font the label has at its first fit is its
// designed font; a layout that gives the row another face sets it with SetTimeRowFont.
void FitTimeRow(QLabel *label, const QWidget *leftPanel, const QWidget *rightPanel, bool hours = false);

// Gives a time row its designed font, the one later fits start from.
void SetTimeRowFont(QLabel *label, const QFont &font);
