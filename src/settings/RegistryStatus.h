#pragma once

#include <QtGlobal>

// Status codes, value types and access rights of the settings hive. They keep the numbers of the
// Windows registry calls the store was designed around, so the store's error table reads the same on every system.
namespace registry
{

namespace status
{
inline constexpr qint32 Success = 0;
inline constexpr qint32 NotFound = 2;          // no such value, or no such sub-key
inline constexpr qint32 AccessDenied = 5;      // the key was opened without the right for this call
inline constexpr qint32 InvalidHandle = 6;     // the key handle is not open
inline constexpr qint32 OutOfMemory = 14;      // the hive would grow past the size it is ever read at
inline constexpr qint32 InvalidParameter = 87; // a buffer size or value type the hive cannot hold
inline constexpr qint32 MoreData = 234;        // the value is larger than the caller's buffer
inline constexpr qint32 CantRead = 1012;       // the hive file exists but cannot be read
inline constexpr qint32 CantWrite = 1013;      // the hive file could not be replaced
inline constexpr qint32 KeyDeleted = 1018;     // an opened sub-key vanished from the file since
} // namespace status

namespace kind
{
inline constexpr qint32 Text = 1;   // a string value
inline constexpr qint32 Number = 4; // a 32-bit number value
} // namespace kind

namespace access
{
inline constexpr quint32 QueryValue = 0x0001;
inline constexpr quint32 SetValue = 0x0002;
inline constexpr quint32 Read = 0x20019;
inline constexpr quint32 Write = 0x20006;
} // namespace access

} // namespace registry
