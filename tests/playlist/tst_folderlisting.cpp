// The directory panel's rules as plain functions: the file pattern, what a folder lists, the drive list, the
// place restored at start-up, the Load Directory choice and the panel's two layouts.

#include "playlist/DirectoryLoad.h"
#include "playlist/DirectoryPanelLayout.h"
#include "playlist/DirectoryPlace.h"
#include "playlist/DriveList.h"
#include "playlist/FolderListing.h"
#include "support/NamedByBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace folderlisting;

// A Qt Test class: QTEST_MAIN runs each private slot, and a slot with a matching _data slot runs
// once for each row that slot adds, reading that row's columns with QFETCH.
class TestFolderListing : public QObject
{
    Q_OBJECT

private slots:
    void pattern_data();
    void pattern();
    void sortsByNameIgnoringCase();
    void listsMatchingFilesAndSubfolders();
    void pathsOfTheFolderList();
    void findDrive_data();
    void findDrive();
    void driveOfPath_data();
    void driveOfPath();
    void driveListAlwaysHoldsTheSystemRoot();
    void restoredPlace_data();
    void restoredPlace();
    void loadDirectoryChoice_data();
    void loadDirectoryChoice();
    void layouts();
};

// Most rows use the shared mp3 pattern and a few use hand-written ones. Together they expect
// case-insensitive matching, any text allowed after ".mp3", "?" matching exactly one character and
// "*" matching zero or more characters.
void TestFolderListing::pattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    const QString mp3 = Mp3Pattern;
    QTest::newRow("plain") << "song.mp3" << mp3 << true;
    QTest::newRow("upper case") << "SONG.MP3" << mp3 << true;
    QTest::newRow("mixed case") << "Song.Mp3" << mp3 << true;
    QTest::newRow("anything after") << "song.mp3.part" << mp3 << true;
    QTest::newRow("letters after") << "song.mp3x" << mp3 << true;
    QTest::newRow("in the middle") << "a.mp3.b.ogg" << mp3 << true;
    QTest::newRow("just the extension") << ".mp3" << mp3 << true;
    QTest::newRow("no dot") << "songmp3" << mp3 << false;
    QTest::newRow("shorter") << "song.mp" << mp3 << false;
    QTest::newRow("other sound") << "song.mp4" << mp3 << false;
    // "a.m.p3" fails because the dot must be followed directly by "mp3" and no other characters in
    // between.
    QTest::newRow("dot only earlier") << "a.m.p3" << mp3 << false;
    // In "x.mpx.mp3" the first ".mp" breaks at the "x", so the matcher has to retry the star from
    // a later start; stopping after the first try would wrongly give false.
    QTest::newRow("star takes a second try") << "x.mpx.mp3" << mp3 << true;
    QTest::newRow("question mark is one character") << "abc"
                                                    << "a?c" << true;
    QTest::newRow("question mark needs one") << "ac"
                                             << "a?c" << false;
    QTest::newRow("stars in a row") << "abc"
                                    << "**c" << true;
    // With no star, the pattern must cover the whole name, so "a" does not match "ab" just because
    // the name begins with it.
    QTest::newRow("literal must end the name") << "ab"
                                               << "a" << false;
    QTest::newRow("empty star") << ""
                                << "*" << true;
}

void TestFolderListing::pattern()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(matchesFilePattern(name, pattern), matches);
}

// Expects order by name ignoring case, with digits before letters. Names that are equal apart from
// case come out upper case first, even though "a.mp3" was given before "A.mp3".
void TestFolderListing::sortsByNameIgnoringCase()
{
    QStringList names = {QStringLiteral("b.mp3"), QStringLiteral("a.mp3"), QStringLiteral("C.mp3"),
                         QStringLiteral("A.mp3"), QStringLiteral("10.mp3")};
    sortNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("10.mp3"), QStringLiteral("A.mp3"), QStringLiteral("a.mp3"),
                                 QStringLiteral("b.mp3"), QStringLiteral("C.mp3")}));
}

