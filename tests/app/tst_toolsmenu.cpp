// The Tools menu held by the About window, where it opens from, what its items do, and the About window.

#include "AppHarness.h"

#include "base/SkinImage.h"
#include "base/Twips.h"
#include "codec/frmDecoder.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "tags/Tags.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{

struct MenuLine {
    QString name;
    QString caption; // "-" for a separator
};

QList<MenuLine> lines(const QMenu *menu)
{
    QList<MenuLine> result;
    for (const QAction *action : menu->actions()) {
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        result.append({name, action->isSeparator() ? QStringLiteral("-") : action->text()});
    }
    return result;
}

// Receives the addresses the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

// A started program with the preferences window already closed once.
void start(AppHarness &h)
{
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
}

} // namespace

class TestToolsMenu : public QObject
{
    Q_OBJECT

private slots:
    void itemsInOrder();
    void aboutWindowIsCreatedHiddenByTheFirstOpening();
    void toolsPictureStaysHiddenWhileTheMenuIsOpen();
    void volumeItemsStepBy25();
    void itemsThatShowWindows();
    void tagAndDecoderItems();
    void aboutWindow();
    void webAddressOpensInTheBrowser();
};

void TestToolsMenu::itemsInOrder()
{
    AppHarness h;
    About &about = h.program->about();
    QCOMPARE(about.mnuFile->title(), QStringLiteral("Options"));
    const QList<MenuLine> expected{
        {QStringLiteral("mnuAbout"), QStringLiteral("About")},
        {QStringLiteral("mnuPreferences"), QStringLiteral("Preferences")},
        {QStringLiteral("mnuTags"), QStringLiteral("Tag Info")},
        {QStringLiteral("Hyphen"), QStringLiteral("-")},
        {QStringLiteral("munTools"), QStringLiteral("Velloro Tools")},
        {QStringLiteral("Hyphen2"), QStringLiteral("-")},
        {QStringLiteral("mnuVolumeU"), QStringLiteral("Volume Up")},
        {QStringLiteral("mnuVolumeD"), QStringLiteral("Volume Down")},
        {QStringLiteral("Hyphen3"), QStringLiteral("-")},
        {QStringLiteral("mnuExitDecoder"), QStringLiteral("Exit Encoder/Decoder")},
        {QStringLiteral("Hyphen4"), QStringLiteral("-")},
        {QStringLiteral("mnuExitVelloro"), QStringLiteral("Exit Velloro")},
    };
    const QList<MenuLine> actual = lines(about.mnuFile);
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].name, expected[i].name);
        QCOMPARE(actual[i].caption, expected[i].caption);
    }
    const QList<MenuLine> sub = lines(about.munTools);
    QCOMPARE(sub.size(), 1);
    QCOMPARE(sub[0].name, QStringLiteral("mnuDecoder"));
    QCOMPARE(sub[0].caption, QStringLiteral("Encoder/Decoder"));
}

void TestToolsMenu::aboutWindowIsCreatedHiddenByTheFirstOpening()
{
    AppHarness h;
    start(h);
    QVERIFY(!h.program->hasAbout());
    // The first opening creates the window that holds the menu.
    bool opened = false;
    QTimer::singleShot(0, h.program.get(), [&] {
        QVERIFY(h.program->hasAbout());
        QMenu *menu = h.program->about().mnuFile;
        opened = menu->isVisible();
        menu->close();
    });
    h.program->about().popupToolsMenu();
    QVERIFY(opened);
    QVERIFY(!h.program->about().isVisible());
}

void TestToolsMenu::toolsPictureStaysHiddenWhileTheMenuIsOpen()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QMenu *menu = h.program->about().mnuFile;

    QTest::mousePress(p.Tools, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!p.Tools->isShown());
    bool hiddenWhileOpen = false;
    QPoint openedAt;
    QVERIFY(menuOpened(
        menu, [&] { QTest::mouseRelease(p.Tools, Qt::LeftButton, {}, QPoint(3, 3)); },
        [&] {
            hiddenWhileOpen = !p.Tools->isShown();
            openedAt = menu->pos();
        }));
    QVERIFY(hiddenWhileOpen);
    QVERIFY(p.Tools->isShown());
    // At the mouse.
    QCOMPARE(openedAt, QCursor::pos());
}

