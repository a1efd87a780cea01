// The trace's hand-drawn picture against what a painter draws for the same lines and the same front element.

#include "playback/TracePicture.h"

#include <QPainter>
#include <QTest>

namespace
{

// Fully opaque (alpha byte ff), so the painter's pen lays it down unblended and each pixel can be
// compared exactly.
constexpr QRgb Green = 0xff40e060;

QImage Painted(const std::vector<QLine> &lines)
{
    // The reference: lines drawn by a QPainter with a one-pixel pen and no antialiasing hint, on
    // black.
    QImage picture(88, 28, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor::fromRgb(Green), 1));
    painter.drawLines(lines.data(), int(lines.size()));
    return picture;
}

QImage Drawn(const std::vector<QLine> &lines)
{
    QImage picture(88, 28, QImage::Format_RGB32);
    // Starts magenta, not black, so any pixel DrawTracePicture leaves unpainted shows up as a
    // difference against Painted's black background.
    picture.fill(Qt::magenta);
    DrawTracePicture(picture, lines, Green);
    return picture;
}

// Every pixel that differs, for a readable failure.
QString Differences(const QImage &expected, const QImage &actual)
{
    QStringList places;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                places << QStringLiteral("(%1,%2)").arg(x).arg(y);
            }
        }
    }
    // Positions are joined by spaces; an empty string means the pictures match, which the tests
    // compare against.
    return places.join(u' ');
}

} // namespace

class TestTracePicture : public QObject
{
    Q_OBJECT

private slots:
    void linesAsAPainterDrawsThem_data();
    void linesAsAPainterDrawsThem();
    void everyLineFromOnePoint();
    void frontLaidOverAsAPainterLaysIt();
};

void TestTracePicture::linesAsAPainterDrawsThem_data()
{
    QTest::addColumn<std::vector<QLine>>("lines");
    QTest::newRow("flat") << std::vector<QLine>{QLine(0, 13, 3, 13), QLine(3, 13, 6, 13)};
    QTest::newRow("steep, up and down") << std::vector<QLine>{QLine(3, 2, 6, 25), QLine(6, 25, 9, 1)};
    QTest::newRow("right to left") << std::vector<QLine>{QLine(40, 20, 37, 3), QLine(30, 9, 5, 14)};
    QTest::newRow("shallow and diagonal") << std::vector<QLine>{QLine(3, 2, 15, 5), QLine(20, 20, 27, 13)};
    QTest::newRow("upright and a point") << std::vector<QLine>{QLine(50, 0, 50, 27), QLine(60, 7, 60, 7)};
    // Each line crosses an edge of the 88 x 28 picture, so its clipped part must match the
    // painter's.
    QTest::newRow("ends a pixel outside")
        << std::vector<QLine>{QLine(84, -1, 87, 28), QLine(-1, 5, 2, -1), QLine(86, 14, 89, 20)};
    // The Player's trace at its highest reading: 29 segments, 40 twips wide, from -1 to 28 pixels.
    std::vector<QLine> zigzag;
    // Segment p runs from x = 3p to 3p + 3, so segment 28 ends at x = 87, the last column.
    for (int p = 0; p < 29; ++p) {
        const int x1 = p * 3;
        // Even segments go from 28 down to -1 and odd ones back up, so each segment starts where
        // the previous one ended.
        zigzag.emplace_back(x1, p % 2 ? -1 : 28, x1 + 3, p % 2 ? 28 : -1);
    }
    QTest::newRow("full zig-zag") << zigzag;
}

void TestTracePicture::linesAsAPainterDrawsThem()
{
    QFETCH(std::vector<QLine>, lines);
    const QImage drawn = Drawn(lines);
    QCOMPARE(Differences(Painted(lines), drawn), QString());
    // The first line's start must be drawn green; "ends a pixel outside" starts at (84,-1),
    // outside the picture, so that case is skipped.
    QVERIFY(!drawn.rect().contains(lines.front().p1()) || drawn.pixel(lines.front().p1()) == Green);
}

// Lines from one point to every end around it, each alone: every slope in both directions, as in the trace.
void TestTracePicture::everyLineFromOnePoint()
{
    // Ends from -1 to 88 across and -1 to 28 down, one pixel past each edge: 90 x 30 = 2700 lines,
    // each compared on its own.
    for (int y2 = -1; y2 <= 28; ++y2) {
        for (int x2 = -1; x2 <= 88; ++x2) {
            const std::vector<QLine> line{QLine(43, 12, x2, y2)};
            const QString differences = Differences(Painted(line), Drawn(line));
            QVERIFY2(differences.isEmpty(),
                     qPrintable(QStringLiteral("to (%1,%2): %3").arg(x2).arg(y2).arg(differences)));
        }
    }
}

// A front element with every kind of pixel: clear, solid and the blended edges of its text, partly off the picture.
void TestTracePicture::frontLaidOverAsAPainterLaysIt()
{
    // Premultiplied ARGB: the antialiased text and the translucent ellipse give partly transparent
    // pixels, and the white 2 x 2 corner gives fully opaque ones.
    QImage front(24, 12, QImage::Format_ARGB32_Premultiplied);
    front.fill(Qt::transparent);
    {
        QPainter painter(&front);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(front.rect(), Qt::AlignCenter, QStringLiteral("150"));
        painter.setBrush(QColor(200, 30, 90, 140));
        painter.drawEllipse(QRectF(14.3, 1.6, 9, 9));
        painter.fillRect(0, 0, 2, 2, Qt::white);
    }
    const std::vector<QLine> lines{QLine(0, 3, 30, 9), QLine(5, 0, 8, 27), QLine(70, 2, 86, 27)};

    // Offset (-5,-3) pushes the 24 x 12 front past the top-left corner, and (75,20) pushes it past
    // the right and bottom edges (99 > 88, 32 > 28).
    for (const QPoint at : {QPoint(0, 0), QPoint(3, 8), QPoint(-5, -3), QPoint(75, 20)}) {
        QImage expected = Painted(lines);
        {
            QPainter painter(&expected);
            painter.drawImage(at, front);
        }
        QImage drawn = Drawn(lines);
        // Must give the same pixels as the painter's default source-over drawImage above.
        FrontPixels(front).drawOver(drawn, at);
        QVERIFY2(Differences(expected, drawn).isEmpty(), qPrintable(Differences(expected, drawn)));
        // Shows the front really changed the picture at this offset, so the match above is not
        // empty.
        QVERIFY(expected != Painted(lines));
    }
}

QTEST_MAIN(TestTracePicture)
#include "tst_tracepicture.moc"
