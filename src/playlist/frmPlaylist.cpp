#include "playlist/frmPlaylist.h"

#include "app/Program.h"
#include "app/Twips.h"
#include "playlist/PlaylistModel.h"

#include <QItemSelectionModel>
#include <QPalette>

namespace {

// Keeps a view's highlighted row on the list's selected row.
void followSelection(QListView *view, SongList &list)
{
    auto apply = [view, &list](int row) {
        QItemSelectionModel *selection = view->selectionModel();
        if (row < 0 || row >= list.count()) {
            selection->clearSelection();
            return;
        }
        const QModelIndex index = list.index(row);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    };
    QObject::connect(&list, &SongList::selectedChanged, view, apply);
}

} // namespace

frmPlaylist::frmPlaylist(Program &program) : QWidget(nullptr, Qt::FramelessWindowHint), program_(program)
{
    setObjectName(QStringLiteral("frmPlaylist"));
    setWindowTitle(QStringLiteral("Playlist"));
    resize(twips::toPixels(4680), twips::toPixels(3600));
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(0x1c, 0x1f, 0x24));
    setPalette(face);

    PlaylistModel &model = program_.playlist();
    // Created bottom first: each name list lies above its path list.
    List1 = makeList(QStringLiteral("List1"), 2580);
    List7 = makeList(QStringLiteral("List7"), 2580);
    List2 = makeList(QStringLiteral("List2"), 3000);
    List3 = makeList(QStringLiteral("List3"), 3000);
    twips::place(List1, 190, 190, 4310, 2580);
    List1->setModel(&model.List1);
    List2->setModel(&model.List2);
    List7->setModel(&model.List7);
    List3->setModel(&model.List3);
    followSelection(List1, model.List1);
    followSelection(List2, model.List2);
    followSelection(List7, model.List7);
    followSelection(List3, model.List3);
    for (QListView *paths : {List1, List7}) {
        paths->setFont(twips::designFont(QStringLiteral("Small Fonts"), 6));
    }
    connect(&model, &PlaylistModel::shuffleModeChanged, this, &frmPlaylist::showOrder);
    showOrder(model.ShuffleMode);
}

QListView *frmPlaylist::makeList(const QString &name, int height)
{
    auto *list = new QListView(this);
    list->setObjectName(name);
    twips::place(list, 195, 180, 4305, height);
    list->setFont(twips::designFont(QStringLiteral("Small Fonts"), 6.75));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, name == QLatin1String("List1") || name == QLatin1String("List7")
                                         ? QColor(0xff, 0, 0)
                                         : QColor(0, 0, 0xff));
    list->setPalette(colours);
    return list;
}

void frmPlaylist::showOrder(bool shuffled)
{
    List1->setVisible(!shuffled);
    List2->setVisible(!shuffled);
    List7->setVisible(shuffled);
    List3->setVisible(shuffled);
}
