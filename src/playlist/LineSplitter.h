#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <limits>

// Cuts a byte stream, fed in pieces of any size, into lines. A line ends at CR, at LF or at CR LF, also when the
// CR and the LF arrive in different pieces. The text after the last line end is a line of its own unless it is
// empty, so a file that ends with a line end has no extra empty line.
//
// A line of more than maxLineBytes bytes (its line end not counted) is passed over: it is never handed on and
// never held whole, only counted, so a splitter never holds more than maxLineBytes, whatever the stream.
class LineSplitter
{
public:
    explicit LineSplitter(qsizetype maxLineBytes = std::numeric_limits<qsizetype>::max()) : maxLineBytes_(maxLineBytes)
    {
    }

    template <typename OnLine> void feed(QByteArrayView piece, OnLine &&onLine)
    {
        const char *const begin = piece.data();
        const char *const end = begin + piece.size();
        const char *start = begin;
        if (skipLf_ && start != end) {
            skipLf_ = false;
            if (*start == '\n')
                ++start;
        }
        // The next CR and the next LF at or after `start`, found with memchr: most of a piece is text.
        const char *cr = find(start, end, '\r');
        const char *lf = find(start, end, '\n');
        while (true) {
            const char *const lineEnd = cr < lf ? cr : lf;
            if (lineEnd == end)
                break;
            line(start, lineEnd, onLine);
            start = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (start == end)
                    skipLf_ = true;
                else if (*start == '\n')
                    ++start;
            }
            if (cr < start)
                cr = find(start, end, '\r');
            if (lf < start)
                lf = find(start, end, '\n');
        }
        take(start, end);
    }

    template <typename OnLine> void finish(OnLine &&onLine)
    {
        if (!pending_.isEmpty() || overlong_)
            endLine(onLine);
        pending_.clear();
        skipLf_ = false;
    }

    // How many lines have ended so far, the ones passed over included: 0 while the first line is handed on.
    qsizetype lines() const { return lines_; }
    // How many lines were passed over for their length.
    qsizetype overlongLines() const { return overlongLines_; }

private:
    static const char *find(const char *from, const char *end, char c)
    {
        if (from == end)
            return end;
        const void *found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char *>(found) : end;
    }

    // A line that ends in this piece: handed on in place when it lies wholly in the piece.
    template <typename OnLine> void line(const char *from, const char *to, OnLine &&onLine)
    {
        if (overlong_ || !pending_.isEmpty()) {
            take(from, to);
            endLine(onLine);
        } else if (to - from <= maxLineBytes_) {
            onLine(QByteArrayView(from, to - from));
            ++lines_;
        } else {
            ++overlongLines_;
            ++lines_;
        }
    }

    // Adds bytes of the line under way, or drops the line once it is too long.
    void take(const char *from, const char *to)
    {
        if (overlong_ || from == to)
            return;
        if (to - from > maxLineBytes_ - pending_.size()) {
            overlong_ = true;
            pending_.clear();
            return;
        }
        pending_.append(from, to - from);
    }

    template <typename OnLine> void endLine(OnLine &&onLine)
    {
        if (overlong_) {
            overlong_ = false;
            ++overlongLines_;
        } else {
            onLine(QByteArrayView(pending_));
        }
        ++lines_;
        pending_.resize(0);
    }

    qsizetype maxLineBytes_;
    QByteArray pending_;
    // The line under way has passed the limit: the rest of it, up to its line end, is skipped.
    bool overlong_ = false;
    // The last piece ended with a CR: an LF at the start of the next piece belongs to that line end.
    bool skipLf_ = false;
    qsizetype lines_ = 0;
    qsizetype overlongLines_ = 0;
};
