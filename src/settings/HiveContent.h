#pragma once

#include "settings/RegistryStatus.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// What the hive holds: keys named by their full path ("HKEY_LOCAL_MACHINE" or "HKEY_LOCAL_MACHINE\Sub\Key"), each
// with its named values. Key paths and value names are found regardless of letter case, as the registry finds
// them, and keep the spelling they were first given; keys and values keep the order in which they first appeared,
// so a rewritten file changes only what was set.
namespace registry
{

// A value is a text or a 32-bit number; the hive file holds no other kind.
struct HiveValue {
    QString name; // empty for a key's default value
    qint32 type = kind::Text;
    QString text;
    quint32 number = 0;

    friend bool operator==(const HiveValue &, const HiveValue &) = default;
};

class HiveKey
{
public:
    explicit HiveKey(QString path) : path_(std::move(path)) {}

    const QString &path() const { return path_; }
    const QList<HiveValue> &values() const { return values_; }

    const HiveValue *find(const QString &name) const;
    // Replaces the value of that name, keeping its first spelling and its place, or appends a new one.
    void set(const HiveValue &value);

    friend bool operator==(const HiveKey &a, const HiveKey &b) { return a.path_ == b.path_ && a.values_ == b.values_; }

private:
    QString path_;
    QList<HiveValue> values_;
    QHash<QString, qsizetype> index_; // case-folded name -> position in values_
};

class HiveContent
{
public:
    const QList<HiveKey> &keys() const { return keys_; }
    bool isEmpty() const { return keys_.isEmpty(); }

    const HiveKey *find(const QString &path) const;
    HiveKey *find(const QString &path);
    // The key of that path, added empty at the end when the hive does not hold it yet.
    HiveKey &ensure(const QString &path);

    friend bool operator==(const HiveContent &a, const HiveContent &b) { return a.keys_ == b.keys_; }

private:
    QList<HiveKey> keys_;
    QHash<QString, qsizetype> index_; // case-folded path -> position in keys_
};

} // namespace registry
