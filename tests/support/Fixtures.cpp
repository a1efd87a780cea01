#include "support/Fixtures.h"

#include <QDir>

namespace fixtures {

QString dir()
{
    return qEnvironmentVariable("VELLORO_FIXTURES");
}

QString path(const QString &name)
{
    return QDir(dir()).filePath(name);
}

} // namespace fixtures
