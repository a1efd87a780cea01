#pragma once

#include "playlist/PlaylistModel.h"

#include <QObject>

// Stands in for the playlist window's list boxes: keeps the row the model last asked each order's list to
// highlight (-1 for none), and forgets it when the rows of that order are replaced, as a list box does.
struct Highlights {
    explicit Highlights(PlaylistModel &model)
    {
        QObject::connect(&model, &PlaylistModel::songChosen, &model, [this](PlaylistModel::Pair order, int row) {
            (order == PlaylistModel::Pair::Normal ? normal : shuffled) = row;
        });
        QObject::connect(&model.rows(PlaylistModel::Pair::Normal), &QAbstractItemModel::modelReset, &model,
                         [this] { normal = -1; });
        QObject::connect(&model.rows(PlaylistModel::Pair::Shuffled), &QAbstractItemModel::modelReset, &model,
                         [this] { shuffled = -1; });
    }
    int normal = -1;
    int shuffled = -1;
};
