// The skin pictures drawn when the program is built: each must be exactly what the running program would draw
// from the SVG at that size, and the usual layout must show every window without reading a drawing.

#include "base/BuiltPictures.h"
#include "base/Skin.h"
#include "codec/frmDecoder.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "shade/Shade.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtTest>

namespace
{

// Draws one SVG group the way the test expects the running program to: the group `id` is scaled to
// fill the whole `size`, over a transparent ground, in premultiplied ARGB. The ground is filled
// first because a new QImage holds undefined pixels.
QImage drawnFromSvg(const QString &svg, const QString &id, const QSize &size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, id, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace

// Checks the skin pictures made at build time against the SVG, and checks that showing the usual
// windows never reads an SVG.
class SkinTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseSkinResources(); }

    // One row per skin file; each name is both the folder of built pictures under the prefix and
    // the SVG under ":/skin/".
    void builtPicturesMatchTheDrawing_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("player") << QStringLiteral("player.svg");
        QTest::newRow("playlist") << QStringLiteral("playlist.svg");
        QTest::newRow("preferences") << QStringLiteral("preferences.svg");
        QTest::newRow("shade") << QStringLiteral("shade.svg");
        QTest::newRow("decoder") << QStringLiteral("decoder.svg");
    }

    void builtPicturesMatchTheDrawing()
    {
        QFETCH(QString, skin);
        // Each built picture is a file named "<group>@<width>x<height>", for example
        // "imgplay@36x34" in the player folder.
        const QStringList names = QDir(skinpictures::Prefix + skin).entryList(QDir::Files);
        // A skin folder without a background picture fails here, before any per-file check runs.
        QVERIFY2(names.contains(QRegularExpression(QStringLiteral("^background@\\d+x\\d+$"))), qPrintable(skin));
        const QRegularExpression name(QStringLiteral("^(.+)@(\\d+)x(\\d+)$"));
        for (const QString &file : names) {
            const QRegularExpressionMatch parts = name.match(file);
            QVERIFY2(parts.hasMatch(), qPrintable(file));
            // Captures 2 and 3 are the width and height in the file name, so "background@400x120"
            // gives a 400 by 120 size.
            const QSize size(parts.captured(2).toInt(), parts.captured(3).toInt());
            const QImage built = skinpictures::picture(skinpictures::pictureName(skin, parts.captured(1), size), size);
            QVERIFY2(!built.isNull(), qPrintable(file));
            const QImage drawn = drawnFromSvg(QStringLiteral(":/skin/") + skin, parts.captured(1), size);
            // The built picture must equal the fresh drawing exactly, pixel for pixel, once both
            // are in the same format.
            QVERIFY2(built.convertToFormat(QImage::Format_ARGB32_Premultiplied) == drawn, qPrintable(file));
            // A picture without a transparent pixel is taken as RGB32, which draws by copying.
            bool opaque = true;
            // The `&& opaque` conditions end both loops at the first pixel whose alpha is below
            // 255.
            for (int y = 0; y < drawn.height() && opaque; ++y)
                for (int x = 0; x < drawn.width() && opaque; ++x)
                    opaque = qAlpha(drawn.pixel(x, y)) == 255;
            // The built picture is RGB32 exactly when the drawing has no transparent pixel, and
            // ARGB otherwise.
            QVERIFY2((built.format() == QImage::Format_RGB32) == opaque, qPrintable(file));
        }
    }

    // Sizes the build did not draw (other densities, high-resolution screens) come from the SVG itself.
    void otherSizesAreDrawnFromTheSvg()
    {
        Skin skin(QStringLiteral(":/skin/player.svg"));
        // 36 by 34 is a size read through the Skin object rather than from a built picture.
        const QSize other(36, 34);
        QImage painted(other, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        skin.paint(painter, QStringLiteral("imgplay"), QRectF(QPointF(0, 0), QSizeF(other)));
        // The painter must be ended before the image is compared, so that all of its drawing is in
        // `painted`.
        painter.end();
        // Shows that this paint went through the SVG drawing.
        QVERIFY(skin.drawingRead());
        QCOMPARE(painted, drawnFromSvg(QStringLiteral(":/skin/player.svg"), QStringLiteral("imgplay"), other));

        // A group the drawing does not have paints nothing.
        QImage blank(other, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QPainter onto(&blank);
        skin.paint(onto, QStringLiteral("noSuchPicture"), QRectF(QPointF(0, 0), QSizeF(other)));
        onto.end();
        // Only one inner pixel is checked; it must still be fully transparent.
        QCOMPARE(blank.pixel(10, 10), qRgba(0, 0, 0, 0));
    }

    void windowsShowWithoutReadingADrawing()
    {
        // The count of SVG readings is taken before the program is made, so that only readings
        // during this test are counted.
        const int before = Skin::drawingsRead();
        TestProgram test;
        QList<QWidget *> windows{&test.player(), &test.program->playlistWindow(), &test.program->preferences(),
                                 &test.program->shade(), &test.program->decoder()};
        for (QWidget *window : windows) {
            window->show();
            // Paints every element, buttons lit and unlit alike.
            QVERIFY(!window->grab().isNull());
        }
        // An equal count means that making, showing and grabbing all five windows read no SVG.
        QCOMPARE(Skin::drawingsRead(), before);
    }

    void programIconHasEverySize()
    {
        const QIcon icon = ProgramIcon();
        // Each size in IconSizes must be offered as a square size of the icon; a failure names the
        // size.
        for (int size : skinpictures::IconSizes) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
    }
};

QTEST_MAIN(SkinTest)
#include "tst_skin.moc"
