// The level display's pictures on a real X server: the trace and the readout go straight to the screen while they
// change, pixel for pixel what their widgets paint, and the window's own buffer catches up once they stop, so that
// an uncovered window shows the last picture again.

#include "base/CachedLabel.h"
#include "base/DirectPicture.h"
#include "playback/LevelReadout.h"
#include "playback/LevelTraceWidget.h"
#include "support/DesktopRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace
{

// Counts the paints a widget receives from the program's own repaints (not from a test's grab).
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool grabbing = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !grabbing)
            ++paints;
        return false;
    }
};

// A window with a ground that is not plain, as the skin's: a readout over it must carry it in its picture.
class Ground : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x30, 0x33, 0x38));
        gradient.setColorAt(1, QColor(0x60, 0x40, 0x20));
        painter.fillRect(rect(), gradient);
    }
};

// What the X server shows in the widget's rectangle now.
QImage onScreen(const QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the widget paints, with what lies in front of it.
QImage painted(QWidget *widget, PaintCounter &counter)
{
    counter.grabbing = true;
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    counter.grabbing = false;
    return image;
}

std::array<int, 30> Wave(int phase)
{
    std::array<int, 30> points;
    for (int i = 0; i < 30; ++i) {
        points[static_cast<std::size_t>(i)] = 45 + ((i * 37 + phase * 53) % 330);
    }
    return points;
}

struct TestDisplay {
    Ground window;
    QWidget *panel;
    LevelTraceWidget *trace;
    CachedLabel *front;
    CachedLabel *readout;
    PaintCounter tracePaints;

    TestDisplay()
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(240, 110);
        panel = new QWidget(&window);
        panel->setGeometry(12, 40, 88, 28);
        trace = new LevelTraceWidget(panel);
        trace->setGeometry(panel->rect());
        trace->setColor(QColor(0x40, 0xe0, 0x60));
        front = new CachedLabel(QStringLiteral("15"), panel);
        front->setAttribute(Qt::WA_TranslucentBackground);
        QPalette grey = front->palette();
        grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        front->setPalette(grey);
        front->move(0, 0);
        front->adjustSize();
        trace->setFrontElement(front);
        readout = new CachedLabel(QStringLiteral("0"), &window);
        QFont bold = readout->font();
        bold.setBold(true);
        readout->setFont(bold);
        QPalette red = readout->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        readout->setPalette(red);
        readout->move(150, 20);
        readout->setMinimumWidth(30);
        readout->adjustSize();
        readout->setOverStillGround(true);
        trace->installEventFilter(&tracePaints);
    }

    // Shown, with the trace on the screen as its widget paints it, and no paint counted yet.
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(onScreen(panel), painted(panel, tracePaints));
        tracePaints.paints = 0;
    }
};

} // namespace

class TestDirectPictures : public QObject
{
    Q_OBJECT

private slots:
    void traceGoesStraightToTheScreen();
    void windowCatchesUpOnlyOnceTheTraceRests();
    void uncoveredWindowShowsTheLastTrace();
    void readoutGoesStraightToTheScreen();
    void hiddenWindowTakesTheOrdinaryWay();
};

void TestDirectPictures::traceGoesStraightToTheScreen()
{
    TestDisplay d;
    d.show();
    for (int phase = 1; phase <= 4; ++phase) {
        QVERIFY(d.trace->setPoints(Wave(phase)));
        DirectPicture::send();
        QTRY_COMPARE(onScreen(d.panel), painted(d.panel, d.tracePaints));
    }
    QCOMPARE(d.tracePaints.paints, 0);

    // A new text in front of the trace is in the next picture.
    d.front->setText(QStringLiteral("150"));
    d.front->adjustSize();
    QTRY_VERIFY(d.tracePaints.paints > 0);
    QVERIFY(d.trace->setPoints(Wave(5)));
    DirectPicture::send();
    QTRY_COMPARE(onScreen(d.panel), painted(d.panel, d.tracePaints));
}

