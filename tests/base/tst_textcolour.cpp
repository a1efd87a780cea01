// The colour a chosen text colour is drawn in on the skin's dark surfaces.

#include "base/TextColour.h"

#include <QTest>

class TestTextColour : public QObject
{
    Q_OBJECT

private slots:
    void legibleOnDark_data();
    void legibleOnDark();
    void contrastRatio();
};

void TestTextColour::legibleOnDark_data()
{
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<bool>("kept");
    const QColor glass = DarkGlass;
    const QColor graphite(0x33, 0x37, 0x3e);
    // The colours the user can choose for the Player's texts, the playlists and the level display.
    QTest::newRow("white") << QColor(0xff, 0xff, 0xff) << glass << true;
    QTest::newRow("red") << QColor(0xff, 0x00, 0x00) << glass << true;
    QTest::newRow("blue") << QColor(0x00, 0x00, 0xff) << glass << false;
    QTest::newRow("purple") << QColor(0x80, 0x80, 0xff) << glass << true;
    QTest::newRow("green") << QColor(0x00, 0xc0, 0x00) << glass << true;
    QTest::newRow("yellow") << QColor(0xff, 0xff, 0x00) << glass << true;
    QTest::newRow("grey caption") << QColor(0x80, 0x80, 0x80) << glass << true;
    // On the lighter graphite of a dialog the blue needs more light.
    QTest::newRow("blue on graphite") << QColor(0x00, 0x00, 0xff) << graphite << false;
    QTest::newRow("dark red") << QColor(0x80, 0x00, 0x00) << glass << false;
}

// A colour that reads stays as it is; one that does not keeps its hue and becomes just light enough to read.
void TestTextColour::legibleOnDark()
{
    QFETCH(QColor, chosen);
    QFETCH(QColor, surface);
    QFETCH(bool, kept);
    const QColor drawn = LegibleOnDark(chosen, surface);
    QVERIFY2(ContrastRatio(drawn, surface) >= 4.5, qPrintable(drawn.name()));
    if (kept) {
        QCOMPARE(drawn, chosen);
        return;
    }
    QCOMPARE(drawn.hsvHue(), chosen.hsvHue());
    QVERIFY2(ContrastRatio(drawn, surface) < 4.7, qPrintable(drawn.name()));
    QVERIFY(drawn.lightness() > chosen.lightness());
}

void TestTextColour::contrastRatio()
{
    QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(ContrastRatio(Qt::white, Qt::black), 21.0);
    QCOMPARE(ContrastRatio(QColor(0x33, 0x37, 0x3e), QColor(0x33, 0x37, 0x3e)), 1.0);
    // Pure blue on black, the colour that cannot be read: well under the 4.5 small text needs.
    QVERIFY(ContrastRatio(Qt::blue, Qt::black) < 2.5);
}

QTEST_APPLESS_MAIN(TestTextColour)
#include "tst_textcolour.moc"
