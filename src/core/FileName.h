#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names are bytes. The program holds them as text, and the text gives back the very bytes: a name that is
// UTF-8 reads as its characters, and each byte that is not part of a UTF-8 character reads as the lone surrogate
// U+DC80 + (byte - 0x80). Names cross between text and bytes here only: from the file system (folder listings,
// the command line, dropped files, playlists) with decode, to the file system (opening, listing, saving) with
// encode. Qt's own QFile::encodeName/decodeName lose such bytes. Where a name is shown, shown() puts U+FFFD in
// place of each byte that is no text.
//
// Header-only, on Qt Core alone, so that every library down to the engine opens files by the same bytes.
namespace filename
{

// How many bytes the UTF-8 character at `at` takes, or 0 when the byte there starts none. Strict: no overlong
// forms, no surrogates, nothing above U+10FFFF.
inline int utf8Length(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    const auto follows = [&](qsizetype i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(at + 1, low, high) && follows(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(at + 1, low, high) && follows(at + 2) && follows(at + 3) ? 4 : 0;
    }
    return 0;
}

// Appends the character of a UTF-8 sequence of `length` bytes that utf8Length accepted.
inline void appendUtf8Character(QString &text, QByteArrayView bytes, qsizetype at, int length)
{
    const auto byte = [&](qsizetype i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + i])); };
    char32_t code = 0;
    switch (length) {
    case 1:
        code = byte(0);
        break;
    case 2:
        code = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        break;
    case 3:
        code = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        break;
    default:
        code = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        break;
    }
    if (code > 0xFFFF) {
        text.append(QChar::highSurrogate(code));
        text.append(QChar::lowSurrogate(code));
    } else {
        text.append(QChar(static_cast<char16_t>(code)));
    }
}

// Whether every byte is part of a UTF-8 character.
inline bool isUtf8(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = utf8Length(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The byte a lone surrogate stands for, or -1 when the character at `at` is none (a surrogate pair included).
inline int escapedByte(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    if (unit < 0xDC80 || unit > 0xDCFF)
        return -1;
    if (at > 0 && text[at - 1].isHighSurrogate())
        return -1;
    return unit - 0xDC00;
}

inline QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = utf8Length(bytes, at);
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        appendUtf8Character(text, bytes, at, length);
        at += length;
    }
    return text;
}

inline QByteArray encode(QStringView text)
{
    bool escaped = false;
    for (qsizetype at = 0; at < text.size() && !escaped; ++at)
        escaped = escapedByte(text, at) >= 0;
    if (!escaped)
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const int byte = escapedByte(text, at);
        if (byte < 0)
            continue;
        bytes.append(text.sliced(from, at - from).toUtf8());
        bytes.append(static_cast<char>(byte));
        from = at + 1;
    }
    bytes.append(text.sliced(from).toUtf8());
    return bytes;
}

// The name as it can be shown: U+FFFD for each byte that is no text.
inline QString shown(const QString &text)
{
    QString result = text;
    for (qsizetype at = 0; at < result.size(); ++at) {
        if (escapedByte(text, at) >= 0)
            result[at] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace filename
