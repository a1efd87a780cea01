/*
 * Looks up root keys by name or by handle with a linear scan of RootKeys; 0 and an empty string
 * mean no match.
 */
#include "settings/RootKeys.h"

namespace registry
{

qint32 rootKeyHandle(const QString &name)
{
    for (const RootKey &root : RootKeys) {
        if (name == QLatin1String(root.name))
            return root.handle;
    }
    return 0;
}

QString rootKeyName(qint32 handle)
{
    for (const RootKey &root : RootKeys) {
        if (root.handle == handle)
            return QString::fromLatin1(root.name);
    }
    return QString();
}

} // namespace registry
