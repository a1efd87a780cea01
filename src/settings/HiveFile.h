#pragma once

#include "settings/HiveContent.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The hive's file form, the REGEDIT4 export format in UTF-8:
//
//     REGEDIT4
//
//     [HKEY_LOCAL_MACHINE]
//     "Display"="True"
//     "Oll Cust"=dword:0000000f
//
// Texts are quoted with \\ and \" escaped; any other character, line breaks included, stands as it is. "@" names a
// key's default value. Lines starting with ";" are comments.
namespace registry
{

// No hive file larger than this is read: a settings file that size is damage, not settings.
inline constexpr qsizetype MaxHiveFileBytes = 4 * 1024 * 1024;

// The hive the bytes hold, or nothing when they are not a hive in the form above: a missing header, a value outside
// a section, a section under an unknown root, an unknown escape or value kind, a stray character, bytes that are
// not UTF-8, or more than MaxHiveFileBytes. Zero bytes are an empty hive. A value named twice keeps the last one,
// as an import of the file would.
std::optional<HiveContent> parseHive(QByteArrayView bytes);

// The file form of a hive; parseHive gives the same hive back.
QByteArray formatHive(const HiveContent &content);

} // namespace registry
