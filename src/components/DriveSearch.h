#pragma once

#include <QObject>
#include <QStringList>

// Placeholder: the drive search is being written.
class DriveSearch : public QObject
{
    Q_OBJECT
public:
    explicit DriveSearch(QObject *parent = nullptr) : QObject(parent) {}
};
