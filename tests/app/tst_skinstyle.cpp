// The surfaces that the toolkit draws (the Tools menu, the message boxes, the directory panel's lists and keys, the
// About and tag windows, tooltips) in the skin's dark colours and sans face, like every surface the program draws
// from its pictures.

#include "AppHarness.h"
#include "playback/ToolsMenu.h"

#include "base/MessageSeam.h"
#include "base/TextColour.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/FolderListBox.h"
#include "playlist/frmPlaylist.h"
#include "tags/Tags.h"

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace
{

// What a surface's lightness looks like, each value on QColor's 0 to 255 HSL lightness scale.
struct Tones {
    double meanLightness = 0; // 0 ... 255
    int lightestLightness = 0;
    int groundLightness = 0; // the lightness most pixels have: the surface's own
};

// Reads every pixel once, adding its lightness to a sum and to a 256-bin count. For example, a 2
// by 2 picture with lightness 30, 30, 30 and 240 gives a mean of 82.5, a lightest of 240 and a
// ground of 30.
Tones tonesOf(const QImage &picture)
{
    // Converted to RGB32 so that each pixel is read as an opaque colour.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int lightest = 0;
    std::array<int, 256> counts{};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            sum += lightness;
            lightest = std::max(lightest, lightness);
            ++counts[std::size_t(lightness)];
        }
    }
    // max_element returns the first of equal counts, so a tie goes to the darker lightness.
    const auto ground = std::max_element(counts.begin(), counts.end()) - counts.begin();
    return {sum / (image.width() * image.height()), lightest, int(ground)};
}

// The message box as the program shows it, taken while it is open.
QImage messageBoxPicture()
{
    QImage picture;
    // The zero timer fires only when the event loop runs again, which is once the box is open;
    // accepting the box then lets showOk return. If no modal widget is active, `picture` stays
    // null.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box) {
            picture = box->grab().toImage();
            box->accept();
        }
    });
    MessageSeam().showOk(QStringLiteral("Drive /media/stick not ready"));
    return picture;
}

// The tooltip the toolkit shows for `widget`, taken while it shows.
QImage toolTipPicture(QWidget *widget)
{
    // The tip is placed 2 pixels into the widget. Qt hides rather than shows a tip whose text is
    // empty, which is why the caller checks the text first.
    QToolTip::showText(widget->mapToGlobal(QPoint(2, 2)), widget->toolTip(), widget);
    QWidget *tip = nullptr;
    // No tip shown within the wait leaves `tip` null, which the caller reports.
    (void)QTest::qWaitFor([&tip] {
        // Qt's tooltip is a top-level widget of class QTipLabel; the search finds it by that class
        // name.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                tip = top;
            }
        }
        return tip != nullptr;
    });
    if (!tip) {
        return {};
    }
    const QImage picture = tip->grab().toImage();
    // Hidden again so that no tip is left on screen for a later row.
    QToolTip::hideText();
    return picture;
}

} // namespace

class TestSkinStyle : public QObject
{
    Q_OBJECT

private slots:
    void surfacesAreDarkWithLightText_data();
    void surfacesAreDarkWithLightText();
    void aboutAddressReadsOnGraphite();
    void panelKeysInTheSansFace();
};

void TestSkinStyle::surfacesAreDarkWithLightText_data()
{
    QTest::addColumn<QString>("surface");
    // The row names are also the texts the test compares against to choose a surface, so a row
    // whose name matches no branch is taken as the folder list.
    for (const char *surface : {"Tools menu", "Velloro Tools submenu", "message box", "drive list", "folder list",
                                "About window", "Tag Info window", "tooltip"}) {
        QTest::newRow(surface) << QString::fromLatin1(surface);
    }
}