// Builds a real folder holding files, subfolders and three symbolic links; QTemporaryDir deletes
// it when the test returns.
void TestFolderListing::listsMatchingFilesAndSubfolders()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Opening each file for writing creates it empty, and the QFile destructor closes it at the
    // end of each pass.
    for (const char *name : {"b.MP3", "a.mp3", "c.mp3.part", "notes.txt", ".hidden.mp3", "target.ogg"}) {
        QFile file(root + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const char *name : {"Zeta", "alpha", ".cache", "folder.mp3"})
        QVERIFY(QDir(root).mkdir(QLatin1String(name)));
    // link.mp3 points to a file whose own name does not match, so the listing goes by the link's
    // name. broken.mp3 points to nothing, and beta is a link to the folder alpha.
    QVERIFY(QFile::link(root + QStringLiteral("/target.ogg"), root + QStringLiteral("/link.mp3")));
    QVERIFY(QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/broken.mp3")));
    QVERIFY(QFile::link(root + QStringLiteral("/alpha"), root + QStringLiteral("/beta")));
    // A name that is not UTF-8 is listed with its bytes.
    const NamedByBytes odd(root + QStringLiteral("/target.ogg"), QFile::encodeName(root) + "/d\xFF.mp3");
    QVERIFY(odd.made());

    // Files and links to files; no folder, no hidden file, no dangling link.
    QCOMPARE(matchingFiles(root, Mp3Pattern),
             (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.MP3"), QStringLiteral("c.mp3.part"),
                          QStringLiteral("d\xDCFF.mp3"), QStringLiteral("link.mp3")}));
    // Subfolders are also sorted ignoring case. The link to a folder counts as a subfolder, the
    // hidden ".cache" is left out, and "folder.mp3" appears here and not among the files.
    QCOMPARE(subfolders(root), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"),
                                            QStringLiteral("folder.mp3"), QStringLiteral("Zeta")}));
    // A folder that does not exist gives empty lists rather than an error.
    QVERIFY(matchingFiles(root + QStringLiteral("/missing"), Mp3Pattern).isEmpty());
    QVERIFY(subfolders(root + QStringLiteral("/missing")).isEmpty());

    // True only for an existing folder; a file, a missing path and a null string all give false.
    QVERIFY(isEnterableFolder(root));
    QVERIFY(!isEnterableFolder(root + QStringLiteral("/a.mp3")));
    QVERIFY(!isEnterableFolder(root + QStringLiteral("/missing")));
    QVERIFY(!isEnterableFolder(QString()));
}

// cleanFolderPath removes doubled slashes, "." and ".." steps and a trailing slash, keeps the root
// as "/", and turns the stored text "Error" into a null string.
void TestFolderListing::pathsOfTheFolderList()
{
    QCOMPARE(cleanFolderPath(QStringLiteral("/home//ann/./Music/../Songs/")), QStringLiteral("/home/ann/Songs"));
    QCOMPARE(cleanFolderPath(QStringLiteral("/")), QStringLiteral("/"));
    QCOMPARE(cleanFolderPath(QStringLiteral("Error")), QString());
    // folderChain lists every folder from the root down to the path itself, with the path last:
    // "/home/ann" gives "/", "/home", "/home/ann".
    QCOMPARE(folderChain(QStringLiteral("/")), QStringList{QStringLiteral("/")});
    QCOMPARE(folderChain(QStringLiteral("/home/ann")),
             (QStringList{QStringLiteral("/"), QStringLiteral("/home"), QStringLiteral("/home/ann")}));
    QCOMPARE(songPath(QStringLiteral("/media/ann/STICK"), QStringLiteral("a.mp3")),
             QStringLiteral("/media/ann/STICK/a.mp3"));
    // songPath always adds a slash between folder and name without collapsing doubles, so the root
    // gives "//a.mp3".
    QCOMPARE(songPath(QStringLiteral("/"), QStringLiteral("a.mp3")), QStringLiteral("//a.mp3"));
}

namespace
{

// Four drives at indexes 0 to 3: the system root, a labelled home volume, a labelled stick and an
// unlabelled volume. The drive tests below refer to them by index.
QList<DriveEntry> someDrives()
{
    return {{QStringLiteral("/"), {}},
            {QStringLiteral("/home"), QStringLiteral("HOME")},
            {QStringLiteral("/media/usb"), QStringLiteral("STICK")},
            {QStringLiteral("/media/usb2"), {}}};
}

} // namespace

// Expected indexes show the lookup uses only the root before any bracketed label. "/media" is only
// a parent of a drive, so it gives -1, as do "Error" and an empty text.
void TestFolderListing::findDrive_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("as shown") << "/media/usb [STICK]" << 2;
    QTest::newRow("root alone") << "/media/usb" << 2;
    QTest::newRow("root with another label") << "/media/usb [OLD]" << 2;
    QTest::newRow("no label") << "/media/usb2" << 3;
    QTest::newRow("system root") << "/" << 0;
    QTest::newRow("a folder is not a drive") << "/media" << -1;
    QTest::newRow("nothing stored") << "Error" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestFolderListing::findDrive()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(drivelist::findDrive(someDrives(), text), index);
    // For the rows with a label, driveText of the found drive rebuilds the given text exactly,
    // except the "OLD" row. This shows a stale label still finds its drive by its root.
    if (index >= 0 && text.contains(u'['))
        QCOMPARE(drivelist::driveText(someDrives().at(index)) == text, !text.contains(QLatin1String("OLD")));
}

