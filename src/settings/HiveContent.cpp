/*
 * Keeps keys and values in insertion-ordered lists, each with a hash from the case-folded name to
 * its position in the list. Lookups fold the name they are given before consulting the hash.
 */
#include "settings/HiveContent.h"

namespace registry
{

const HiveValue *HiveKey::find(const QString &name) const
{
    const auto at = index_.constFind(name.toCaseFolded());
    return at == index_.cend() ? nullptr : &values_[*at];
}

void HiveKey::set(const HiveValue &value)
{
    const QString folded = value.name.toCaseFolded();
    const auto at = index_.constFind(folded);
    if (at == index_.cend()) {
        // The list size before the append is the new value's position.
        index_.insert(folded, values_.size());
        values_.append(value);
        return;
    }
    HiveValue &held = values_[*at];
    // The stored spelling survives a replacement: setting "volume" over "Volume" keeps "Volume"
    // and the value's place.
    const QString spelling = held.name;
    held = value;
    held.name = spelling;
}

const HiveKey *HiveContent::find(const QString &path) const
{
    const auto at = index_.constFind(path.toCaseFolded());
    return at == index_.cend() ? nullptr : &keys_[*at];
}

HiveKey *HiveContent::find(const QString &path)
{
    const auto at = index_.constFind(path.toCaseFolded());
    return at == index_.cend() ? nullptr : &keys_[*at];
}

// The reference points into keys_, so a later ensure that appends can move the key it refers to.
HiveKey &HiveContent::ensure(const QString &path)
{
    const QString folded = path.toCaseFolded();
    const auto at = index_.constFind(folded);
    if (at != index_.cend())
        return keys_[*at];
    // The list size before the append is the new key's position. The key keeps the spelling of the
    // path given here.
    index_.insert(folded, keys_.size());
    keys_.append(HiveKey(path));
    return keys_.last();
}

} // namespace registry