void TestSkinStyle::surfacesAreDarkWithLightText()
{
    QFETCH(QString, surface);
    AppHarness h;
    // With "Check" stored as "True", the start does not show the preferences window.
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    DirectoryPanel *panel = h.program->directoryPanel();
    // Opening the panel makes its drive and folder lists. The playlist window must be exposed
    // before the lists are grabbed.
    panel->openPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&h.program->playlistWindow()));

    QImage picture;
    if (surface == QLatin1String("Tools menu") || surface == QLatin1String("Velloro Tools submenu")) {
        ToolsMenu &tools = h.program->toolsMenu();
        // "Tools menu" shows mnuFile and the submenu row shows munTools, each popped up at 20, 20
        // and closed once grabbed.
        QMenu *menu = surface == QLatin1String("Tools menu") ? tools.mnuFile : tools.munTools;
        menu->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        picture = menu->grab().toImage();
        menu->close();
    } else if (surface == QLatin1String("message box")) {
        picture = messageBoxPicture();
    } else if (surface == QLatin1String("About window")) {
        About &about = h.program->about();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        picture = about.grab().toImage();
    } else if (surface == QLatin1String("Tag Info window")) {
        Tags &tags = h.program->tags();
        tags.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tags));
        picture = tags.grab().toImage();
    } else if (surface == QLatin1String("tooltip")) {
        // Confirms the seek thumb has tooltip text, so that showText actually shows a tip.
        QCOMPARE(h.player().seekThumb->toolTip(), QStringLiteral("Seekbar"));
        picture = toolTipPicture(h.player().seekThumb);
    } else if (surface == QLatin1String("drive list")) {
        picture = panel->Drive1->grab().toImage();
    } else {
        picture = panel->Dir1->grab().toImage();
    }
    QVERIFY(!picture.isNull());
    // When VELLORO_SCREENSHOTS names a folder that exists or can be made, each picture is saved
    // there, for example as "style-Tag-Info-window.png".
    if (const QString folder = qEnvironmentVariable("VELLORO_SCREENSHOTS");
        !folder.isEmpty() && QDir().mkpath(folder)) {
        picture.save(QDir(folder).filePath(QStringLiteral("style-") + QString(surface).replace(' ', '-') + ".png"));
    }
    const Tones tones = tonesOf(picture);
    // The mean would be pulled up by the light text, so the most common lightness stands for the
    // ground.
    if (surface == QLatin1String("tooltip")) {
        // A tooltip is mostly its text: its ground is dark.
        QVERIFY2(tones.groundLightness < 80, qPrintable(QString::number(tones.groundLightness)));
    } else {
        QVERIFY2(tones.meanLightness < 80, qPrintable(QString::number(tones.meanLightness)));
    }
    // Its texts are drawn light on it.
    QVERIFY2(tones.lightestLightness > 200, qPrintable(QString::number(tones.lightestLightness)));
}

// The About window's address is blue, in a blue light enough to read on the window's graphite.
void TestSkinStyle::aboutAddressReadsOnGraphite()
{
    AppHarness h;
    About &about = h.program->about();
    // The address label's text colour and the window's ground colour are both read from the
    // palettes.
    const QColor address = about.Label3->palette().color(QPalette::WindowText);
    const QColor surface = about.palette().color(QPalette::Window);
    // A hue of 240 is pure blue on the HSV wheel.
    QCOMPARE(address.hsvHue(), 240);
    QVERIFY2(ContrastRatio(address, surface) >= 4.5, qPrintable(address.name() + QLatin1Char(' ') + surface.name()));
    QVERIFY(surface.lightness() < 80);
}

void TestSkinStyle::panelKeysInTheSansFace()
{
    AppHarness h;
    DirectoryPanel *panel = h.program->directoryPanel();
    // QFontInfo reports the family that was actually matched, not the family that was asked for.
    for (const QPushButton *key : {panel->Command1, panel->Command2}) {
        const QString family = QFontInfo(key->font()).family();
        // A family naming Serif fails unless it also names Sans: "DejaVu Serif" fails, while
        // "DejaVu Sans" passes.
        QVERIFY2(!family.contains(QLatin1String("Serif")) || family.contains(QLatin1String("Sans")),
                 qPrintable(family));
        // The label plus 2 pixels must fit the key's width, so its text is not clipped.
        QVERIFY(key->fontMetrics().horizontalAdvance(key->text()) + 2 <= key->width());
    }
}

QTEST_MAIN(TestSkinStyle)
#include "tst_skinstyle.moc"
