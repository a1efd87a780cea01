/*
 * Checks the settings store against a second running process. SETTINGS_HELPER is started with the
 * hive path first and a command after it (read, write, write-many, write-forever), while this
 * process uses General on the same settings.reg. init gives each test a fresh temporary directory.
 * startHelper leaves the helper running beside the test, while runHelper waits for it to finish
 * and collects its output. Results are checked by reading through General or by parsing the file
 * directly with parseHive.
 */
#include "settings/General.h"
#include "settings/HiveFile.h"

#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

const QString LM = QStringLiteral("HKEY_LOCAL_MACHINE");

// An unopenable file gives empty bytes, which parseHive accepts as empty content, so the later
// find(LM) check catches a missing file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Two running copies of the program share one hive file: another process is the real test of the lock, the
// atomic replace and the absence of any cache.
class TestSettingsProcesses : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void valuesPersistAcrossProcesses();
    void twoWritersAtOnceKeepEveryValue();
    void killedWriterLeavesAWholeFile();

private:
    QString hivePath() const { return dir_->filePath(QStringLiteral("settings.reg")); }
    void startHelper(QProcess &process, const QStringList &arguments);
    // The defaults, empty streams and exitCode -1, stand for a helper that timed out or crashed.
    struct Outcome {
        QByteArray out;
        QByteArray errors;
        int exitCode = -1;
    };
    Outcome runHelper(const QStringList &arguments);

    // Replaced in init before each test, so no test sees another's hive file; the old directory is
    // removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSettingsProcesses::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestSettingsProcesses::startHelper(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(SETTINGS_HELPER), QStringList{hivePath()} + arguments);
    // A failing QVERIFY here returns only from this helper; the calling test goes on.
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
}

TestSettingsProcesses::Outcome TestSettingsProcesses::runHelper(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(SETTINGS_HELPER), QStringList{hivePath()} + arguments);
    // After 60 s, or on a crash, the default Outcome is returned, and its exitCode -1 fails the
    // caller's comparison.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.readAllStandardOutput(), process.readAllStandardError(), process.exitCode()};
}

void TestSettingsProcesses::valuesPersistAcrossProcesses()
{
    MessageRecorder messages;
    General store(messages, hivePath());
    // Non-ASCII characters, quotes and a backslash check that the other process decodes what this
    // one encodes.
    const QString folder = QStringLiteral("/home/jürgen/Musik/\"Live\" \\ 2001");
    store.WriteSettingText(LM, QStringLiteral("Dir1"), folder);
    const Outcome read = runHelper({QStringLiteral("read"), QStringLiteral("Dir1")});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(QString::fromUtf8(read.out), folder);

    // This store reads Check after the helper wrote it, so it must go back to the file rather than
    // use an earlier copy.
    QCOMPARE(runHelper({QStringLiteral("write"), QStringLiteral("Check"), QStringLiteral("True")}).exitCode, 0);
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Dir1")), folder);

    // The other process finds a value nobody wrote missing, as its switched-on store errors tell.
    const Outcome missing = runHelper({QStringLiteral("read"), QStringLiteral("Drive1")});
    QCOMPARE(missing.out, QByteArray("Error"));
    QCOMPARE(missing.errors, QByteArray("Bad Key Name\n"));
    QCOMPARE(missing.exitCode, 1);
    // None of this process's own reads and writes reported anything to messages.
    QVERIFY(messages.texts.isEmpty());
}

void TestSettingsProcesses::twoWritersAtOnceKeepEveryValue()
{
    // Each writer makes prefix0 to prefix149: even indices are text "<prefix> text <i>", odd ones
    // the number i*1000.
    constexpr int PerWriter = 150;
    QProcess first;
    QProcess second;
    // Both helpers start before either is waited on, so their writes can interleave.
    startHelper(first, {QStringLiteral("write-many"), QStringLiteral("A"), QString::number(PerWriter)});
    startHelper(second, {QStringLiteral("write-many"), QStringLiteral("B"), QString::number(PerWriter)});
    for (QProcess *writer : {&first, &second}) {
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->readAllStandardError(), QByteArray());
        QCOMPARE(writer->exitCode(), 0);
    }

    const std::optional<registry::HiveContent> hive = registry::parseHive(contentOf(hivePath()));
    QVERIFY(hive);
    const registry::HiveKey *key = hive->find(LM);
    QVERIFY(key);
    // Exactly 300 values: a write lost to an overlapping read and replace would lower the count.
    QCOMPARE(key->values().size(), 2 * PerWriter);
    for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int i = 0; i < PerWriter; ++i) {
            const registry::HiveValue *value = key->find(prefix + QString::number(i));
            QVERIFY2(value, qPrintable(prefix + QString::number(i)));
            if (i % 2 == 0)
                QCOMPARE(value->text, prefix + QStringLiteral(" text ") + QString::number(i));
            else
                QCOMPARE(value->number, quint32(i * 1000));
        }
    }
    // Listing hidden files as well, only settings.reg may remain, with no temporary or lock file
    // left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.reg")});
}

// A writer killed at any moment leaves the file as one of its whole versions, and its lock does not stop the
// next writer.
void TestSettingsProcesses::killedWriterLeavesAWholeFile()
{
    MessageRecorder messages;
    General store(messages, hivePath());
    // Errors from store go to messages, which watcher shares, so any failed read or write in the
    // loop shows up there.
    store.ShowStoreErrors = true;
    General watcher(messages, hivePath());
    for (int round = 1; round <= 4; ++round) {
        const QString prefix = QStringLiteral("K%1_").arg(round);
        QProcess writer;
        startHelper(writer, {QStringLiteral("write-forever"), prefix});
        // Waits until the helper has written at least K<round>_0; a missing value reads as
        // "Error".
        QTRY_VERIFY_WITH_TIMEOUT(watcher.ReadSettingText(LM, prefix + QStringLiteral("0")) != QStringLiteral("Error"),
                                 10000);
        // Waits 37, 74, 111 and then 148 ms in the four rounds, so the kill lands at different
        // points in the writer's cycle.
        QTest::qWait(37 * round);
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));

        const std::optional<registry::HiveContent> hive = registry::parseHive(contentOf(hivePath()));
        QVERIFY2(hive, "the file was left torn");
        const registry::HiveKey *key = hive->find(LM);
        QVERIFY(key);
        // The values written so far form an unbroken run K<round>_0 ... K<round>_<n-1>, each whole.
        int written = 0;
        for (const registry::HiveValue &value : key->values()) {
            if (!value.name.startsWith(prefix))
                continue;
            QCOMPARE(value.name, prefix + QString::number(written));
            // Value n holds 200 copies of the letter 'a' + n % 26, so K1_27 holds 200 'b'.
            QCOMPARE(value.text, QString(200, QChar(u'a' + written % 26)));
            ++written;
        }
        QVERIFY(written >= 1);

        // This write must succeed with no message even though the killed writer may have held the
        // lock.
        store.WriteSettingText(LM, QStringLiteral("After"), prefix);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(u'|')));
        QCOMPARE(store.ReadSettingText(LM, QStringLiteral("After")), prefix);
    }
    QVERIFY(messages.texts.isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsProcesses)
#include "tst_settingsprocesses.moc"
