#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The colours the user can give the level display, the playlists and the Player's texts. A colour option's
// caption is also the text stored for it; its colour is a blue-green-red number, &H00BBGGRR&.
namespace colours
{

// The level display's six captions, in the order its options stand and stored texts are tested.
QStringList levelTexts();
// The five captions of the text colours (playlist, shuffled playlist, the Player's font), in the same order.
QStringList textTexts();

// The &H00BBGGRR& value of a caption; nothing for any other text (letter case counts).
std::optional<quint32> value(const QString &text);
// A &H00BBGGRR& value as a colour.
QColor fromBgr(quint32 bgr);
// The colour of a caption; an invalid colour for any other text.
QColor colourOf(const QString &text);

// The captions a stored text selects, in the order they are selected. "Error" (nothing stored) selects the
// default: for the level display White and then Green, so that it ends green; for the text colours Red.
// A text that is none of the captions selects nothing.
QStringList levelSelections(const QString &stored);
QStringList textSelections(const QString &stored);

} // namespace colours
