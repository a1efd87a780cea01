// The tag viewer opened from the Player's "Tags" caption and from the Tools menu, over real tagged MP3 files.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "base/SkinStyle.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace
{

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

// A fresh program; the songs it loads play on the fake sound.
struct Harness : TestProgram {
    Harness() : TestProgram({0.5f}, std::nullopt, Sound::Fake) {}
};

// Opens the viewer as the user does, by a click on the Player's "Tags" caption.
Tags &openFromCaption(TestProgram &h)
{
    click(h.player().tagsCaption);
    // Hands back the window the click opened; later tests compare its address to show that a
    // second opening reuses it.
    return h.program->tags();
}

QStringList fields(const Tags &tags)
{
    // Order is Title, Artist, Album, Year, matching Label1 to Label4 as checked in theWindow.
    return {tags.Text1->text(), tags.Text2->text(), tags.Text3->text(), tags.Text4->text()};
}

// Every character fits Latin-1, so the same strings serve the ID3v1 row and the Latin-1 ID3v2
// rows.
const QStringList LatinFields{QStringLiteral("Café Olé"), QStringLiteral("Jürgen Größ"), QStringLiteral("Señora Ærø"),
                              QStringLiteral("1987")};
// Beyond Latin-1, with a character outside the first plane (a surrogate pair in UTF-16).
const QStringList WideFields{QStringLiteral("Звёзды 𝄞"), QStringLiteral("日本語の歌"), QStringLiteral("Ελλάδα – Café"),
                             QStringLiteral("2003")};

} // namespace

class TestTags : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTagInEveryEncoding_data();
    void showsTheTagInEveryEncoding();
    void theWindow();
    void beforeAnySongTheFieldsAreEmpty();
    void keepsTheEarlierSongUntilClosed();
};

// Each tagged fixture carries the same four values in its own encoding; the untagged tone file
// must give four empty fields.
void TestTags::showsTheTagInEveryEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ID3v1 Latin-1") << fixture("tag_id3v1_latin1.mp3") << LatinFields;
    QTest::newRow("ID3v2.3 Latin-1") << fixture("tag_id3v23_latin1.mp3") << LatinFields;
    QTest::newRow("ID3v2.3 UTF-16") << fixture("tag_id3v23_utf16.mp3") << WideFields;
    QTest::newRow("ID3v2.4 Latin-1") << fixture("tag_id3v24_latin1.mp3") << LatinFields;
    QTest::newRow("ID3v2.4 UTF-16") << fixture("tag_id3v24_utf16.mp3") << WideFields;
    QTest::newRow("ID3v2.4 UTF-16BE") << fixture("tag_id3v24_utf16be.mp3") << WideFields;
    QTest::newRow("ID3v2.4 UTF-8") << fixture("tag_id3v24_utf8.mp3") << WideFields;
    QTest::newRow("no tag") << fixture("tone440_stereo_44100_cbr128.mp3")
                            << QStringList{QString(), QString(), QString(), QString()};
}

void TestTags::showsTheTagInEveryEncoding()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    Harness h;
    // Loads the song through the engine directly, without a playlist; on failure the engine's
    // error string becomes the test message.
    QVERIFY2(h.player().transport().engine().OpenFile(file), qPrintable(h.player().transport().engine().errorString()));
    QCOMPARE(fields(openFromCaption(h)), expected);
}

