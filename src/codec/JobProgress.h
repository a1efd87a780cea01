#pragma once

#include <QString>
#include <QtGlobal>

// What the encoder/decoder window shows of a running job, from the component's Progress and Total.
namespace jobprogress
{

// position × 100 / total, rounded to the nearest whole number with halves going to the even neighbour.
// A total of 0 (no job) gives 0.
qint64 percent(qint64 position, qint64 total);

// The encoding label during a job: the per cent followed by " %".
QString percentText(qint64 position, qint64 total);

// Width in twips of the decoding bar or its frame for a count of Progress units: one twip per ten units.
int barTwips(qint64 units);

// Whether the status still reads "Decoding" with the bar this wide: up to 100 twips short of the frame's width.
// Nearer the end the status keeps what it shows.
bool showsDecoding(int barWidth, int frameWidth);

} // namespace jobprogress
