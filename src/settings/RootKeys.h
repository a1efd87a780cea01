#pragma once

#include <QString>

#include <array>

// The seven predefined root keys. Key paths name them exactly, in upper case; the hive file uses the same names for
// its sections.
namespace registry
{

struct RootKey {
    const char *name;
    qint32 handle;
};

inline constexpr std::array<RootKey, 7> RootKeys{{
    {"HKEY_CLASSES_ROOT", qint32(0x80000000u)},
    {"HKEY_CURRENT_USER", qint32(0x80000001u)},
    {"HKEY_LOCAL_MACHINE", qint32(0x80000002u)},
    {"HKEY_USERS", qint32(0x80000003u)},
    {"HKEY_PERFORMANCE_DATA", qint32(0x80000004u)},
    {"HKEY_CURRENT_CONFIG", qint32(0x80000005u)},
    {"HKEY_DYN_DATA", qint32(0x80000006u)},
}};

inline constexpr qint32 LocalMachine = RootKeys[2].handle;

// The handle of the first root key whose name equals `name` exactly, letter case included; 0 for any other text.
qint32 rootKeyHandle(const QString &name);

// The name of a root handle, or an empty text when the handle is not one of the seven.
QString rootKeyName(qint32 handle);

} // namespace registry
