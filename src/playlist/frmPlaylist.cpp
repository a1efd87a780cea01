/*
 * Builds the playlist window from its skin: two song lists bound to the playlist model's normal
 * and shuffled orders, a row of picture buttons whose actions run on release, and a directory
 * panel made only when first asked for. The constructor builds the elements, follows the model's
 * shuffle mode so one list shows at a time, then places everything by a twip layout. Until the
 * panel exists its place lives in place_, which start-up can restore and exit can read; making the
 * panel moves that place into it.
 */
#include "playlist/frmPlaylist.h"

#include "app/AccessibleNames.h"
#include "app/Program.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "components/DriveSearch.h"
#include "playback/Player.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/PlaylistDrop.h"
#include "playlist/PlaylistEdits.h"
#include "playlist/PlaylistLayout.h"
#include "playlist/SnapBack.h"
#include "playlist/SongListView.h"

#include <QDir>

namespace
{

const QColor Face(0x33, 0x37, 0x3e);
// &H00FF0000& is blue in the designs' blue-green-red order.
const QColor NameColour(0x00, 0x00, 0xff);

// Both lists get a black background with the given name colour; the remaining roles colour the
// scroll bar and its buttons.
void colourList(SongListView *list, const QColor &text)
{
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, text);
    // The scroll bar in the graphite of the skin's keys rather than the desktop's light grey.
    colours.setColor(QPalette::Window, QColor(0x1b, 0x1e, 0x23));
    colours.setColor(QPalette::Button, QColor(0x4a, 0x50, 0x5a));
    colours.setColor(QPalette::ButtonText, QColor(0xe8, 0xeb, 0xef));
    colours.setColor(QPalette::Light, QColor(0x8a, 0x92, 0x9e));
    colours.setColor(QPalette::Midlight, QColor(0x59, 0x60, 0x6b));
    colours.setColor(QPalette::Mid, QColor(0x34, 0x39, 0x40));
    colours.setColor(QPalette::Dark, QColor(0x0e, 0x10, 0x13));
    colours.setColor(QPalette::Shadow, Qt::black);
    list->setPalette(colours);
}

} // namespace

// buildElements must run before showOrder and applyLayout, which use List2, List3, add1 and
// Delete1 and look the elements up by name.
frmPlaylist::frmPlaylist(Program &program)
    : SkinnedWindow(QStringLiteral(":/skin/playlist.svg"), Face), CommonDialog1(program.chooser()), program_(program)
{
    setObjectName(QStringLiteral("frmPlaylist"));
    setWindowTitle(QStringLiteral("Playlist"));
    buildElements();
    new PlaylistDrop(program_, this);

    PlaylistModel &model = program_.playlist();
    connect(&model, &PlaylistModel::shuffleModeChanged, this, &frmPlaylist::showOrder);
    // Called once now so the lists and buttons match the current mode before any change is
    // signalled.
    showOrder(model.ShuffleMode);
    applyLayout(IsDefaultDensity());
}

frmPlaylist::~frmPlaylist() = default;

void frmPlaylist::buildElements()
{
    // Made bottom first: the lists lie beneath the panel.
    List2 = new SongListView(QStringLiteral("List2"), this);
    List3 = new SongListView(QStringLiteral("List3"), this);
    connectList(List2, PlaylistModel::Pair::Normal);
    connectList(List3, PlaylistModel::Pair::Shuffled);
    colourList(List2, NameColour);
    colourList(List3, NameColour);
    // A double-click anywhere on a list plays that list's highlighted row, in that list's order.
    connect(List2, &SongListView::listDoubleClicked, this, [this] { playSelectedRow(PlaylistModel::Pair::Normal); });
    connect(List3, &SongListView::listDoubleClicked, this, [this] { playSelectedRow(PlaylistModel::Pair::Shuffled); });
    // The model's choice of song moves the highlight in that order's list; the list reports only
    // user picks, so this never returns as a click.
    connect(&program_.playlist(), &PlaylistModel::songChosen, this,
            [this](PlaylistModel::Pair pair, int row) { listOf(pair)->showSelected(row); });

    imgSave = makeImage(QStringLiteral("imgSave"), QStringLiteral("Save Playlist"));
    imgClear = makeImage(QStringLiteral("imgClear"), QStringLiteral("Clear Playlist"));
    imgLoad = makeImage(QStringLiteral("imgLoad"), QStringLiteral("Load Playlist"));
    add1 = makeImage(QStringLiteral("add1"), QStringLiteral("Add Song"));
    Delete1 = makeImage(QStringLiteral("Delete1"), QStringLiteral("Delete Song"));
    Searchcpu = makeImage(QStringLiteral("Searchcpu"), QStringLiteral("Loads all mp3 files found on your system"));
    LoadDir = makeImage(QStringLiteral("LoadDir"), QStringLiteral("Load Entire Directory"));
    Minimize = makeImage(QStringLiteral("Minimize"), QStringLiteral("Minimize"));
    pclose = makeImage(QStringLiteral("pclose"), QStringLiteral("Close"));

    // Pressed-image buttons.
    auto pressed = [this](SkinImage *button, auto action) { button->actOnRelease(this, action); };
    pressed(imgSave, [this] { SavePlaylist(); });
    pressed(imgClear, [this] { clearPlaylist(); });
    pressed(imgLoad, [this] { loadPlaylist(); });
    pressed(add1, [this] { addSong(); });
    pressed(Delete1, [this] { deleteSong(); });
    pressed(LoadDir, [this] { directoryPanel()->openPanel(); });
    // Shown again before the search runs, so that a second press can stop a search in progress.
    pressed(Searchcpu, [this] { directoryPanel()->searchDrives(); });
    pressed(Minimize, [this] { showMinimized(); });
    pressed(pclose, [this] { hide(); });
}

