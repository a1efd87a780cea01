// The Tools menu held by the About window, where it opens from, what its items do, and the About window.

#include "AppHarness.h"
#include "playback/ToolsMenu.h"

#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "codec/frmDecoder.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "tags/Tags.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{

// One row of a menu as these tests compare it: the object name (the submenu's name when the action
// opens one) and the shown text.
struct MenuLine {
    QString name;
    QString caption; // "-" for a separator
};

// Reads the actions in their shown order. An action that opens a submenu is named by that submenu,
// which is why "munTools" appears under that name. Every separator reads as "-", whatever text it
// has.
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
    // The slot name must stay "open", because the web address test hands this name to
    // QDesktopServices::setUrlHandler. Qt calls the slot by that name with the QUrl.
    void open(const QUrl &url) { urls << url; }

public:
    // Collects each received address in order, so a test can check that a click opened exactly
    // one.
    QList<QUrl> urls;
};

// A started program with the preferences window already closed once.
void start(AppHarness &h)
{
    // Stored before h.start(), so the value is already in place when the program starts.
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
}

} // namespace

class TestToolsMenu : public QObject
{
    Q_OBJECT

private slots:
    void itemsInOrder();
    void menuOpensWithoutTheAboutWindow();
    void toolsPictureStaysHiddenWhileTheMenuIsOpen();
    void volumeItemsStepBy25();
    void itemsThatShowWindows();
    void tagAndDecoderItems();
    void aboutWindow();
    void webAddressOpensInTheBrowser();
};

// Runs without start(): the menu and its items are checked as built.
void TestToolsMenu::itemsInOrder()
{
    AppHarness h;
    ToolsMenu &menu = h.program->toolsMenu();
    QCOMPARE(menu.mnuFile->title(), QStringLiteral("Options"));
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
    const QList<MenuLine> actual = lines(menu.mnuFile);
    // The sizes are compared first, so the indexed loop below cannot read past the end of actual.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].name, expected[i].name);
        QCOMPARE(actual[i].caption, expected[i].caption);
    }
    // The "munTools" submenu must hold exactly one item, the Encoder/Decoder one.
    const QList<MenuLine> sub = lines(menu.munTools);
    QCOMPARE(sub.size(), 1);
    QCOMPARE(sub[0].name, QStringLiteral("mnuDecoder"));
    QCOMPARE(sub[0].caption, QStringLiteral("Encoder/Decoder"));
}

void TestToolsMenu::menuOpensWithoutTheAboutWindow()
{
    AppHarness h;
    start(h);
    QVERIFY(!h.program->hasAbout());
    // The menu is no window's: opening it makes none.
    bool opened = false;
    // The zero-delay timer only runs once events are processed after popup() is called, so it sees
    // the menu as shown. It records that the menu is visible and then closes it, so the test can
    // go on past popup().
    QTimer::singleShot(0, h.program.get(), [&] {
        QVERIFY(!h.program->hasAbout());
        QMenu *menu = h.program->toolsMenu().mnuFile;
        opened = menu->isVisible();
        menu->close();
    });
    h.program->toolsMenu().popup();
    QVERIFY(opened);
    QVERIFY(!h.program->hasAbout());
}

void TestToolsMenu::toolsPictureStaysHiddenWhileTheMenuIsOpen()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QMenu *menu = h.program->toolsMenu().mnuFile;

    // The press alone hides the tools picture. The release then opens the menu through menuOpened,
    // and the second lambda samples the state while the menu is up.
    QTest::mousePress(p.toolsKey, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!p.toolsKey->isShown());
    bool hiddenWhileOpen = false;
    QPoint openedAt;
    QVERIFY(menuOpened(
        menu, [&] { QTest::mouseRelease(p.toolsKey, Qt::LeftButton, {}, QPoint(3, 3)); },
        [&] {
            hiddenWhileOpen = !p.toolsKey->isShown();
            openedAt = menu->pos();
        }));
    QVERIFY(hiddenWhileOpen);
    // Once the menu has closed, the picture is back.
    QVERIFY(p.toolsKey->isShown());
    // At the mouse.
    QCOMPARE(openedAt, QCursor::pos());
}

