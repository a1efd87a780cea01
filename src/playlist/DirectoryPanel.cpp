/*
 * Builds the directory panel's widgets, places them in twips for the screen's density, paints its
 * chassis and caption, and keeps the three lists in step with place_, the DirectoryPlace that
 * holds the drive, folder and file path. User actions flow into place_ first: a drive choice goes
 * through chooseDrive with the not-ready callback, a folder change through setDir. The lists are
 * then redrawn from place_ by listDrives and showPlace. A click on a file adds that file to the
 * playlist.
 */
#include "playlist/DirectoryPanel.h"

#include "app/Program.h"
#include "base/Density.h"
#include "base/SkinStyle.h"
#include "base/Twips.h"
#include "components/DriveSearch.h"
#include "playlist/DirectoryPanelLayout.h"
#include "playlist/FileListBox.h"
#include "playlist/FolderListBox.h"
#include "playlist/FolderListing.h"

#include <QComboBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace
{

// Serves as both the accessible name and the caption painted in the top strip; Command1's text is
// a separate literal.
const QString Caption = QStringLiteral("Load Directory");

// The keys' captions in the skin's sans face. Off 96 dpi they keep their designed size in pixels (9 at 96 dpi),
// so that "Load Directory" stays whole on a key drawn at four fifths of its twips.
QFont keyFont(bool smallFonts)
{
    // 6.75 points at 96 dpi; at another density the points that give the same pixels.
    return twips::designFont(QStringLiteral("MS Sans Serif"), smallFonts ? 6.75 * twips::perPixel() / 15 : 6.75);
}

// Shared by the drive, folder and file lists; the caption in paintEvent repeats the same choice in
// bold.
QFont listFont(bool smallFonts)
{
    return smallFonts ? twips::designFont(QStringLiteral("Small Fonts"), 6)
                      : twips::designFont(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace

DirectoryPanel::DirectoryPanel(Program &program, DirectoryPlace place, QWidget *parent)
    : QWidget(parent), program_(program), place_(std::move(place))
{
    setObjectName(QStringLiteral("Frame1"));
    setAccessibleName(Caption);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    Command1 = new QPushButton(QStringLiteral("Load Directory"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // The lists in the glass of the skin's display panels, not the toolkit's white.
    for (QWidget *list : {static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1), static_cast<QWidget *>(File1)})
        skinstyle::styleList(list);
    Dir1->setFrameShape(QFrame::NoFrame);
    File1->setFrameShape(QFrame::NoFrame);
    for (QPushButton *key : {Command1, Command2}) {
        key->setStyleSheet(skinstyle::keyStyleSheet());
        key->setAutoDefault(false);
        key->setCursor(Qt::PointingHandCursor);
    }

    // A negative index (an empty list) or the drive already chosen changes nothing. Otherwise
    // chooseDrive may call the not-ready message, which puts the list back on place_'s drive
    // before the message shows.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == place_.driveIndex())
            return;
        place_.chooseDrive(index, notReadyMessage());
        showPlace();
    });
    connect(Dir1, &FolderListBox::pathChanged, this, &DirectoryPanel::folderChange);
    connect(File1, &FileListBox::Click, this, &DirectoryPanel::fileClick);
    connect(Command1, &QPushButton::clicked, this, &DirectoryPanel::loadDirectory);
    // Cancel only hides the panel; place_ and the lists keep what they show.
    connect(Command2, &QPushButton::clicked, this, &QWidget::hide);

    // The entries must exist before showPlace sets the drive list's index to place_'s drive.
    listDrives();
    showPlace();

    // Placed and given fonts before hiding, so the panel is laid out before openPanel first shows
    // it.
    applyLayout(IsDefaultDensity());
    hide();
}

void DirectoryPanel::applyLayout(bool defaultDensity)
{
    const DirectoryPanelLayout layout = directoryPanelLayout(defaultDensity);
    const auto place = [](QWidget *widget, const QRect &twipRect) {
        twips::place(widget, twipRect.x(), twipRect.y(), twipRect.width(), twipRect.height());
    };
    place(this, layout.frame);
    place(Drive1, layout.drive);
    place(Dir1, layout.folder);
    place(File1, layout.files);
    place(Command1, layout.load);
    place(Command2, layout.cancel);
    // Kept because paintEvent chooses the caption font from it on each paint.
    smallFonts_ = layout.smallFonts;
    for (QWidget *list : {static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1), static_cast<QWidget *>(File1)})
        list->setFont(listFont(smallFonts_));
    Dir1->setIconSize(smallFonts_ ? QSize(9, 9) : QSize(12, 12));
    Command1->setFont(keyFont(smallFonts_));
    Command2->setFont(keyFont(smallFonts_));
    // The caption font may have changed with the layout, so the painted caption is redrawn.
    update();
}

void DirectoryPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF face = rect();
    // Brushed chassis as on the Player, then its dark edge with a catch-light along the top and left.
    QLinearGradient chassis(0, 0, 0, face.height());
    chassis.setColorAt(0, QColor(0x46, 0x4b, 0x54));
    chassis.setColorAt(0.12, QColor(0x3c, 0x41, 0x49));
    chassis.setColorAt(0.65, QColor(0x33, 0x37, 0x3e));
    chassis.setColorAt(1, QColor(0x26, 0x29, 0x2f));
    painter.fillRect(face, chassis);
    QLinearGradient sheen(0, 0, face.width(), 0);
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.3, QColor(255, 255, 255, 14));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.8, QColor(255, 255, 255, 9));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(face, sheen);
    painter.setPen(QColor(0x08, 0x09, 0x0b));
    // Shrunk by one pixel so that the one-pixel pen's right and bottom edges fall inside the
    // widget.
    painter.drawRect(face.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(255, 255, 255, 41));
    painter.drawLine(QPointF(1, 1), QPointF(face.width() - 2, 1));
    painter.drawLine(QPointF(1, 1), QPointF(1, face.height() - 2));

    // The lists sit in recessed windows: dark at the top, lit at the bottom.
    for (const QWidget *well :
         {static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1), static_cast<QWidget *>(File1)}) {
        // One and a half pixels beyond the list's top and left and half a pixel beyond its bottom
        // and right, so the one-pixel pen traces the ring of pixels just outside each list.
        const QRectF edge = QRectF(well->geometry()).adjusted(-1.5, -1.5, 0.5, 0.5);
        QLinearGradient recess(0, edge.top(), 0, edge.bottom());
        recess.setColorAt(0, QColor(0x05, 0x06, 0x07));
        recess.setColorAt(0.5, QColor(0x1a, 0x1d, 0x22));
        recess.setColorAt(1, QColor(0x6c, 0x73, 0x7e));
        painter.setPen(QPen(QBrush(recess), 1));
        painter.drawRect(edge);
    }

    // The caption in the strip above the elements, in the grey of the Player's captions.
    QFont captionFont = smallFonts_ ? twips::designFont(QStringLiteral("Small Fonts"), 6)
                                    : twips::designFont(QStringLiteral("MS Sans Serif"), 8.25);
    captionFont.setBold(true);
    painter.setFont(captionFont);
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    // The caption fills the band from the top down to two pixels above the drive list, and starts
    // at the drive list's left edge.
    const int strip = Drive1->y() - 2;
    painter.drawText(QRect(Drive1->x(), 1, width() - Drive1->x(), strip), Qt::AlignLeft | Qt::AlignVCenter, Caption);
}

