#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts a byte stream, fed in pieces of any size, into lines. A line ends at CR, at LF or at CR LF, also when the
// CR and the LF arrive in different pieces. The text after the last line end is a line of its own unless it is
// empty, so a file that ends with a line end has no extra empty line.
class LineSplitter
{
public:
    template <typename OnLine> void feed(QByteArrayView piece, OnLine &&onLine)
    {
        qsizetype start = 0;
        if (skipLf_ && !piece.isEmpty()) {
            skipLf_ = false;
            if (piece.front() == '\n')
                start = 1;
        }
        for (qsizetype i = start; i < piece.size(); ++i) {
            const char c = piece[i];
            if (c != '\r' && c != '\n')
                continue;
            const QByteArrayView tail = piece.sliced(start, i - start);
            if (pending_.isEmpty()) {
                onLine(tail);
            } else {
                pending_.append(tail);
                onLine(QByteArrayView(pending_));
                pending_.resize(0);
            }
            if (c == '\r') {
                if (i + 1 < piece.size()) {
                    if (piece[i + 1] == '\n')
                        ++i;
                } else {
                    skipLf_ = true;
                }
            }
            start = i + 1;
        }
        pending_.append(piece.sliced(start));
    }

    template <typename OnLine> void finish(OnLine &&onLine)
    {
        if (!pending_.isEmpty())
            onLine(QByteArrayView(pending_));
        pending_.clear();
        skipLf_ = false;
    }

private:
    QByteArray pending_;
    // The last piece ended with a CR: an LF at the start of the next piece belongs to that line end.
    bool skipLf_ = false;
};