void TestToolsMenu::volumeItemsStepBy25()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    ToolsMenu &menu = h.program->toolsMenu();
    // Before the first song the step starts from the engine's own volume.
    const int before = p.transport().engine().VolumeRight();
    // Starting from at least 50 keeps two downward steps of 25 at zero or above.
    QVERIFY(before >= 50);

    menu.mnuVolumeD->trigger();
    QCOMPARE(p.transport().engine().VolumeRight(), before - 25);
    QCOMPARE(p.transport().engine().VolumeLeft(), before - 25);
    QCOMPARE(p.transport().volume().right, std::optional<int>(before - 25));
    // The readout is the volume divided by 5 in integers. For example, with before = 100, Down
    // gives 75 and the readout shows "15".
    QCOMPARE(p.volumeReadout->text(), QString::number((before - 25) / 5));
    QCOMPARE(h.program->transport().SavedVolume, qint16(before - 25));

    // Down then Up lands back on before − 25, for example 100 → 50 → 75. This shows both steps are
    // the same 25, and SavedVolume follows each step.
    menu.mnuVolumeD->trigger();
    menu.mnuVolumeU->trigger();
    QCOMPARE(p.transport().engine().VolumeRight(), before - 25);
    QCOMPARE(p.transport().volume().right, std::optional<int>(before - 25));
    QCOMPARE(h.program->transport().SavedVolume, qint16(before - 25));
}

void TestToolsMenu::itemsThatShowWindows()
{
    AppHarness h;
    start(h);
    About &about = h.program->about();
    ToolsMenu &menu = h.program->toolsMenu();

    menu.mnuAbout->trigger();
    QVERIFY(about.isVisible());
    // A second trigger leaves About visible rather than toggling it away.
    menu.mnuAbout->trigger();
    QVERIFY(about.isVisible());

    QVERIFY(!h.program->preferences().isVisible());
    menu.mnuPreferences->trigger();
    QVERIFY(h.program->preferences().isVisible());

    // "Exit Encoder/Decoder" brings the main window to view even with no encoder/decoder window open.
    Player &p = h.player();
    // The Player is hidden first, so only the exit item can be what shows it again.
    p.hide();
    menu.mnuExitDecoder->trigger();
    QVERIFY(p.isVisible());
}

void TestToolsMenu::tagAndDecoderItems()
{
    AppHarness h;
    start(h);
    ToolsMenu &menu = h.program->toolsMenu();

    // The tags and encoder/decoder windows do not exist until their items are triggered.
    QVERIFY(!h.program->hasTags());
    menu.mnuTags->trigger();
    QVERIFY(h.program->hasTags());
    QVERIFY(h.program->tags().isVisible());

    QVERIFY(!h.program->hasDecoder());
    menu.mnuDecoder->trigger();
    QVERIFY(h.program->hasDecoder());
    QVERIFY(h.program->decoder().isVisible());

    // "Exit Encoder/Decoder" shows the main window and discards the encoder/decoder window.
    h.player().hide();
    menu.mnuExitDecoder->trigger();
    QVERIFY(h.player().isVisible());
    QVERIFY(!h.program->hasDecoder());
    QCOMPARE(h.ends, 0);
}

void TestToolsMenu::aboutWindow()
{
    // No start() here: the About window can be inspected before the program has started, and it is
    // not yet shown.
    AppHarness h;
    About &about = h.program->about();
    QCOMPARE(about.windowTitle(), QStringLiteral("About Velloro"));
    QCOMPARE(about.Label2->text(), QStringLiteral("Visist us at:"));
    QCOMPARE(about.Label3->text(), About::webAddress());
    QVERIFY(about.Label1->text().contains(QLatin1Char('@')));
    // Blue, as light as the window's graphite needs.
    QCOMPARE(about.Label3->palette().color(QPalette::WindowText),
             LegibleOnDark(QColor(0, 0, 0xff), about.palette().color(QPalette::Window)));
    // The expected size is 4155 × 2460 twips, converted with the same twips::toPixels the window
    // is compared against.
    QCOMPARE(about.size(), QSize(twips::toPixels(4155), twips::toPixels(2460)));
    // Neither maximize nor minimize is offered.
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
    // The scheme is taken from the address itself, so the recorder catches exactly what the label
    // asks the desktop to open.
    const QString scheme = QUrl(About::webAddress()).scheme();
    // The handler is set only around the click and unset right after, so the stack-held recorder
    // is never left registered past this test.
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    // (5, 5) lies inside the label, so the click lands on its text.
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

// Each slot runs in declared order and builds its own AppHarness, so no state carries over between
// tests.
QTEST_MAIN(TestToolsMenu)
#include "tst_toolsmenu.moc"
