#include "components/DriveSearch.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <QtTest>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

void makeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

void makeLink(const QString &target, const QString &link)
{
    QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0,
             qPrintable(link));
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Folder permissions do not stop root, who holds CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. Capabilities belong
// to a thread and a new thread copies its creator's, so dropping them from this thread's effective set for a
// while makes the search's worker thread meet permissions as any user would. They stay permitted and come back
// at the end of the scope.
class PermissionsEnforced
{
public:
    PermissionsEnforced()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionsEnforced()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsEnforced(const PermissionsEnforced &) = delete;
    PermissionsEnforced &operator=(const PermissionsEnforced &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

constexpr int folders = 500;
constexpr int filesPerFolder = 100;

// folders x filesPerFolder empty MP3 files, enough that a walk outlasts a few turns of the event loop.
void makeLargeTree(const QString &root)
{
    for (int f = 0; f < folders; ++f) {
        const QByteArray folder = QFile::encodeName(root) + "/f" + QByteArray::number(f);
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        for (int i = 0; i < filesPerFolder; ++i) {
            const int fd = ::open((folder + "/s" + QByteArray::number(i) + ".mp3").constData(),
                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
    }
}

// Runs a search to its end, as the playlist window does, and gives what it reported.
QStringList searchAll(DriveSearch &search)
{
    QSignalSpy finished(&search, &DriveSearch::finished);
    search.start();
    if (!finished.wait(60000) || finished.size() != 1)
        return {QStringLiteral("no single report")};
    return finished.takeFirst().at(0).toStringList();
}

// Folders and MP3 files (and other files beside them) of a few shapes, each with enough folders that both walkers
// take some. Names are made so that the listing order of a folder is not the order they were made in.
void makeShape(const QString &root, const QString &shape)
{
    const auto files = [](const QString &folder, int count) {
        for (int i = 0; i < count; ++i) {
            makeFile(folder + QStringLiteral("/song%1.mp3").arg((i * 7919) % 101));
            makeFile(folder + QStringLiteral("/cover%1.jpg").arg(i));
        }
    };
    if (shape == "wide") {
        files(root, 3);
        for (int f = 0; f < 60; ++f)
            files(root + QStringLiteral("/album%1").arg((f * 37) % 61), 4);
    } else if (shape == "deep") {
        QString folder = root;
        for (int level = 0; level < 60; ++level) {
            files(folder, 2);
            folder += QStringLiteral("/level%1").arg(level);
        }
        files(folder, 1);
    } else if (shape == "bushy") {
        // Three levels of six folders, files at every level, and empty folders between them.
        const std::function<void(const QString &, int)> grow = [&](const QString &folder, int depth) {
            files(folder, depth + 1);
            QVERIFY(QDir().mkpath(folder + "/empty"));
            if (depth == 3)
                return;
            for (int f = 0; f < 6; ++f)
                grow(folder + QStringLiteral("/d%1").arg((f * 5) % 7), depth + 1);
        };
        grow(root, 0);
    } else if (shape == "lopsided") {
        // One long branch beside many leaves: a walker that finishes its part early takes over half of the other.
        QString branch = root + "/branch";
        for (int level = 0; level < 30; ++level) {
            for (int f = 0; f < 3; ++f)
                files(branch + QStringLiteral("/side%1").arg(f), 2);
            branch += "/next";
        }
        for (int f = 0; f < 40; ++f)
            files(root + QStringLiteral("/leaf%1").arg(f), 1);
    }
}

// The order the search promises: the roots in turn; in each folder its MP3 files in listing order, then its
// subfolders, the last listed first, each whole before the next; a folder met again is passed over.
void walkInOrder(const QByteArray &folder, QSet<QPair<dev_t, ino_t>> &visited, QStringList &found)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "/" : folder.constData());
    if (!dir)
        return;
    struct stat info;
    if (::fstat(::dirfd(dir), &info) != 0 || visited.contains({info.st_dev, info.st_ino})) {
        ::closedir(dir);
        return;
    }
    visited.insert({info.st_dev, info.st_ino});
    QList<QByteArray> subfolders;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (entry->d_type == DT_DIR)
            subfolders.append(folder + "/" + name);
        else if (entry->d_type == DT_REG && name.toLower().endsWith(".mp3"))
            found.append(QFile::decodeName(folder + "/" + name));
    }
    ::closedir(dir);
    for (qsizetype i = subfolders.size() - 1; i >= 0; --i)
        walkInOrder(subfolders.at(i), visited, found);
}

bool canList(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir)
        ::closedir(dir);
    return dir != nullptr;
}

} // namespace

