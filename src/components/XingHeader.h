#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>

// Where the stream that a Xing or Info header describes ends: the offset, in the bytes given, of the header's own
// frame plus the stream size that the header records (the header frame counted, as LAME writes it). The header
// frame is the first MPEG Layer III frame header found in the bytes. Nothing when there is no such frame, when it
// carries no Xing/Info header, or when the header leaves the size out.
//
// A file that ends before this offset was cut short of the length its header gives.
std::optional<qint64> xingStreamEnd(const unsigned char *data, std::size_t size);