void TestTags::theWindow()
{
    Harness h;
    Tags &tags = openFromCaption(h);
    QVERIFY(tags.isVisible());
    QVERIFY(!tags.isModal());
    QCOMPARE(tags.windowTitle(), QStringLiteral("Tag Info"));
    // Size is given in twips and converted to pixels; equal minimum and maximum sizes mean the
    // window cannot be resized.
    QCOMPARE(tags.size(), QSize(twips::toPixels(5775), twips::toPixels(1545)));
    QCOMPARE(tags.minimumSize(), tags.maximumSize());
    QVERIFY(tags.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(tags.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The skin's dark surfaces, with every text plain to read on them.
    QCOMPARE(tags.palette().color(QPalette::Window), skinstyle::palette().color(QPalette::Window));
    QVERIFY(tags.autoFillBackground());
    const QList<QPair<QLabel *, QString>> captions{{tags.Label1, QStringLiteral("Title")},
                                                   {tags.Label2, QStringLiteral("Artist")},
                                                   {tags.Label3, QStringLiteral("Album")},
                                                   {tags.Label4, QStringLiteral("Year")}};
    for (const auto &[label, text] : captions) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(ContrastRatio(Qt::white, tags.palette().color(QPalette::Window)) >= 4.5);
    }
    for (QLineEdit *field : {tags.Text1, tags.Text2, tags.Text3, tags.Text4}) {
        // Fields are disabled and take no focus, so they show the tag read-only; that is why the
        // disabled Text and Base colours must contrast, on a dark base with lightness under 64.
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->focusPolicy(), Qt::NoFocus);
        const QPalette &colours = field->palette();
        QVERIFY(ContrastRatio(colours.color(QPalette::Disabled, QPalette::Text),
                              colours.color(QPalette::Disabled, QPalette::Base)) >= 4.5);
        QVERIFY(colours.color(QPalette::Disabled, QPalette::Base).lightness() < 64);
    }
    // Positions in twips for the first and last fields, the wide Title box and the short Year box.
    QCOMPARE(tags.Text1->geometry(), twips::rect(600, 70, 5055, 285));
    QCOMPARE(tags.Text4->geometry(), twips::rect(600, 1160, 855, 285));
    // Shown without waiting: nothing blocks the other windows.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTags::beforeAnySongTheFieldsAreEmpty()
{
    Harness h;
    QCOMPARE(fields(openFromCaption(h)), QStringList({QString(), QString(), QString(), QString()}));
}

void TestTags::keepsTheEarlierSongUntilClosed()
{
    Harness h;
    Player &p = h.player();
    p.show();
    // The chooser answers the next file dialog with a two-song playlist, so the load key loads it
    // and the first song becomes current.
    h.chooser->answers.enqueue(h.writePlaylist({fixture("tag_id3v23_latin1.mp3"), fixture("tag_id3v24_utf8.mp3")}));
    click(p.loadKey);
    QCOMPARE(h.program->transport().CurrentFile, fixture("tag_id3v23_latin1.mp3"));

    Tags &first = openFromCaption(h);
    // QPointer turns null once the window is destroyed, which the wait after closing depends on.
    const QPointer<Tags> opened(&first);
    QCOMPARE(fields(first), LatinFields);

    // The song changes; a second opening, from the caption or the Tools menu, only brings the same window up.
    click(p.nextKey);
    QCOMPARE(h.program->transport().CurrentFile, fixture("tag_id3v24_utf8.mp3"));
    QCOMPARE(&openFromCaption(h), opened.data());
    h.program->toolsMenu().mnuTags->trigger();
    QCOMPARE(&h.program->tags(), opened.data());
    // Still the first song's Latin-1 values, although the second song is now current: the open
    // window does not re-read the tag.
    QCOMPARE(fields(*opened), LatinFields);

    // The close box destroys it; the next opening reads the song open now.
    QVERIFY(opened->close());
    // The program drops the window at once, but the object itself can be deleted later through the
    // event loop, so QTRY_VERIFY polls until the pointer is null.
    QVERIFY(!h.program->hasTags());
    QTRY_VERIFY(opened.isNull());
    Tags &again = openFromCaption(h);
    QCOMPARE(fields(again), WideFields);
    QVERIFY(again.isVisible());

    // Stops the second song's playback before the harness goes out of scope.
    QTest::mouseClick(p.stopKey, Qt::LeftButton, {}, QPoint(3, 3));
}

// QTEST_MAIN supplies main and the application object and runs each private slot; the moc include
// provides the Q_OBJECT code for this class, which is defined in this source file.
QTEST_MAIN(TestTags)
#include "tst_tags.moc"
