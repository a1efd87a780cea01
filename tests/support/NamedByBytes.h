#pragma once

#include "core/FileName.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>

#include <unistd.h>

// A link to a file under a name of exactly these bytes, which need not be UTF-8 (Qt's own file functions would
// spell the name in UTF-8). The link goes with the object, since a QTemporaryDir cannot remove a name it cannot
// spell.
class NamedByBytes
{
public:
    NamedByBytes(const QString &target, QByteArray name) : name_(std::move(name))
    {
        made_ = ::symlink(QFile::encodeName(target).constData(), name_.constData()) == 0;
    }
    ~NamedByBytes()
    {
        if (made_)
            ::unlink(name_.constData());
    }
    NamedByBytes(const NamedByBytes &) = delete;
    NamedByBytes &operator=(const NamedByBytes &) = delete;

    bool made() const { return made_; }
    // The name as the program holds it.
    QString path() const { return filename::decode(name_); }

private:
    QByteArray name_;
    bool made_ = false;
};