// The expected drive is the one whose root equals the path or is an ancestor of it by whole path
// parts. "/media/usb2/x" picks index 3 over 2, and "/media/usbx" falls back to the system root at
// index 0.
void TestFolderListing::driveOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::newRow("the root itself") << "/media/usb" << 2;
    QTest::newRow("inside") << "/media/usb/Music/Old" << 2;
    QTest::newRow("a longer name is another volume") << "/media/usb2/x" << 3;
    QTest::newRow("a name that only begins alike") << "/media/usbx" << 0;
    QTest::newRow("home") << "/home/ann" << 1;
    QTest::newRow("everything else is on /") << "/srv/music" << 0;
    QTest::newRow("the system root") << "/" << 0;
}

void TestFolderListing::driveOfPath()
{
    QFETCH(QString, path);
    QFETCH(int, index);
    QCOMPARE(drivelist::driveOfPath(someDrives(), path), index);
}

void TestFolderListing::driveListAlwaysHoldsTheSystemRoot()
{
    // The input holds "/tmp" twice and no "/", yet the result has two entries: "/" first and
    // "/tmp" once.
    const QList<DriveEntry> drives = drivelist::drivesForRoots({QStringLiteral("/tmp"), QStringLiteral("/tmp")});
    QCOMPARE(drives.size(), 2);
    QCOMPARE(drives.at(0).root, QStringLiteral("/"));
    QCOMPARE(drives.at(1).root, QStringLiteral("/tmp"));
    // driveText gives the root alone when there is no label, or the root, a space and the label in
    // square brackets.
    QCOMPARE(drivelist::driveText({QStringLiteral("/media/usb"), {}}), QStringLiteral("/media/usb"));
    QCOMPARE(drivelist::driveText({QStringLiteral("/media/usb"), QStringLiteral("STICK")}),
             QStringLiteral("/media/usb [STICK]"));
    // When the drive is the system root, the first current folder is the home folder; on any other
    // drive it is that drive's root.
    QCOMPARE(drivelist::firstCurrentFolder(QStringLiteral("/"), QStringLiteral("/home/ann")),
             QStringLiteral("/home/ann"));
    QCOMPARE(drivelist::firstCurrentFolder(QStringLiteral("/media/usb"), QStringLiteral("/home/ann")),
             QStringLiteral("/media/usb"));
}

// The stored drive, folder and file-list folder are applied in that order, each skipped when it fails, as at
// start-up before the panel exists. Paths are relative to a temporary folder; "home" is the user's home folder.
void TestFolderListing::restoredPlace_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("applied"); // of "drive", "dir", "file"
    QTest::addColumn<QString>("placeDrive");
    QTest::addColumn<QString>("placeDir");
    QTest::addColumn<QString>("placeFile");
    // notReady holds the drive texts that restore is expected to pass to its callback, in the same
    // table form as the other columns.
    QTest::addColumn<QStringList>("notReady");

    // clang-format off
    QTest::newRow("all three")
        << "volA [ALPHA]" << "volA/inner" << "other" << "drive dir file" << "volA [ALPHA]" << "volA/inner" << "other"
        << QStringList();
    // Only the drive root is stored. It is shown with its label, and both folders fall back to the
    // drive's root.
    QTest::newRow("the drive's own current folder")
        << "volA" << "Error" << "Error" << "drive" << "volA [ALPHA]" << "volA" << "volA" << QStringList();
    // With nothing stored, the place stays on "/" with the home folder for both the folder and the
    // file list.
    QTest::newRow("nothing stored: the home folder on its drive")
        << "Error" << "Error" << "Error" << "" << "/" << "home" << "home" << QStringList();
    // Applying a stored folder on volA leaves the drive on "/", and the file-list folder follows
    // the applied folder.
    QTest::newRow("a folder on another drive leaves the drive")
        << "Error" << "volA/inner" << "Error" << "dir" << "/" << "volA/inner" << "volA/inner" << QStringList();
    // The "unplugged" folder is never created, so that drive is reported once. restored.drive is
    // still true, yet the place ends on "/" with the home folder.
    QTest::newRow("a drive not ready is told, then its folder's drive")
        << "unplugged [STICK]" << "Error" << "Error" << "drive" << "/" << "home" << "home"
        << QStringList{"unplugged [STICK]"};
    // The drive "/" is applied, but "gone" does not exist, so the folder and the file list stay on
    // the home folder.
    QTest::newRow("a folder gone since")
        << "/" << "gone" << "gone" << "drive" << "/" << "home" << "home" << QStringList();
    // The trailing slash in "other/" is gone in the result, so the file-list folder is stored
    // cleaned.
    QTest::newRow("the file list's own folder")
        << "Error" << "Error" << "other/" << "file" << "/" << "home" << "other" << QStringList();
    // clang-format on
}

