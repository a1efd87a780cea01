/*
 * Checks the level trace widget through the heights and places its segments report and through the
 * pixels it renders. The widget joins 30 points with 29 segments. Segment 2 is the leftmost, and
 * segment 1 sits between 9 and 10. setPoints, apply with an envelope tick, and flatten all move
 * those heights. A paint counter installed as an event filter shows whether setters that change
 * nothing still cause a repaint.
 */
#include "playback/LevelTraceWidget.h"

#include <QImage>
#include <QTest>

namespace
{

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returns false so the paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Thirty points at one height make a trace lying flat at y.
std::array<int, 30> Flat(int y)
{
    std::array<int, 30> points;
    points.fill(y);
    return points;
}

// The image is filled with magenta first, so a black pixel in the result was painted by the widget
// and not left over from the image.
QImage Rendered(LevelTraceWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

} // namespace

class TestLevelTraceWidget : public QObject
{
    Q_OBJECT

private slots:
    void startsAsDesigned();
    void segmentPlaces();
    void alternativeSegmentPlaces();
    void pointsReachBothMeetingSegments();
    void flattenLaysEverySegmentAt195();
    void unmovedTickKeepsTheShape();
    void paintsOnlyWhenSomethingChanged();
    void paintsSegmentsInTheirColour();
    void alternativeLayoutEndsTheTraceEarlier();
};

// Segment 2 starts at 195 and the other 28 at 200; the loop checks every segment but 2.
void TestLevelTraceWidget::startsAsDesigned()
{
    LevelTraceWidget widget;
    QCOMPARE(widget.color(), QColor(Qt::white));
    QCOMPARE(widget.segmentY1(2), 195);
    QCOMPARE(widget.segmentY2(2), 195);
    for (int line = 1; line <= 29; ++line) {
        if (line == 2)
            continue;
        QCOMPARE(widget.segmentY1(line), 200);
        QCOMPARE(widget.segmentY2(line), 200);
    }
}

// In the default places, in twips, segment 2 runs from 0 to 40. Segment 3 starts 10 twips later at
// 50 and ends where 4 starts. Segment 1 falls between 9 (320) and 10 (410), and the last segment
// ends at 1300.
void TestLevelTraceWidget::segmentPlaces()
{
    LevelTraceWidget widget;
    QCOMPARE(widget.segmentX1(2), 0);
    QCOMPARE(widget.segmentX2(2), 40);
    QCOMPARE(widget.segmentX1(3), 50);
    QCOMPARE(widget.segmentX2(3), widget.segmentX1(4));
    QCOMPARE(widget.segmentX1(9), 320);
    QCOMPARE(widget.segmentX1(1), 360);
    QCOMPARE(widget.segmentX1(10), 410);
    QCOMPARE(widget.segmentX2(29), 1300);
}

// The alternative layout starts segment 3 at 40, moves segment 1 from 360 to 290 and ends the
// trace at 1050; switching back restores the default places.
void TestLevelTraceWidget::alternativeSegmentPlaces()
{
    LevelTraceWidget widget;
    widget.setAlternativeLayout(true);
    QCOMPARE(widget.segmentX1(2), 0);
    QCOMPARE(widget.segmentX1(3), 40);
    QCOMPARE(widget.segmentX1(1), 290);
    QCOMPARE(widget.segmentX1(10), 320);
    QCOMPARE(widget.segmentX1(29), 1010);
    QCOMPARE(widget.segmentX2(29), 1050);
    widget.setAlternativeLayout(false);
    QCOMPARE(widget.segmentX1(1), 360);
}

void TestLevelTraceWidget::pointsReachBothMeetingSegments()
{
    LevelTraceWidget widget;
    std::array<int, 30> points;
    // Each point is 7 above the one before it (100, 107, ...), so every comparison names exactly
    // which point feeds which end: a segment ends on the point that starts the next one in drawing
    // order, and segment 1 takes points 8 and 9.
    for (int k = 0; k < 30; ++k)
        points[k] = 100 + 7 * k;
    widget.setPoints(points);

    QCOMPARE(widget.segmentY1(2), points[0]);
    QCOMPARE(widget.segmentY2(2), points[1]);
    QCOMPARE(widget.segmentY1(3), points[1]);
    QCOMPARE(widget.segmentY2(9), points[8]);
    QCOMPARE(widget.segmentY1(1), points[8]);
    QCOMPARE(widget.segmentY2(1), points[9]);
    QCOMPARE(widget.segmentY1(10), points[9]);
    QCOMPARE(widget.segmentY2(28), points[28]);
    QCOMPARE(widget.segmentY1(29), points[28]);
    QCOMPARE(widget.segmentY2(29), points[29]);
}

void TestLevelTraceWidget::flattenLaysEverySegmentAt195()
{
    LevelTraceWidget widget;
    TraceState state;
    // At level 100 the first point is drawn at 350, away from both 200 and 195, so the flatten
    // below visibly moves it.
    widget.apply(EnvelopeTraceTick(state, 100.0f));
    QCOMPARE(widget.segmentY1(2), 350);
    widget.flatten();
    for (int line = 1; line <= 29; ++line) {
        QCOMPARE(widget.segmentY1(line), 195);
        QCOMPARE(widget.segmentY2(line), 195);
    }
}

void TestLevelTraceWidget::unmovedTickKeepsTheShape()
{
    LevelTraceWidget widget;
    TraceState state;
    widget.apply(EnvelopeTraceTick(state, 80.0f));
    // Line6 is segment 5, from point 4 (even, below the centre line at phase 0) to point 5.
    QCOMPARE(widget.segmentY1(2), 200);
    QCOMPARE(widget.segmentY1(6), 200 + 110);
    QCOMPARE(widget.segmentY2(6), 200 - 100);

    // Two ticks at level 0 leave segment 6 as the tick at 80 drew it, rather than pulling it back
    // to the centre.
    widget.apply(EnvelopeTraceTick(state, 0.0f));
    widget.apply(EnvelopeTraceTick(state, 0.0f));
    QCOMPARE(widget.segmentY1(6), 200 + 110);
    QCOMPARE(widget.segmentY2(6), 200 - 100);
}

void TestLevelTraceWidget::paintsOnlyWhenSomethingChanged()
{
    LevelTraceWidget widget;
    widget.resize(widget.sizeHint());
    PaintCounter counter;
    widget.installEventFilter(&counter);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The first paint comes from showing the window; the counts below are taken against it.
    QTRY_VERIFY(counter.paints > 0);

    widget.setPoints(Flat(260));
    QTRY_VERIFY(counter.paints > 1);

    // The same points, the colour the widget starts with and the layout it starts in are none of
    // them a change, so no paint may arrive within 100 ms.
    const int settled = counter.paints;
    widget.setPoints(Flat(260));
    widget.setColor(Qt::white);
    widget.setAlternativeLayout(false);
    QTest::qWait(100);
    QCOMPARE(counter.paints, settled);

    widget.setColor(Qt::green);
    QTRY_VERIFY(counter.paints > settled);
}

void TestLevelTraceWidget::paintsSegmentsInTheirColour()
{
    LevelTraceWidget widget;
    // At 15 twips a pixel the 1300-twip default trace ends near pixel 86, so 88 by 28 pixels holds
    // it whole.
    widget.resize(88, 28);
    const QColor green(0, 255, 0);
    widget.setColor(green);
    // Y 300 twips is pixel row 20.
    widget.setPoints(Flat(300));
    const QImage image = Rendered(widget);

    for (int x : {0, 1, 20, 43, 60, 86})
        QCOMPARE(image.pixelColor(x, 20), green);
    // Two rows above and below the line stay black: the trace is drawn thin and the background is
    // painted.
    for (int x : {0, 43, 86}) {
        QCOMPARE(image.pixelColor(x, 18), QColor(Qt::black));
        QCOMPARE(image.pixelColor(x, 22), QColor(Qt::black));
    }

    // A single segment lifted: Line1, segment 9, spans 360 to 400 twips, pixels 24 to 27.
    std::array<int, 30> points = Flat(300);
    // Points 8 and 9 are both ends of Line1, so it lies level at 60 twips, pixel row 4. Pixel 60
    // (900 twips) lies well away and stays at row 20.
    points[8] = 60;
    points[9] = 60;
    widget.setPoints(points);
    const QImage lifted = Rendered(widget);
    QCOMPARE(lifted.pixelColor(25, 4), green);
    QCOMPARE(lifted.pixelColor(25, 20), QColor(Qt::black));
    QCOMPARE(lifted.pixelColor(60, 4), QColor(Qt::black));
    QCOMPARE(lifted.pixelColor(60, 20), green);
}

void TestLevelTraceWidget::alternativeLayoutEndsTheTraceEarlier()
{
    LevelTraceWidget widget;
    widget.resize(88, 28);
    widget.setColor(Qt::red);
    widget.setPoints(Flat(300));
    // Pixel 80 is 1200 twips, inside the default trace that ends at 1300.
    QCOMPARE(Rendered(widget).pixelColor(80, 20), QColor(Qt::red));

    // The alternative trace ends at 1050 twips, pixel 70.
    widget.setAlternativeLayout(true);
    const QImage image = Rendered(widget);
    QCOMPARE(image.pixelColor(65, 20), QColor(Qt::red));
    QCOMPARE(image.pixelColor(80, 20), QColor(Qt::black));
}

QTEST_MAIN(TestLevelTraceWidget)
#include "tst_leveltracewidget.moc"
