#pragma once

#include "base/Twips.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

// A plain panel of one colour without a border: the skins' black readout windows, the decoding bar.
inline QWidget *makePanel(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

// A black readout window at a twip place.
inline QWidget *makeBlackPanel(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    QWidget *panel = makePanel(parent, name, Qt::black);
    twips::place(panel, left, top, width, height);
    return panel;
}