class TestDriveSearch : public QObject
{
    Q_OBJECT

private slots:
    void findsEveryMp3OnceWithoutFollowingLinks();
    void reportsEachFileOnceForOverlappingRoots_data();
    void reportsEachFileOnceForOverlappingRoots();
    void reportsInTheOrderOfOneWalk_data();
    void reportsInTheOrderOfOneWalk();
    void passesOverUnreadableFolders();
    void stopFromAnEventEndsTheSearchEarly();
    void aNewSearchReplacesTheRunningOne();
    void deletedDuringTheSearch();
    void fileSystemTypes_data();
    void fileSystemTypes();
    void defaultRootsAreTheMountedLocalVolumes();
};

void TestDriveSearch::findsEveryMp3OnceWithoutFollowingLinks()
{
    QTemporaryDir tree;
    QTemporaryDir elsewhere;
    QVERIFY(tree.isValid() && elsewhere.isValid());
    const QString t = tree.path();

    const QStringList expected = {t + "/a.mp3",
                                  t + "/B.MP3",
                                  t + "/sub/c.Mp3",
                                  t + "/sub/.mp3",
                                  t + "/sub/deeper/deepest/d.mP3",
                                  t + "/sub/album.mp3/e.mp3",
                                  t + "/with space/ünï cødé.mp3"};
    for (const QString &path : expected)
        makeFile(path);
    for (const char *name : {"/x.mp3.txt", "/mp3", "/a.mp4", "/sub/mp3.", "/sub/xmp3", "/sub/deeper/y.mp33"})
        makeFile(t + name);
    makeFile(elsewhere.path() + "/outside.mp3");

    makeLink("..", t + "/sub/loop");                                             // a folder loop
    makeLink(t + "/sub", t + "/sub/deeper/deepest/up");                          // another way round it
    makeLink(t + "/a.mp3", t + "/link.mp3");                                     // a link to a file
    makeLink(t + "/missing.mp3", t + "/dangling.mp3");                           // a link to nothing
    makeLink(elsewhere.path(), t + "/elsewhere");                                // a link out of the tree
    QCOMPARE(::mkfifo(QFile::encodeName(t + "/pipe.mp3").constData(), 0600), 0); // not a regular file

    DriveSearch search;
    search.setRoots({t});
    QCOMPARE(sorted(searchAll(search)), sorted(expected));
    QVERIFY(!search.isRunning());
}

void TestDriveSearch::reportsEachFileOnceForOverlappingRoots_data()
{
    QTest::addColumn<QStringList>("roots"); // relative to the tree; "" is the tree itself
    QTest::addColumn<QStringList>("expected");

    const QStringList all = {"/one.mp3", "/sub/two.mp3", "/sub/inner/three.mp3"};
    QTest::newRow("root with trailing slashes") << QStringList{"//"} << all;
    QTest::newRow("same root twice") << QStringList{"", ""} << all;
    QTest::newRow("tree, then a folder inside it") << QStringList{"", "/sub"} << all;
    QTest::newRow("folder inside, then the tree")
        << QStringList{"/sub/", ""} << QStringList{"/sub/two.mp3", "/sub/inner/three.mp3", "/one.mp3"};
    QTest::newRow("missing root is passed over")
        << QStringList{"/nothing", "/sub"} << QStringList{"/sub/two.mp3", "/sub/inner/three.mp3"};
}