void frmPlaylist::connectList(SongListView *view, PlaylistModel::Pair pair)
{
    view->setModel(&program_.playlist().rows(pair));
    // pair is captured by value, so each list's clicks choose a row in its own order.
    connect(view, &SongListView::rowClicked, this,
            [this, pair](int row) { ChooseRow(program_.playlist(), pair, row); });
}

SongListView *frmPlaylist::listOf(PlaylistModel::Pair pair) const
{
    return pair == PlaylistModel::Pair::Normal ? List2 : List3;
}

void frmPlaylist::applyLayout(bool defaultDensity)
{
    const PlaylistLayout layout = PlaylistWindowLayout(defaultDensity);
    resize(twips::toPixels(layout.width), twips::toPixels(layout.height));
    for (const ElementPlace &place : layout.places) {
        // Each place is matched to a direct child by object name; a place with no such child is
        // passed over.
        if (auto *element = findChild<QWidget *>(place.name, Qt::FindDirectChildrenOnly)) {
            twips::place(element, place.left, place.top, place.width, place.height);
        }
    }
    const QFont names = twips::designFont(QStringLiteral("Small Fonts"), layout.nameFontPoints);
    List2->setFont(names);
    List3->setFont(names);
    // When the panel exists, it lays out its own elements for the same density.
    if (Frame1) {
        Frame1->applyLayout(defaultDensity);
    }
}

DirectoryPanel *frmPlaylist::directoryPanel()
{
    // The pending place is built if start-up never restored one, moved into the new panel and then
    // dropped, so from here on directoryPlace reads the panel's place.
    if (!Frame1) {
        DirectoryPlace place = std::move(pendingPlace());
        place_.reset();
        Frame1 = new DirectoryPanel(program_, std::move(place), this);
        // Named for screen readers as the window's other elements were when it was made.
        accessiblenames::NameElements(this);
    }
    return Frame1;
}

const DirectoryPlace &frmPlaylist::directoryPlace()
{
    // Asking before the panel exists builds the default pending place, so exit can store a place
    // even when the panel was never opened.
    return Frame1 ? Frame1->place() : pendingPlace();
}

// The place while there is no panel yet.
DirectoryPlace &frmPlaylist::pendingPlace()
{
    if (!place_) {
        // The panel opens on the home folder, on the volume that holds it.
        place_.emplace(drivelist::drivesForRoots(DriveSearch::mountedLocalRoots()), QDir::homePath());
    }
    return *place_;
}

DirectoryPlace::Restored frmPlaylist::restoreDirectoryPlace(const QString &drive, const QString &dir,
                                                            const QString &file)
{
    // Restores into whichever holds the place now: the panel, or the pending place, which reports
    // a drive that is not ready through DirectoryPanel::tellNotReady.
    if (Frame1) {
        return Frame1->restorePlace(drive, dir, file);
    }
    return pendingPlace().restore(
        drive, dir, file, [this](const QString &notReady) { DirectoryPanel::tellNotReady(program_, notReady); });
}

void frmPlaylist::showOrder(bool shuffled)
{
    // Exactly one list shows; adding and deleting are offered only in normal order.
    List2->setVisible(!shuffled);
    List3->setVisible(shuffled);
    add1->setShown(!shuffled);
    Delete1->setShown(!shuffled);
}

bool frmPlaylist::onSurface(QPoint position) const
{
    // No child means the window itself; a SkinImage that is not shown counts as surface; a list,
    // the panel or a shown button does not.
    const QWidget *child = childAt(position);
    if (!child) {
        return true;
    }
    const auto *picture = qobject_cast<const SkinImage *>(child);
    return picture && !picture->isShown();
}

void frmPlaylist::dragEnded()
{
    if (!program_.hasPlayer()) {
        return;
    }
    const Player &player = program_.player();
    const TwipRect main{twips::fromPixels(player.x()), twips::fromPixels(player.y()), twips::fromPixels(player.width()),
                        twips::fromPixels(player.height())};
    const SnapBackPlace place = SnapBack(player.isVisible(), main, twips::fromPixels(x()), twips::fromPixels(y()));
    // When not docked, the window stays where the drag left it.
    if (place.docked) {
        move(twips::toPixels(place.left), twips::toPixels(place.top));
    }
}
