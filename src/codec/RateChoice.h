#pragma once

#include <QStringList>
#include <QtGlobal>

#include <optional>

// The bit-rate and sample-rate boxes of the encoder/decoder window and what each choice hands the encoder.
namespace ratechoice
{

// Items of the bit-rate box, and the text it shows with nothing selected.
QStringList bitRateItems();
QString bitRateText();
// Items of the sample-rate box, and the text it shows with nothing selected.
QStringList sampleRateItems();
QString sampleRateText();

// The item a box's text stands for: the row of the item with exactly that text, -1 for a text that is none.
int selectedItem(const QStringList &items, const QString &text);

// Bits per second for the selected bit-rate item (0 to 5), or 128000 when nothing is selected and the box still
// shows its first text. Any other text gives nothing: the encoder keeps the bit rate it has.
std::optional<qint32> bitRateFor(int selected, const QString &text);

// Hertz for the selected sample-rate item 1 to 3. "default" (item 0) and no selection give nothing: the encoder
// keeps the sample rate it has, which may have been set by an earlier batch.
std::optional<qint32> sampleRateFor(int selected);

} // namespace ratechoice