void TestDriveSearch::reportsEachFileOnceForOverlappingRoots()
{
    QFETCH(QStringList, roots);
    QFETCH(QStringList, expected);

    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    for (const char *name : {"/one.mp3", "/sub/two.mp3", "/sub/inner/three.mp3"})
        makeFile(tree.path() + name);

    QStringList absoluteRoots;
    for (const QString &root : roots)
        absoluteRoots << tree.path() + root;
    QStringList absoluteExpected;
    for (const QString &name : expected)
        absoluteExpected << tree.path() + name;

    DriveSearch search;
    search.setRoots(absoluteRoots);
    QCOMPARE(sorted(searchAll(search)), sorted(absoluteExpected));
}

void TestDriveSearch::reportsInTheOrderOfOneWalk_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("roots"); // relative to the tree; "" is the tree itself

    for (const char *shape : {"wide", "deep", "bushy", "lopsided"})
        QTest::newRow(shape) << QString(shape) << QStringList{""};
    QTest::newRow("a folder inside, then the tree") << "bushy" << QStringList{"/d0/d5", ""};
    QTest::newRow("the tree, then a folder inside") << "lopsided" << QStringList{"", "/branch/next"};
    QTest::newRow("two parts, then the tree") << "wide" << QStringList{"/album3", "/album40", ""};
}

// The folders are listed by two threads at once; what they found still comes in the order of one walk.
void TestDriveSearch::reportsInTheOrderOfOneWalk()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, roots);

    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    makeShape(tree.path(), shape);
    QStringList absoluteRoots;
    QStringList expected;
    QSet<QPair<dev_t, ino_t>> visited;
    for (const QString &root : roots) {
        absoluteRoots << tree.path() + root;
        walkInOrder(QFile::encodeName(tree.path() + root), visited, expected);
    }
    QVERIFY(expected.size() > 40);

    DriveSearch search;
    search.setRoots(absoluteRoots);
    // Each search splits the work between the threads differently.
    for (int run = 0; run < 5; ++run)
        QCOMPARE(searchAll(search), expected);
}

void TestDriveSearch::passesOverUnreadableFolders()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QString t = tree.path();
    makeFile(t + "/open/f.mp3");
    makeFile(t + "/locked/g.mp3");
    makeFile(t + "/open/listonly/h.mp3");
    makeFile(t + "/z.mp3");
    QVERIFY(QFile::setPermissions(t + "/locked", QFileDevice::Permissions()));
    // Listable by its owner but not searchable: the names show, but no file in it can be opened.
    QVERIFY(QFile::setPermissions(t + "/open/listonly", QFileDevice::ReadOwner));

    QStringList found;
    {
        const PermissionsEnforced enforced;
        if (canList(t + "/locked")) {
            QFile::setPermissions(t + "/locked",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this process reads folders whatever their permissions");
        }
        DriveSearch search;
        search.setRoots({t});
        found = searchAll(search);
    }
    QVERIFY(
        QFile::setPermissions(t + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(t + "/open/listonly",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QCOMPARE(sorted(found), sorted({t + "/open/f.mp3", t + "/z.mp3"}));
}

void TestDriveSearch::stopFromAnEventEndsTheSearchEarly()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    makeLargeTree(tree.path());

    DriveSearch search;
    search.setRoots({tree.path()});
    QSignalSpy finished(&search, &DriveSearch::finished);

    // An idle timer ticks each time the event loop has nothing else to do; it stops the search on its fifth tick.
    int ticks = 0;
    bool runningWhenStopped = false;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (++ticks == 5) {
            runningWhenStopped = search.isRunning() && finished.isEmpty();
            search.stop();
        }
    });
    ticker.start();
    search.start();
    // The caller is not held: the walk has begun and reports later.
    QVERIFY(search.isRunning());
    QVERIFY(finished.isEmpty());
    QVERIFY(finished.wait(60000));
    ticker.stop();

    QVERIFY(ticks >= 5);
    QVERIFY(runningWhenStopped);
    QVERIFY(!search.isRunning());
    QCOMPARE(finished.size(), 1);
    const QStringList partial = finished.takeFirst().at(0).toStringList();
    QVERIFY2(partial.size() < folders * filesPerFolder, qPrintable(QString::number(partial.size())));
    const QSet<QString> unique(partial.begin(), partial.end());
    QCOMPARE(unique.size(), partial.size());
    for (const QString &path : partial)
        QVERIFY2(path.startsWith(tree.path() + "/f") && path.endsWith(".mp3"), qPrintable(path));

    // A stop while nothing runs does not carry over: the next search walks the whole tree.
    search.stop();
    const QStringList complete = searchAll(search);
    QCOMPARE(complete.size(), folders * filesPerFolder);
    for (const QString &path : partial)
        QVERIFY(complete.contains(path));
}

