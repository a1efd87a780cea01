// Where a placed window goes so that it lies on the screen's free area.

#include "base/ScreenFit.h"

#include <QTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void keepOnArea_data();
    void keepOnArea();
};

void TestScreenFit::keepOnArea_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("kept");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("inside stays") << QRect(100, 100, 270, 129) << screen << QRect(100, 100, 270, 129);
    QTest::newRow("above the top comes down") << QRect(100, -40, 270, 129) << screen << QRect(100, 0, 270, 129);
    QTest::newRow("past the right edge comes back") << QRect(1200, 10, 270, 129) << screen << QRect(1010, 10, 270, 129);
    QTest::newRow("past the bottom comes up") << QRect(10, 750, 270, 129) << screen << QRect(10, 671, 270, 129);
    QTest::newRow("left of the screen comes right") << QRect(-5, 10, 270, 129) << screen << QRect(0, 10, 270, 129);
    QTest::newRow("exactly the area") << screen << screen << screen;
    // Preferences (702 x 820 device pixels) at scale factor 2 on a 1280 x 800 screen: 351 x 410 on 640 x 400. Too
    // tall for the screen, it keeps its top on it rather than being centred at y = -5.
    QTest::newRow("taller than the screen, top kept")
        << QRect(72, -5, 351, 410) << QRect(0, 0, 640, 400) << QRect(72, 0, 351, 410);
    QTest::newRow("taller and below, top kept")
        << QRect(72, 30, 351, 410) << QRect(0, 0, 640, 400) << QRect(72, 0, 351, 410);
    QTest::newRow("wider than the screen, left kept")
        << QRect(-20, 10, 700, 100) << QRect(0, 0, 640, 400) << QRect(0, 10, 700, 100);
    // A panel at the top and a second screen to the right: the free area does not start at 0, 0.
    QTest::newRow("below a top panel") << QRect(1400, 0, 270, 129) << QRect(1280, 28, 1920, 1052)
                                       << QRect(1400, 28, 270, 129);
    QTest::newRow("off the second screen's right")
        << QRect(3100, 500, 270, 129) << QRect(1280, 28, 1920, 1052) << QRect(2930, 500, 270, 129);
    QTest::newRow("no area: left alone") << QRect(-50, -50, 270, 129) << QRect() << QRect(-50, -50, 270, 129);
}

void TestScreenFit::keepOnArea()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QTEST(KeepOnArea(window, area), "kept");
}

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
