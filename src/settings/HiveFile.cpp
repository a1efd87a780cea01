/*
 * Converts raw bytes of a REGEDIT4 text file into a HiveContent and back again. parseHive caps the
 * size, decodes the bytes as strict UTF-8, and then hands the text to HiveParser. HiveParser walks
 * the text with a single cursor, pos_, and looks at the first non-blank character of each line to
 * pick a section header, a value line, a comment or an empty line. The current section carries
 * over from its header to the value lines after it. Anything unexpected ends the parse with
 * nullopt rather than a partial hive. formatHive writes the same form, using the two escapes that
 * quoted() accepts.
 */
#include "settings/HiveFile.h"

#include "settings/RootKeys.h"

#include <QStringDecoder>

namespace registry
{

namespace
{

bool isBlank(QChar c)
{
    // A newline is not blank because it ends a line, but '\r' is, so in a CRLF ending the '\r' is
    // skipped and the '\n' then ends the line.
    return c == u' ' || c == u'\t' || c == u'\r';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A section path is a root name, then sub-key names that are not empty.
bool isKeyPath(const QString &path)
{
    // "HKEY_USERS\\A" splits into two parts; a trailing or doubled backslash yields an empty part,
    // and the path is rejected.
    const QStringList parts = path.split(u'\\');
    if (rootKeyHandle(parts.first()) == 0)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            return false;
    }
    return true;
}

// Reads the decoded text once from start to end; any step that finds something else gives up the whole file.
class HiveParser
{
public:
    explicit HiveParser(const QString &text) : text_(text) {}

    std::optional<HiveContent> parse()
    {
        // The header must be exactly these eight characters with only blanks after them on the
        // line, so "REGEDIT45" fails at the '5'.
        if (!text_.startsWith(u"REGEDIT4"))
            return std::nullopt;
        pos_ = 8;
        if (!endOfLine())
            return std::nullopt;
        HiveContent content;
        // The section stays empty until the first header, which is how a value line before any
        // header is rejected below.
        QString section;
        while (!atEnd()) {
            skipBlanks();
            if (atEnd())
                break;
            const QChar c = text_[pos_];
            if (c == u'\n') {
                ++pos_;
            } else if (c == u';') {
                skipLine();
            } else if (c == u'[') {
                if (!sectionHeader(section))
                    return std::nullopt;
                // ensure is called at the header as well as for each value, so a section with no
                // value lines is still reached.
                content.ensure(section);
            } else if (c == u'"' || c == u'@') {
                HiveValue value;
                if (section.isEmpty() || !valueLine(value))
                    return std::nullopt;
                content.ensure(section).set(value);
            } else {
                return std::nullopt;
            }
        }
        return content;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(text_[pos_]))
            ++pos_;
    }

    void skipLine()
    {
        const qsizetype end = text_.indexOf(u'\n', pos_);
        // A last line with no newline moves the cursor to the end of the text.
        pos_ = end < 0 ? text_.size() : end + 1;
    }

    // Only blanks may follow on the line.
    bool endOfLine()
    {
        skipBlanks();
        if (atEnd())
            return true;
        if (text_[pos_] != u'\n')
            return false;
        ++pos_;
        return true;
    }

    bool sectionHeader(QString &section)
    {
        const qsizetype end = text_.indexOf(u'\n', pos_);
        const qsizetype lineEnd = end < 0 ? text_.size() : end;
        qsizetype last = lineEnd;
        // Trailing blanks are trimmed before the closing bracket is checked. "[]" passes the
        // length test but yields an empty section, which isKeyPath rejects because no root is
        // named "".
        while (last > pos_ && isBlank(text_[last - 1]))
            --last;
        if (last - pos_ < 2 || text_[last - 1] != u']')
            return false;
        section = text_.mid(pos_ + 1, last - pos_ - 2);
        pos_ = end < 0 ? text_.size() : end + 1;
        return isKeyPath(section);
    }

    bool quoted(QString &out)
    {
        // The caller stands on the opening quote. A newline inside the quotes is kept as text, so
        // a value may span lines. A text with no closing quote fails.
        ++pos_; // the opening quote
        while (!atEnd()) {
            const QChar c = text_[pos_++];
            if (c == u'"')
                return true;
            if (c == u'\\') {
                if (atEnd())
                    return false;
                const QChar escaped = text_[pos_++];
                if (escaped != u'\\' && escaped != u'"')
                    return false;
                out += escaped;
            } else {
                out += c;
            }
        }
        return false;
    }

    bool number(quint32 &out)
    {
        static constexpr QStringView prefix = u"dword:";
        if (!QStringView(text_).mid(pos_).startsWith(prefix, Qt::CaseInsensitive))
            return false;
        pos_ += prefix.size();
        const qsizetype start = pos_;
        // Scanning stops at the ninth digit, so nine or more hex digits fail instead of
        // overflowing; with at most eight, for example "dword:0000000f" gives 15, the result
        // always fits in 32 bits.
        while (!atEnd() && isHexDigit(text_[pos_]) && pos_ - start < 9)
            ++pos_;
        const qsizetype digits = pos_ - start;
        if (digits < 1 || digits > 8)
            return false;
        out = QStringView(text_).mid(start, digits).toUInt(nullptr, 16);
        return true;
    }

    bool valueLine(HiveValue &value)
    {
        // '@' leaves the name empty, and formatHive writes an empty name back as '@'.
        if (text_[pos_] == u'@')
            ++pos_;
        else if (!quoted(value.name))
            return false;
        // No blanks are allowed around '='.
        if (atEnd() || text_[pos_] != u'=')
            return false;
        ++pos_;
        if (atEnd())
            return false;
        // The value's kind follows from the first character after '=': a quote means text,
        // anything else must be a dword.
        if (text_[pos_] == u'"') {
            value.type = kind::Text;
            if (!quoted(value.text))
                return false;
        } else {
            value.type = kind::Number;
            if (!number(value.number))
                return false;
        }
        return endOfLine();
    }

    // A reference to the caller's text, so a parser must not outlive it; parseHive keeps its
    // decoded text alive for the whole parse.
    const QString &text_;
    qsizetype pos_ = 0;
};

QString quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace

std::optional<HiveContent> parseHive(QByteArrayView bytes)
{
    // The size is checked before decoding, so an oversized file is never decoded.
    if (bytes.size() > MaxHiveFileBytes)
        return std::nullopt;
    // Zero bytes give an empty hive without any header check.
    if (bytes.isEmpty())
        return HiveContent();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return HiveParser(text).parse();
}

QByteArray formatHive(const HiveContent &content)
{
    QString out = QStringLiteral("REGEDIT4\n\n");
    for (const HiveKey &key : content.keys()) {
        out += u'[' + key.path() + QStringLiteral("]\n");
        for (const HiveValue &value : key.values()) {
            out += value.name.isEmpty() ? QStringLiteral("@") : quote(value.name);
            out += u'=';
            if (value.type == kind::Number)
                out += QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
            else
                out += quote(value.text);
            out += u'\n';
        }
        // A blank line follows each section.
        out += u'\n';
    }
    return out.toUtf8();
}

} // namespace registry