// A search started while one runs, even one told to stop, replaces it: one report comes, the new search's, whole.
void TestDriveSearch::aNewSearchReplacesTheRunningOne()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    makeLargeTree(tree.path());

    DriveSearch search;
    search.setRoots({tree.path()});
    QSignalSpy finished(&search, &DriveSearch::finished);
    search.start();
    search.stop();
    search.start();
    QVERIFY(finished.wait(60000));
    // Anything the first walk posted would be queued before the second walk's report.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toStringList().size(), folders * filesPerFolder);
    QVERIFY(!search.isRunning());
}

void TestDriveSearch::deletedDuringTheSearch()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    makeLargeTree(tree.path());

    QPointer<DriveSearch> search = new DriveSearch;
    search->setRoots({tree.path()});
    bool reported = false;
    connect(search, &DriveSearch::finished, this, [&] { reported = true; });
    QTimer ticker;
    ticker.setInterval(0);
    int ticks = 0;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (++ticks == 3)
            delete search.data(); // as when the window that owns the engine goes away
    });
    ticker.start();
    search->start();
    QTRY_VERIFY(search.isNull());
    ticker.stop();
    // Whatever the walk posted before it was stopped goes with the object.
    QCoreApplication::processEvents();
    QVERIFY(!reported);
}

void TestDriveSearch::fileSystemTypes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("searchable");

    for (const char *type : {"ext4", "ext3", "btrfs", "xfs", "zfs", "f2fs", "vfat", "exfat", "ntfs3", "fuseblk",
                             "overlay", "iso9660", "udf"})
        QTest::newRow(type) << QByteArray(type) << true;
    for (const char *type :
         {"proc",       "sysfs",      "devtmpfs",        "devpts",      "tmpfs", "ramfs", "cgroup", "cgroup2", "autofs",
          "securityfs", "debugfs",    "mqueue",          "squashfs",    "nfs",   "nfs4",  "cifs",   "smb3",    "smbfs",
          "sshfs",      "fuse.sshfs", "fuse.gvfsd-fuse", "fuse.rclone", "fuse",  "9p",    ""})
        QTest::newRow(*type ? type : "(empty)") << QByteArray(type) << false;
}

void TestDriveSearch::fileSystemTypes()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, searchable);
    QCOMPARE(drivesearch::isSearchableFileSystem(type), searchable);
}

void TestDriveSearch::defaultRootsAreTheMountedLocalVolumes()
{
    const QStringList roots = DriveSearch::mountedLocalRoots();
    QVERIFY(!roots.isEmpty());
    QVERIFY(roots.contains("/"));
    QCOMPARE(QSet<QString>(roots.begin(), roots.end()).size(), roots.size());
    for (const QString &root : roots)
        QVERIFY2(drivesearch::isSearchableFileSystem(QStorageInfo(root).fileSystemType()), qPrintable(root));

    DriveSearch search;
    search.setRoots({"/somewhere"});
    search.setRoots({});
    QVERIFY(search.roots().isEmpty()); // run() then walks mountedLocalRoots()
}

QTEST_GUILESS_MAIN(TestDriveSearch)
#include "tst_drivesearch.moc"
