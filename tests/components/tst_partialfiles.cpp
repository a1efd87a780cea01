// The partial files of conversions: which names are a target's, and a new conversion removing those that no
// conversion holds any more, leaving the held ones, the finished files and anything else beside them alone.

#include "components/ConversionOutput.h"
#include "components/PartialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes = "partial")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestPartialFiles : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("partial");
        const QString song = QStringLiteral("/music/song.mp3");
        QTest::newRow("its own") << QStringLiteral(".song.mp3.k2x9q0.part") << song << true;
        QTest::newRow("another target's") << QStringLiteral(".other.mp3.k2x9q0.part") << song << false;
        QTest::newRow("no tag") << QStringLiteral(".song.mp3..part") << song << false;
        QTest::newRow("a tag of other letters") << QStringLiteral(".song.mp3.K2X.part") << song << false;
        QTest::newRow("not hidden") << QStringLiteral("song.mp3.k2x9q0.part") << song << false;
        QTest::newRow("another ending") << QStringLiteral(".song.mp3.k2x9q0.partial") << song << false;
        QTest::newRow("the output itself") << QStringLiteral("song.mp3") << song << false;
        const QString longName = QString(60, u'n') + QStringLiteral(".wav");
        QTest::newRow("a long name, cut at 40") << QLatin1Char('.') + QString(40, u'n') + QStringLiteral(".abc.part")
                                                << QStringLiteral("/out/") + longName << true;
    }
    void names()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, target);
        QFETCH(bool, partial);
        QCOMPARE(partialfiles::IsPartialOf(fileName, target), partial);
    }

    // A partial file that nobody holds goes when a conversion to the same output begins; one that a running
    // conversion holds stays, as do the other files, the output and a link named like a partial file.
    void newConversionRemovesOnlyStaleOnes()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("song.mp3"));
        const QString stale = dir.filePath(QStringLiteral(".song.mp3.abc123.part"));
        const QString staleToo = dir.filePath(QStringLiteral(".song.mp3.zz.part"));
        const QString others = dir.filePath(QStringLiteral(".other.mp3.abc123.part"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        const QString link = dir.filePath(QStringLiteral(".song.mp3.link.part"));
        for (const QString &path : {stale, staleToo, others, target, elsewhere})
            QVERIFY(writeFile(path));
        QVERIFY(QFile::link(elsewhere, link));

        ConversionOutput running;
        QString error;
        QVERIFY2(running.create(target, error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(stale) && !QFileInfo::exists(staleToo));
        const QString held = running.temporaryPath();
        QVERIFY(partialfiles::IsPartialOf(QFileInfo(held).fileName(), target));

        // A second conversion to the same output, as another copy of the program would start it.
        ConversionOutput second;
        QVERIFY2(second.create(target, error), qPrintable(error));
        QVERIFY(QFileInfo::exists(held));
        QVERIFY(second.temporaryPath() != held);
        for (const QString &path : {others, target, elsewhere, link})
            QVERIFY2(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), qPrintable(path));

        QVERIFY(running.commit(error, true));
        second.discard();
        QCOMPARE(entries(dir.path()),
                 QStringList({QStringLiteral(".other.mp3.abc123.part"), QStringLiteral(".song.mp3.link.part"),
                              QStringLiteral("elsewhere"), QStringLiteral("song.mp3")}));
    }

    // A partial file held by another process (its lock taken on another open of the file) is not stale; once that
    // process lets it go, the next conversion removes it.
    void fileHeldElsewhereStays()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("song.wav"));
        const QString partial = dir.filePath(QStringLiteral(".song.wav.q1.part"));
        QVERIFY(writeFile(partial));
        const int fd = ::open(QFile::encodeName(partial).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(partialfiles::RemoveStale(target), 0);
        QVERIFY(QFileInfo::exists(partial));
        ::close(fd);
        QCOMPARE(partialfiles::RemoveStale(target), 1);
        QVERIFY(!QFileInfo::exists(partial));
    }
};

QTEST_GUILESS_MAIN(TestPartialFiles)
#include "tst_partialfiles.moc"