void TestToolsMenu::volumeItemsStepBy25()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    About &about = h.program->about();
    // Before the first song the step starts from the engine's own volume.
    const int before = p.MSound1.VolumeRight();
    QVERIFY(before >= 50);

    about.mnuVolumeD->trigger();
    QCOMPARE(p.MSound1.VolumeRight(), before - 25);
    QCOMPARE(p.MSound1.VolumeLeft(), before - 25);
    QCOMPARE(p.Text2->text(), QString::number(before - 25));
    QCOMPARE(p.Label14->text(), QString::number((before - 25) / 5));
    QCOMPARE(h.program->SavedVolume, qint16(before - 25));

    about.mnuVolumeD->trigger();
    about.mnuVolumeU->trigger();
    QCOMPARE(p.MSound1.VolumeRight(), before - 25);
    QCOMPARE(p.Text2->text(), QString::number(before - 25));
    QCOMPARE(h.program->SavedVolume, qint16(before - 25));
}

void TestToolsMenu::itemsThatShowWindows()
{
    AppHarness h;
    start(h);
    About &about = h.program->about();

    about.mnuAbout->trigger();
    QVERIFY(about.isVisible());
    about.mnuAbout->trigger();
    QVERIFY(about.isVisible());

    QVERIFY(!h.program->preferences().isVisible());
    about.mnuPreferences->trigger();
    QVERIFY(h.program->preferences().isVisible());

    // "Exit Encoder/Decoder" brings the main window to view even with no encoder/decoder window open.
    Player &p = h.player();
    p.hide();
    about.mnuExitDecoder->trigger();
    QVERIFY(p.isVisible());
}

void TestToolsMenu::tagAndDecoderItems()
{
    AppHarness h;
    start(h);
    About &about = h.program->about();

    QVERIFY(!h.program->hasTags());
    about.mnuTags->trigger();
    QVERIFY(h.program->hasTags());
    QVERIFY(h.program->tags().isVisible());

    QVERIFY(!h.program->hasDecoder());
    about.mnuDecoder->trigger();
    QVERIFY(h.program->hasDecoder());
    QVERIFY(h.program->decoder().isVisible());

    // "Exit Encoder/Decoder" shows the main window and discards the encoder/decoder window.
    h.player().hide();
    about.mnuExitDecoder->trigger();
    QVERIFY(h.player().isVisible());
    QVERIFY(!h.program->hasDecoder());
    QCOMPARE(h.ends, 0);
}

void TestToolsMenu::aboutWindow()
{
    AppHarness h;
    About &about = h.program->about();
    QCOMPARE(about.windowTitle(), QStringLiteral("About Velloro"));
    QCOMPARE(about.Label2->text(), QStringLiteral("Visist us at:"));
    QCOMPARE(about.Label3->text(), About::webAddress());
    QVERIFY(about.Label1->text().contains(QLatin1Char('@')));
    QCOMPARE(about.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 0xff));
    QCOMPARE(about.size(), QSize(twips::toPixels(4155), twips::toPixels(2460)));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!about.windowIcon().isNull());
    QVERIFY(!about.isVisible());
}

void TestToolsMenu::webAddressOpensInTheBrowser()
{
    AppHarness h;
    About &about = h.program->about();
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    UrlRecorder recorder;
    const QString scheme = QUrl(About::webAddress()).scheme();
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    QTest::mouseClick(about.Label3, Qt::LeftButton, {}, QPoint(5, 5));
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls[0], QUrl(About::webAddress()));

    // A click on the other texts opens nothing.
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    QTest::mouseClick(about.Label2, Qt::LeftButton, {}, QPoint(5, 5));
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.urls.size(), 1);
}

QTEST_MAIN(TestToolsMenu)
#include "tst_toolsmenu.moc"
