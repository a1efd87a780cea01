// The surfaces that the toolkit draws (the Tools menu, the message boxes, the directory panel's lists and keys)
// in the skin's dark colours and sans face, like every surface the program draws from its pictures.

#include "playback/ToolsMenu.h"
#include "AppHarness.h"

#include "base/MessageSeam.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/FolderListBox.h"
#include "playlist/frmPlaylist.h"

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>

namespace
{

struct Tones {
    double meanLightness = 0; // 0 ... 255
    int lightestLightness = 0;
};

Tones tonesOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            sum += lightness;
            lightest = std::max(lightest, lightness);
        }
    }
    return {sum / (image.width() * image.height()), lightest};
}

// The message box as the program shows it, taken while it is open.
QImage messageBoxPicture()
{
    QImage picture;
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

} // namespace

class TestSkinStyle : public QObject
{
    Q_OBJECT

private slots:
    void surfacesAreDarkWithLightText_data();
    void surfacesAreDarkWithLightText();
    void panelKeysInTheSansFace();
};

void TestSkinStyle::surfacesAreDarkWithLightText_data()
{
    QTest::addColumn<QString>("surface");
    for (const char *surface : {"Tools menu", "Velloro Tools submenu", "message box", "drive list", "folder list"}) {
        QTest::newRow(surface) << QString::fromLatin1(surface);
    }
}

void TestSkinStyle::surfacesAreDarkWithLightText()
{
    QFETCH(QString, surface);
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    DirectoryPanel *panel = h.program->directoryPanel();
    panel->openPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&h.program->playlistWindow()));

    QImage picture;
    if (surface == QLatin1String("Tools menu") || surface == QLatin1String("Velloro Tools submenu")) {
        ToolsMenu &tools = h.program->toolsMenu();
        QMenu *menu = surface == QLatin1String("Tools menu") ? tools.mnuFile : tools.munTools;
        menu->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        picture = menu->grab().toImage();
        menu->close();
    } else if (surface == QLatin1String("message box")) {
        picture = messageBoxPicture();
    } else if (surface == QLatin1String("drive list")) {
        picture = panel->Drive1->grab().toImage();
    } else {
        picture = panel->Dir1->grab().toImage();
    }
    QVERIFY(!picture.isNull());
    if (const QString folder = qEnvironmentVariable("VELLORO_SCREENSHOTS");
        !folder.isEmpty() && QDir().mkpath(folder)) {
        picture.save(QDir(folder).filePath(QStringLiteral("style-") + QString(surface).replace(' ', '-') + ".png"));
    }
    const Tones tones = tonesOf(picture);
    QVERIFY2(tones.meanLightness < 80, qPrintable(QString::number(tones.meanLightness)));
    // Its texts are drawn light on it.
    QVERIFY2(tones.lightestLightness > 200, qPrintable(QString::number(tones.lightestLightness)));
}

void TestSkinStyle::panelKeysInTheSansFace()
{
    AppHarness h;
    DirectoryPanel *panel = h.program->directoryPanel();
    for (const QPushButton *key : {panel->Command1, panel->Command2}) {
        const QString family = QFontInfo(key->font()).family();
        QVERIFY2(!family.contains(QLatin1String("Serif")) || family.contains(QLatin1String("Sans")),
                 qPrintable(family));
        QVERIFY(key->fontMetrics().horizontalAdvance(key->text()) + 2 <= key->width());
    }
}

QTEST_MAIN(TestSkinStyle)
#include "tst_skinstyle.moc"