void TestFolderListing::restoredPlace()
{
    QFETCH(QString, drive);
    QFETCH(QString, dir);
    QFETCH(QString, file);
    QFETCH(QString, applied);
    QFETCH(QString, placeDrive);
    QFETCH(QString, placeDir);
    QFETCH(QString, placeFile);
    QFETCH(QStringList, notReady);
    // Each row gets a fresh temporary folder. cleanPath makes the expected paths use the same form
    // as the cleaned paths that restore produces.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString top = QDir::cleanPath(root.path());
    for (const char *folder : {"home", "volA/inner", "other"})
        QVERIFY(QDir(top).mkpath(QString::fromLatin1(folder)));
    // Every relative path of the table lies in the temporary folder; "/" and "Error" stand as they are.
    const auto at = [&top](QString text) {
        if (text == QLatin1String("/") || text == QLatin1String("Error"))
            return text;
        return top + u'/' + text;
    };
    // Before restore runs, the place already shows the home folder it was given.
    DirectoryPlace place({{QStringLiteral("/"), {}},
                          {at(QStringLiteral("unplugged")), QStringLiteral("STICK")},
                          {at(QStringLiteral("volA")), QStringLiteral("ALPHA")}},
                         at(QStringLiteral("home")));
    QCOMPARE(place.dir(), at(QStringLiteral("home")));

    QStringList told;
    const DirectoryPlace::Restored restored =
        place.restore(at(drive), at(dir), at(file), [&told](const QString &text) { told << text; });
    // applied lists the words "drive", "dir" and "file"; each flag must be true exactly when its
    // word is present, so an empty text means nothing was applied.
    const QStringList parts = applied.split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(restored.drive, parts.contains(QStringLiteral("drive")));
    QCOMPARE(restored.dir, parts.contains(QStringLiteral("dir")));
    QCOMPARE(restored.file, parts.contains(QStringLiteral("file")));
    QCOMPARE(place.drive(), at(placeDrive));
    QCOMPARE(place.dir(), at(placeDir));
    QCOMPARE(place.file(), at(placeFile));
    QStringList expectedTold;
    // Expected texts go through the same mapping as the stored inputs, so "unplugged [STICK]"
    // becomes a path inside the temporary folder.
    for (const QString &text : notReady)
        expectedTold << at(text);
    QCOMPARE(told, expectedTold);
}

// Only the exact text "Yes", or "Error" when nothing is stored, loads into a new list. Case
// counts, no blanks are trimmed, and "No" and an empty text give false.
void TestFolderListing::loadDirectoryChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("newList");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("nothing stored") << "Error" << true;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("letter case counts") << "yes" << false;
    QTest::newRow("a blank after it") << "Yes " << false;
    QTest::newRow("empty") << "" << false;
}

void TestFolderListing::loadDirectoryChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, newList);
    QCOMPARE(directoryload::loadsIntoNewList(stored), newList);
}

// Every element of the small layout is 0.8 of the designed one; for example 1815 becomes 1452 and
// 720 becomes 576. Its frame is different: it starts at 0,0 with its own size instead of being
// scaled.
void TestFolderListing::layouts()
{
    const DirectoryPanelLayout designed = directoryPanelLayout(true);
    QCOMPARE(designed.frame, QRect(120, 120, 4455, 3375));
    QCOMPARE(designed.drive, QRect(120, 240, 1815, 315));
    QCOMPARE(designed.folder, QRect(1920, 240, 2415, 990));
    QCOMPARE(designed.files, QRect(120, 1200, 4215, 2040));
    QCOMPARE(designed.load, QRect(120, 720, 975, 375));
    QCOMPARE(designed.cancel, QRect(1200, 720, 615, 375));
    QVERIFY(!designed.smallFonts);

    const DirectoryPanelLayout small = directoryPanelLayout(false);
    QCOMPARE(small.frame, QRect(0, 0, 3732, 2890));
    QCOMPARE(small.drive, QRect(96, 192, 1452, 252));
    QCOMPARE(small.folder, QRect(1536, 192, 1932, 792));
    QCOMPARE(small.files, QRect(96, 960, 3372, 1632));
    QCOMPARE(small.load, QRect(96, 576, 780, 300));
    QCOMPARE(small.cancel, QRect(960, 576, 492, 300));
    QVERIFY(small.smallFonts);
    // Everything stays inside the smaller panel.
    for (const QRect &element : {small.drive, small.folder, small.files, small.load, small.cancel})
        QVERIFY(QRect(QPoint(0, 0), small.frame.size()).contains(element));
}

// QTEST_MAIN provides main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