QString DirectoryPanel::drive() const
{
    return place_.drive();
}

QString DirectoryPanel::dirPath() const
{
    return place_.dir();
}

QString DirectoryPanel::filePath() const
{
    return place_.file();
}

bool DirectoryPanel::setDrive(const QString &text)
{
    // A drive that cannot be applied leaves the lists untouched.
    if (!place_.setDrive(text, notReadyMessage()))
        return false;
    showPlace();
    return true;
}

bool DirectoryPanel::setDirPath(const QString &path)
{
    if (!place_.setDir(path))
        return false;
    // Set even when it is the folder shown: the folder list is read again.
    Dir1->setPath(place_.dir());
    File1->setPath(place_.file());
    return true;
}

bool DirectoryPanel::setFilePath(const QString &path)
{
    if (!place_.setFile(path))
        return false;
    File1->setPath(place_.file());
    return true;
}

DirectoryPlace::Restored DirectoryPanel::restorePlace(const QString &drive, const QString &dir, const QString &file)
{
    // The lists are redrawn whatever restore reports, because a partial restore may still have
    // moved place_.
    const DirectoryPlace::Restored restored = place_.restore(drive, dir, file, notReadyMessage());
    showPlace();
    return restored;
}

void DirectoryPanel::tellNotReady(Program &program, const QString &drive)
{
    program.messages().showOk(QStringLiteral("Drive ") + drive + QStringLiteral(" not ready"));
}

