#include "playlist/DirectoryPanelLayout.h"

namespace
{

// Four fifths of a designed place; every designed value of the panel is a multiple of five, so nothing rounds.
QRect fourFifths(const QRect &designed)
{
    return QRect(designed.x() * 4 / 5, designed.y() * 4 / 5, designed.width() * 4 / 5, designed.height() * 4 / 5);
}

} // namespace

DirectoryPanelLayout directoryPanelLayout(bool defaultDensity)
{
    DirectoryPanelLayout designed;
    designed.frame = QRect(120, 120, 4455, 3375);
    designed.drive = QRect(120, 240, 1815, 315);
    designed.folder = QRect(1920, 240, 2415, 990);
    designed.files = QRect(120, 1200, 4215, 2040);
    designed.load = QRect(120, 720, 975, 375);
    designed.cancel = QRect(1200, 720, 615, 375);
    if (defaultDensity)
        return designed;

    DirectoryPanelLayout small;
    small.frame = QRect(0, 0, 3732, 2890);
    small.drive = fourFifths(designed.drive);
    small.folder = fourFifths(designed.folder);
    small.files = fourFifths(designed.files);
    small.load = fourFifths(designed.load);
    small.cancel = fourFifths(designed.cancel);
    small.smallFonts = true;
    return small;
}