// A trace that moves for longer than the settling time is not repainted the ordinary way in between; once it rests,
// the window catches up within the settling time.
void TestDirectPictures::windowCatchesUpOnlyOnceTheTraceRests()
{
    TestDisplay d;
    d.show();
    QElapsedTimer moving;
    moving.start();
    for (int phase = 1; moving.elapsed() < 3 * DirectPicture::SettleMs; ++phase) {
        QVERIFY(d.trace->setPoints(Wave(phase)));
        DirectPicture::send();
        QTest::qWait(15);
    }
    QCOMPARE(d.tracePaints.paints, 0);
    QElapsedTimer resting;
    resting.start();
    QTRY_VERIFY(d.tracePaints.paints > 0);
    QVERIFY(resting.elapsed() >= DirectPicture::SettleMs - 20);
    QCOMPARE(onScreen(d.panel), painted(d.panel, d.tracePaints));
}

// A window uncovered after the trace has stopped shows the trace's last picture from its own buffer.
void TestDirectPictures::uncoveredWindowShowsTheLastTrace()
{
    TestDisplay d;
    d.show();
    QVERIFY(d.trace->setPoints(Wave(7)));
    DirectPicture::send();
    QTRY_COMPARE(onScreen(d.panel), painted(d.panel, d.tracePaints));
    QCOMPARE(d.tracePaints.paints, 0);
    QTRY_VERIFY(d.tracePaints.paints > 0); // the settling repaint

    QWidget cover(nullptr, Qt::ToolTip);
    cover.setStyleSheet(QStringLiteral("background: #ff00ff"));
    cover.setAutoFillBackground(true);
    cover.setGeometry(QRect(d.window.mapToGlobal(QPoint()), d.window.size()));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTRY_VERIFY(onScreen(d.panel).pixelColor(44, 14) == QColor(0xff, 0x00, 0xff));
    const int paintsBefore = d.tracePaints.paints;
    cover.hide();
    QTRY_COMPARE(onScreen(d.panel), painted(d.panel, d.tracePaints));
    // Uncovering flushes the window's buffer; nothing needed painting again.
    QCOMPARE(d.tracePaints.paints, paintsBefore);
}

void TestDirectPictures::readoutGoesStraightToTheScreen()
{
    TestDisplay d;
    LevelReadout readout(d.readout);
    d.show();
    QTRY_COMPARE(onScreen(d.readout), d.readout->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // Another number of digits resizes the label: the ordinary way, at once.
    readout.show(QStringLiteral("57"));
    QCOMPARE(d.readout->text(), QStringLiteral("57"));
    QTRY_COMPARE(onScreen(d.readout),
                 d.readout->stillPicture(QStringLiteral("57")).convertToFormat(QImage::Format_RGB32));

    // As many digits: the kept picture goes to the screen, the label's text follows when the readings stop.
    for (const QString &reading : {QStringLiteral("63"), QStringLiteral("48"), QStringLiteral("71")}) {
        readout.show(reading);
        DirectPicture::send();
        QCOMPARE(readout.shown(), reading);
        QCOMPARE(d.readout->text(), QStringLiteral("57"));
        QTRY_COMPARE(onScreen(d.readout), d.readout->stillPicture(reading).convertToFormat(QImage::Format_RGB32));
    }
    QTRY_COMPARE(d.readout->text(), QStringLiteral("71"));
    QCOMPARE(readout.shown(), QStringLiteral("71"));
    QTRY_COMPARE(onScreen(d.readout), d.readout->grab().toImage().convertToFormat(QImage::Format_RGB32));

    readout.show(QStringLiteral("100"));
    QCOMPARE(d.readout->text(), QStringLiteral("100"));
}

void TestDirectPictures::hiddenWindowTakesTheOrdinaryWay()
{
    TestDisplay d;
    LevelReadout readout(d.readout);
    readout.show(QStringLiteral("12"));
    readout.show(QStringLiteral("34"));
    QCOMPARE(d.readout->text(), QStringLiteral("34"));
    QVERIFY(d.trace->setPoints(Wave(2)));
    QCOMPARE(d.trace->segmentY1(2), Wave(2)[0]);
}

VELLORO_DESKTOP_MAIN(TestDirectPictures)
#include "tst_directpictures.moc"
