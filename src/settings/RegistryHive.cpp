/*
 * Serves the registry-style calls from a HiveStorage. open_ maps each handed-out handle to a key
 * path and an access mask, while root handles resolve directly without being opened. Each query or
 * set first passes through resolve, and then either loads the whole file again or updates it. The
 * QueryValue overloads encode numbers as four little-endian bytes and texts with a terminating
 * zero. store() does the edit inside storage_.update, so the read, change and write happen
 * together under the file lock.
 */
#include "settings/RegistryHive.h"

#include "settings/RegistryStatus.h"
#include "settings/RootKeys.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <limits>

using namespace registry;

namespace
{

// 0x0000000f becomes the bytes 0f 00 00 00.
std::array<char, 4> littleEndianBytes(quint32 number)
{
    std::array<char, 4> bytes{};
    qToLittleEndian(number, bytes.data());
    return bytes;
}

} // namespace

RegistryHive::RegistryHive(QString filePath) : storage_(std::move(filePath)) {}

qint32 RegistryHive::OpenKey(qint32 root, const QString &subKey, quint32 options, quint32 access, qint32 &key)
{
    // No option flags are accepted.
    if (options != 0)
        return status::InvalidParameter;
    const QString rootName = rootKeyName(root);
    if (rootName.isEmpty())
        return status::InvalidHandle;
    const QString path = subKey.isEmpty() ? rootName : rootName + u'\\' + subKey;
    // A root key opens without touching the file. A sub-key must have its section at open time,
    // but the section may vanish later, and fetch or store then report KeyDeleted.
    if (!subKey.isEmpty()) {
        HiveContent content;
        if (const qint32 status = storage_.load(content); status != status::Success)
            return status;
        if (!content.find(path))
            return status::NotFound;
    }
    // Handles handed out are positive, while the root handles are negative as qint32, so the two
    // never collide; when the counter stops being positive it restarts at 1.
    key = nextHandle_++;
    if (nextHandle_ <= 0)
        nextHandle_ = 1;
    open_.insert(key, {path, access});
    return status::Success;
}

qint32 RegistryHive::CloseKey(qint32 key)
{
    // Closing a root handle or an already closed handle gives InvalidHandle.
    return open_.remove(key) ? status::Success : status::InvalidHandle;
}

qint32 RegistryHive::resolve(qint32 key, quint32 needed, QString &path) const
{
    // Root handles are checked first and carry every right, since their access is never tested.
    if (const QString rootName = rootKeyName(key); !rootName.isEmpty()) {
        path = rootName;
        return status::Success;
    }
    const auto at = open_.constFind(key);
    if (at == open_.cend())
        return status::InvalidHandle;
    // Every needed bit must be present: access::Read (0x20019) holds QueryValue (0x1) but not
    // SetValue (0x2), while access::Write (0x20006) holds SetValue.
    if ((at->access & needed) != needed)
        return status::AccessDenied;
    path = at->path;
    return status::Success;
}

qint32 RegistryHive::fetch(qint32 key, const QString &name, HiveValue &value) const
{
    QString path;
    if (const qint32 status = resolve(key, access::QueryValue, path); status != status::Success)
        return status;
    HiveContent content;
    if (const qint32 status = storage_.load(content); status != status::Success)
        return status;
    const HiveKey *held = content.find(path);
    // A root with no section is just empty and gives NotFound; an opened sub-key whose section is
    // gone gives KeyDeleted.
    if (!held)
        return rootKeyHandle(path) != 0 ? status::NotFound : status::KeyDeleted;
    const HiveValue *found = held->find(name);
    if (!found)
        return status::NotFound;
    value = *found;
    return status::Success;
}

qint32 RegistryHive::QueryValue(qint32 key, const QString &name, qint32 &type, QString &buffer, qint32 &size)
{
    // size is the caller's buffer length in characters and may not exceed the buffer.
    if (size < 0 || size > buffer.size())
        return status::InvalidParameter;
    HiveValue value;
    if (const qint32 status = fetch(key, name, value); status != status::Success)
        return status;
    QString data;
    if (value.type == kind::Number) {
        // Each byte becomes one character from 0 to 255, so 15 gives the four characters 0x0f, 0,
        // 0, 0.
        for (const char byte : littleEndianBytes(value.number))
            data += QChar(uchar(byte));
    } else {
        data = value.text + QChar(u'\0');
    }
    // MoreData reports the length needed, clamped to the qint32 range, and leaves the buffer
    // untouched.
    if (data.size() > size) {
        size = qint32(qMin<qsizetype>(data.size(), std::numeric_limits<qint32>::max()));
        return status::MoreData;
    }
    // Only the first data.size() characters are overwritten.
    buffer.replace(0, data.size(), data);
    type = value.type;
    size = qint32(data.size());
    return status::Success;
}

qint32 RegistryHive::QueryValue(qint32 key, const QString &name, qint32 &type, qint32 &buffer, qint32 &size)
{
    if (size < 0 || size > qint32(sizeof buffer))
        return status::InvalidParameter;
    HiveValue value;
    if (const qint32 status = fetch(key, name, value); status != status::Success)
        return status;
    QByteArray data;
    if (value.type == kind::Number) {
        const std::array<char, 4> bytes = littleEndianBytes(value.number);
        data = QByteArray(bytes.data(), bytes.size());
    } else {
        // The text "ab" gives 3 bytes and fits, while "abcd" gives 5, so the result is MoreData
        // with size set to 5.
        data = value.text.toUtf8() + '\0';
    }
    if (data.size() > size) {
        size = qint32(qMin<qsizetype>(data.size(), std::numeric_limits<qint32>::max()));
        return status::MoreData;
    }
    // Starting from the buffer's current bytes keeps the ones past the data. For example,
    // 0x11223344 with the text "a" becomes the bytes 61 00 22 11, which is 0x11220061.
    std::array<char, 4> held = littleEndianBytes(quint32(buffer));
    std::memcpy(held.data(), data.constData(), size_t(data.size()));
    buffer = qint32(qFromLittleEndian<quint32>(held.data()));
    type = value.type;
    size = qint32(data.size());
    return status::Success;
}

qint32 RegistryHive::store(qint32 key, const HiveValue &value)
{
    QString path;
    if (const qint32 status = resolve(key, access::SetValue, path); status != status::Success)
        return status;
    // The lambda runs after update has re-read the file under the lock; a status other than
    // Success from it writes nothing.
    return storage_.update([&](HiveContent &content) {
        HiveKey *held = content.find(path);
        if (!held) {
            // A missing root section is created, while a missing sub-key section is not.
            if (rootKeyHandle(path) == 0)
                return status::KeyDeleted;
            held = &content.ensure(path);
        }
        held->set(value);
        return status::Success;
    });
}

qint32 RegistryHive::SetValue(qint32 key, const QString &name, qint32 type, const QString &data, qint32 size)
{
    // size counts characters, and the stored text holds no terminating zero.
    if (type != kind::Text || size < 0 || size > data.size())
        return status::InvalidParameter;
    HiveValue value;
    value.name = name;
    value.type = kind::Text;
    value.text = data.left(size);
    return store(key, value);
}

qint32 RegistryHive::SetValue(qint32 key, const QString &name, qint32 type, qint32 data, qint32 size)
{
    if (type != kind::Number || size != qint32(sizeof data))
        return status::InvalidParameter;
    HiveValue value;
    value.name = name;
    value.type = kind::Number;
    value.number = quint32(data);
    return store(key, value);
}