void DirectoryPanel::openPanel()
{
    // Volumes come and go while the program runs (a stick plugged in); the list shows those mounted now.
    if (!drivesGiven_ && place_.driveIndex() >= 0) {
        place_.replaceDrives(drivelist::drivesForRoots(DriveSearch::mountedLocalRoots()),
                             place_.drives().at(place_.driveIndex()).root);
        listDrives();
    }
    show();
    raise();
}

void DirectoryPanel::setDrives(const QList<DriveEntry> &drives)
{
    drivesGiven_ = true;
    // The chosen root is read before replaceDrives, which may change the indexes.
    const QString before = place_.driveIndex() >= 0 ? place_.drives().at(place_.driveIndex()).root : QString();
    place_.replaceDrives(drives, {});
    listDrives();
    const int index = drivelist::findDrive(place_.drives(), before);
    // Falls back to the drive holding the folder shown; for example, if the old root is missing
    // from the new list, findDrive gives -1 and driveOfPath decides.
    place_.chooseDrive(index >= 0 ? index : drivelist::driveOfPath(place_.drives(), place_.dir()), notReadyMessage());
    showPlace();
}

void DirectoryPanel::listDrives()
{
    // Without blocking, clear and addItem would emit currentIndexChanged and run a drive change
    // with its not-ready check.
    const QSignalBlocker quiet(Drive1);
    Drive1->clear();
    for (const DriveEntry &entry : place_.drives())
        Drive1->addItem(drivelist::driveText(entry), entry.root);
    Drive1->setCurrentIndex(place_.driveIndex());
}

void DirectoryPanel::showPlace()
{
    {
        // Blocked so that showing place_'s own drive does not count as the user choosing it.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(place_.driveIndex());
    }
    // Only set when it differs, since setPath reads the folder again.
    if (Dir1->path() != place_.dir())
        Dir1->setPath(place_.dir());
    File1->setPath(place_.file());
}

// The message comes while the drive that is not ready is still the one the list shows.
DirectoryPlace::NotReady DirectoryPanel::notReadyMessage()
{
    // Captures this, so it must not outlive the panel. The lists return to place_'s drive before
    // the modal message shows.
    return [this](const QString &drive) {
        showPlace();
        tellNotReady(program_, drive);
    };
}

// The user entered a folder in the folder list.
void DirectoryPanel::folderChange(const QString &path)
{
    // The file list then follows the path place_ derives for the new folder.
    place_.setDir(path);
    File1->setPath(place_.file());
}

void DirectoryPanel::fileClick()
{
    const int position = File1->listIndex();
    // Nothing is selected, so there is nothing to add.
    if (position < 0)
        return;
    // The full path is built from the file list's folder and the clicked entry's name.
    program_.playlist().AddSong(folderlisting::songPath(File1->path(), File1->fileName(position)));
}
