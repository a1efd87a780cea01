#pragma once

#include "settings/HiveStorage.h"

#include <QHash>
#include <QString>

// The four registry calls the settings store makes, over the hive file: open a key, query a value, set a value,
// close the key. Each call gives a status code (registry::status, 0 for success) and keeps the calling
// convention of the registry: buffers and sizes passed in and out. Nothing is cached between calls; every query
// reads the file and every set replaces it.
//
// The seven root keys always open. A sub-key opens only when the file holds its section; sets never create one.
class RegistryHive
{
public:
    explicit RegistryHive(QString filePath);

    const QString &filePath() const { return storage_.filePath(); }

    // Opens `subKey` (empty for the root key itself) under a root handle with the given access rights and hands
    // out a key handle. Status NotFound when the sub-key has no section, InvalidHandle for any other root.
    qint32 OpenKey(qint32 root, const QString &subKey, quint32 options, quint32 access, qint32 &key);

    // Copies the value's data into a text buffer of `size` characters: a text value as its characters and one
    // terminating zero character, a number as its four bytes in little-endian order, one character each. The
    // rest of the buffer is left as it was. `type` receives the stored kind and `size` the length of the data;
    // data longer than `size` gives MoreData and copies nothing.
    qint32 QueryValue(qint32 key, const QString &name, qint32 &type, QString &buffer, qint32 &size);

    // Copies the value's data into a 32-bit buffer of `size` bytes (at most 4), little-endian: a number as its
    // four bytes, a text as its UTF-8 bytes and a terminating zero. The bytes past the data keep their content.
    // Whatever the stored kind, data longer than `size` gives MoreData.
    qint32 QueryValue(qint32 key, const QString &name, qint32 &type, qint32 &buffer, qint32 &size);

    // Stores the first `size` characters of `data` as a text value; `type` must be the text type.
    qint32 SetValue(qint32 key, const QString &name, qint32 type, const QString &data, qint32 size);

    // Stores a 32-bit number; `type` must be the number type and `size` 4.
    qint32 SetValue(qint32 key, const QString &name, qint32 type, qint32 data, qint32 size);

    qint32 CloseKey(qint32 key);

private:
    struct OpenKeyEntry {
        QString path;
        quint32 access;
    };

    // The path and rights behind a handle: an opened key, or a root handle used directly with every right.
    qint32 resolve(qint32 key, quint32 needed, QString &path) const;
    // The value as the file holds it now.
    qint32 fetch(qint32 key, const QString &name, registry::HiveValue &value) const;
    qint32 store(qint32 key, const registry::HiveValue &value);

    registry::HiveStorage storage_;
    QHash<qint32, OpenKeyEntry> open_;
    qint32 nextHandle_ = 1;
};
