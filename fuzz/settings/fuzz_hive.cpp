// Feeds arbitrary bytes to the hive parser. Besides not crashing, whatever it accepts must survive a rewrite:
// the written form parses back to the same hive and writes out byte for byte the same again.

#include "settings/HiveFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<registry::HiveContent> parsed = registry::parseHive(bytes);
    if (!parsed)
        return 0;
    const QByteArray written = registry::formatHive(*parsed);
    const std::optional<registry::HiveContent> again = registry::parseHive(written);
    if (!again || !(*again == *parsed) || registry::formatHive(*again) != written)
        __builtin_trap();
    return 0;
}
