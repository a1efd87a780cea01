/*
 * Tests the settings store General, which keeps registry-style values in a REGEDIT4 text file,
 * using a new temporary folder for each test and each data row. Most tests have one store write
 * and a second store on the same file read back, so each value goes through the file; others
 * compare the file's exact bytes. Failed reads return "Error", or a null string when the key path
 * names no root. Error texts reach the recorder only while ShowStoreErrors is on. Further tests
 * cover key-path splitting, error texts, how damaged files are kept aside, stale lock files and
 * how the default file path is chosen from the environment.
 */
#include "settings/General.h"
#include "settings/HiveFile.h"
#include "settings/HiveStorage.h"
#include "settings/RegistryStatus.h"
#include "settings/RootKeys.h"

#include "support/LogCapture.h"
#include "support/MessageRecorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace
{

// The only root these tests store under; in the file it becomes the section header
// "[HKEY_LOCAL_MACHINE]".
const QString LM = QStringLiteral("HKEY_LOCAL_MACHINE");
// A value that holds a word, not a path: its reads stop at 254 characters.
const QString Word = QStringLiteral("Display");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; callers wrap it in QVERIFY so a
// failed set-up stops the test there.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each slot builds its own General stores on files in the temporary folder; only the recorder is
// shared between slots, and init empties it.
class TestGeneral : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void textReadsBack_data();
    void textReadsBack();
    void numberReadsBack_data();
    void numberReadsBack();
    void valuesLandInTheRegedit4File();
    void numberReadTakesAnyShortData_data();
    void numberReadTakesAnyShortData();
    void missingValuesReadError();
    void tableValuesAreStoredUnderTheirNames();

    void keyPathsThatNameNoRoot_data();
    void keyPathsThatNameNoRoot();
    void splitKeyPath_data();
    void splitKeyPath();
    void subKeysOpenOnlyWhenTheirSectionExists();

    void storeErrorText_data();
    void storeErrorText();
    void storeErrorsShowOnlyWhenSwitchedOn();

    void damagedFileIsKeptAsideAndReadEmpty_data();
    void damagedFileIsKeptAsideAndReadEmpty();
    void everyDamagedFileIsKeptUpToTheBound();
    void missingFolderIsCreatedOnFirstWrite();
    void writeToAnUnwritablePlaceFailsSilently();
    void failedWriteKeepsTheFormerValue();
    void emptyLockLeftByADeadWriterDoesNotBlock();

    void defaultHivePath_data();
    void defaultHivePath();
    void unwritablePlaceIsLogged_data();
    void unwritablePlaceIsLogged();
    void noFileStoresNothing();

private:
    // The usual hive file for a test; it does not exist until a write creates it.
    QString hivePath() const { return dir_->filePath(QStringLiteral("settings.reg")); }

    // Replaced in init, so the former folder is removed along with its files.
    std::unique_ptr<QTemporaryDir> dir_;
    // Collects each text a store would show; tests compare it to see which errors were reported
    // and in what order.
    MessageRecorder messages_;
};

void TestGeneral::init()
{
    // Qt calls init before each test function and before each of its data rows, so no file or
    // message carries over from one row to the next.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    messages_.texts.clear();
}

// Rows pair a value name, the text written and the text a second store reads. For bounded values
// such as Word, leading spaces are taken off (a tab stays), trailing ones are kept, and a stored
// text over 254 characters reads as "Error".
void TestGeneral::textReadsBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << Word << QStringLiteral("True") << QStringLiteral("True");
    QTest::newRow("empty") << Word << QString() << QString();
    QTest::newRow("backslashes and quotes")
        << Word << QStringLiteral("C:\\Music\\\"Live\"\\") << QStringLiteral("C:\\Music\\\"Live\"\\");
    QTest::newRow("non-ASCII path") << Word << QStringLiteral("/home/jürgen/Musik/Ørsted ♫")
                                    << QStringLiteral("/home/jürgen/Musik/Ørsted ♫");
    QTest::newRow("line breaks") << Word << QStringLiteral("a\nb\r\n") << QStringLiteral("a\nb\r\n");
    QTest::newRow("the text Error") << Word << QStringLiteral("Error") << QStringLiteral("Error");
    QTest::newRow("trailing blanks stay") << Word << QStringLiteral("abc  ") << QStringLiteral("abc  ");
    QTest::newRow("leading blanks go") << Word << QStringLiteral("   abc") << QStringLiteral("abc");
    QTest::newRow("blanks both ends") << Word << QStringLiteral("  a b  ") << QStringLiteral("a b  ");
    QTest::newRow("only blanks") << Word << QStringLiteral("    ") << QString();
    QTest::newRow("leading tab stays") << Word << QStringLiteral("\tabc") << QStringLiteral("\tabc");
    QTest::newRow("254 characters") << Word << QString(254, u'x') << QString(254, u'x');
    QTest::newRow("254 non-ASCII characters") << Word << QString(254, u'é') << QString(254, u'é');
    // The bound counts the text as stored, before the leading blanks go: 3 blanks plus 252 letters
    // make 255 and fail, although the 252 letters alone would fit.
    QTest::newRow("255 characters") << Word << QString(255, u'x') << QStringLiteral("Error");
    QTest::newRow("255 characters, 3 leading blanks")
        << Word << QStringLiteral("   ") + QString(252, u'x') << QStringLiteral("Error");
    const QString deep = QStringLiteral("/home/ana/") + QString(290, u'd');
    QTest::newRow("300 characters") << Word << deep << QStringLiteral("Error");
    // Drive1 is bounded like Word, unlike the path values that follow.
    QTest::newRow("drive of 300 characters") << QStringLiteral("Drive1") << deep << QStringLiteral("Error");

    // The paths the program keeps read back whole, whatever their length; their leading blanks still go.
    QTest::newRow("folder of 300 characters") << QStringLiteral("Dir1") << deep << deep;
    QTest::newRow("file-list path of 255 characters") << QStringLiteral("File1") << deep.left(255) << deep.left(255);
    const QString list = QStringLiteral("/home/ana/") + QString(3986, u'p') + QStringLiteral(".m3u");
    QTest::newRow("playlist path of 4,000 characters") << QStringLiteral("String Value2") << list << list;
    QTest::newRow("4,096 non-ASCII characters") << QStringLiteral("Dir1") << QString(4096, u'ü') << QString(4096, u'ü');
    // Value names match regardless of letter case, so "dir1" reaches the unbounded Dir1.
    QTest::newRow("path name in other letter case") << QStringLiteral("dir1") << deep << deep;
    QTest::newRow("long path, leading blanks") << QStringLiteral("Dir1") << QStringLiteral("  ") + deep << deep;
    QTest::newRow("long path, trailing blanks")
        << QStringLiteral("Dir1") << deep + QStringLiteral("  ") << deep + QStringLiteral("  ");
}

void TestGeneral::textReadsBack()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    General writer(messages_, hivePath());
    writer.WriteSettingText(LM, name, written);
    // A second store on the same file: the value comes from the file, not from the writer.
    General reader(messages_, hivePath());
    QCOMPARE(reader.ReadSettingText(LM, name), expected);
    // ShowStoreErrors is off by default, so even the rows that read "Error" leave the recorder
    // empty.
    QVERIFY(messages_.texts.isEmpty());
}

// Numbers are kept as 32-bit values and read back as decimal text; the ends of the range check
// that neither the sign nor any bit is lost.
void TestGeneral::numberReadsBack_data()
{
    QTest::addColumn<qint32>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("15") << 15;
    QTest::newRow("50") << 50;
    QTest::newRow("-1") << -1;
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min();
    QTest::newRow("highest") << std::numeric_limits<qint32>::max();
}

void TestGeneral::numberReadsBack()
{
    QFETCH(qint32, number);
    General writer(messages_, hivePath());
    writer.WriteSettingNumber(LM, QStringLiteral("Oll Cust"), number);
    General reader(messages_, hivePath());
    // The read gives text, not a number: -1 must come back as "-1".
    QCOMPARE(reader.ReadSettingNumber(LM, QStringLiteral("Oll Cust")), QString::number(number));
}

// Values appear in the order they were first written; writing Display a second time replaces its
// line where it stands instead of adding one at the end.
void TestGeneral::valuesLandInTheRegedit4File()
{
    General store(messages_, hivePath());
    store.WriteSettingText(LM, QStringLiteral("Display"), QStringLiteral("True"));
    store.WriteSettingNumber(LM, QStringLiteral("Oll Cust"), 15);
    store.WriteSettingText(LM, QStringLiteral("Dir1"), QStringLiteral("/home/\"ana\"\\Müsik"));
    store.WriteSettingText(LM, QStringLiteral("Display"), QStringLiteral("False"));
    // Numbers are written as dword with eight lower-case hex digits, so 15 becomes 0000000f. In
    // texts a quote is written as \" and a backslash as \\, and non-ASCII letters go out as UTF-8.
    // The file ends with a blank line.
    QCOMPARE(contentOf(hivePath()), QByteArray("REGEDIT4\n"
                                               "\n"
                                               "[HKEY_LOCAL_MACHINE]\n"
                                               "\"Display\"=\"False\"\n"
                                               "\"Oll Cust\"=dword:0000000f\n"
                                               "\"Dir1\"=\"/home/\\\"ana\\\"\\\\M\xC3\xBCsik\"\n"
                                               "\n"));
    // Nothing but the file is left behind: no lock file, no temporary file.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.reg")});
}

// Rows store a text under a number's name and then read it as a number. Three letters and the zero
// fill exactly four bytes, which are taken low byte first: a, b, c and 0 give 0x00636261.
void TestGeneral::numberReadTakesAnyShortData_data()
{
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("expected");
    // A text's data is its bytes and a terminating zero; the number read looks only at the size.
    QTest::newRow("3 letters fill 4 bytes") << QStringLiteral("abc") << QString::number(0x00636261);
    // An empty text still stores its zero byte; one byte of data reads as the number 0.
    QTest::newRow("empty text is one zero byte") << QString() << QStringLiteral("0");
    // Five bytes are more than a 32-bit number holds, so the read fails.
    QTest::newRow("4 letters are 5 bytes") << QStringLiteral("abcd") << QStringLiteral("Error");
}

void TestGeneral::numberReadTakesAnyShortData()
{
    QFETCH(QString, storedText);
    QFETCH(QString, expected);
    General store(messages_, hivePath());
    // The number read takes the stored bytes as they are and does not check whether the value was
    // written as text.
    store.WriteSettingText(LM, QStringLiteral("Oll Cust"), storedText);
    QCOMPARE(store.ReadSettingNumber(LM, QStringLiteral("Oll Cust")), expected);
}

// Reads before any file exists fail and must not create one; after an unrelated write, the names
// that were never written still fail.
void TestGeneral::missingValuesReadError()
{
    General store(messages_, hivePath());
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Display")), QStringLiteral("Error"));
    QCOMPARE(store.ReadSettingNumber(LM, QStringLiteral("Oll Cust")), QStringLiteral("Error"));
    QVERIFY2(!QFileInfo::exists(hivePath()), "a read must not create the file");

    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Display")), QStringLiteral("Error"));
    QCOMPARE(store.ReadSettingNumber(LM, QStringLiteral("Oll Cust")), QStringLiteral("Error"));
    // Written as "Check" and read as "check": the name lookup ignores letter case.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("check")), QStringLiteral("True"));
    QVERIFY(messages_.texts.isEmpty());
}

// The table's entries as they land in the file: a wrong name or kind in the table shows here, not as a default
// that a first start would take anyway.
void TestGeneral::tableValuesAreStoredUnderTheirNames()
{
    General store(messages_, hivePath());
    // Each text entry must be absent at first, then read back what was written through the table,
    // and be found under its exact name as a text.
    for (const stored::TextValue *value :
         {&stored::Display, &stored::Priority, &stored::VUcolor, &stored::PColor, &stored::SPColor, &stored::FColor,
          &stored::Drive1, &stored::Dir1, &stored::File1, &stored::PlaylistFile, &stored::Check,
          &stored::LoadDirectory}) {
        QCOMPARE(store.read(*value), QStringLiteral("Error"));
        store.write(*value, QStringLiteral("x"));
        QCOMPARE(store.read(*value), QStringLiteral("x"));
        QVERIFY(stored::find(value->name));
        QCOMPARE(stored::find(value->name)->kind, stored::Kind::Text);
    }
    // The one number entry; 35 is written as dword:00000023.
    QCOMPARE(store.read(stored::OllCust), QStringLiteral("Error"));
    store.write(stored::OllCust, 35);
    QCOMPARE(store.read(stored::OllCust), QStringLiteral("35"));
    QCOMPARE(stored::find(QStringLiteral("Oll Cust"))->kind, stored::Kind::Number);
    // find matches exact names only, unlike the store's lookup, so the lower-case name gives
    // nullptr.
    QCOMPARE(stored::find(QStringLiteral("oll cust")), nullptr);

    // Some names in the file differ from the table's member names: Priority is stored as
    // "priority", PlaylistFile as "String Value2" and LoadDirectory as "String Value3".
    QCOMPARE(contentOf(hivePath()), QByteArray("REGEDIT4\n"
                                               "\n"
                                               "[HKEY_LOCAL_MACHINE]\n"
                                               "\"Display\"=\"x\"\n"
                                               "\"priority\"=\"x\"\n"
                                               "\"VUcolor\"=\"x\"\n"
                                               "\"PColor\"=\"x\"\n"
                                               "\"SPColor\"=\"x\"\n"
                                               "\"FColor\"=\"x\"\n"
                                               "\"Drive1\"=\"x\"\n"
                                               "\"Dir1\"=\"x\"\n"
                                               "\"File1\"=\"x\"\n"
                                               "\"String Value2\"=\"x\"\n"
                                               "\"Check\"=\"x\"\n"
                                               "\"String Value3\"=\"x\"\n"
                                               "\"Oll Cust\"=dword:00000023\n"
                                               "\n"));
    // Twelve text entries and one number; an entry added to All that the loops above do not cover
    // makes this count fail.
    QCOMPARE(stored::All.size(), std::size_t(13));
}

// Key paths that do not read as a root show "Incorrect Format:" followed by the path, once errors
// are on. A path that begins with HKEY_ but names no known root, even a known root in other letter
// case, fails without a message.
void TestGeneral::keyPathsThatNameNoRoot_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<bool>("formatMessage");
    QTest::newRow("trailing backslash") << QStringLiteral("HKEY_LOCAL_MACHINE\\") << true;
    QTest::newRow("lower case") << QStringLiteral("hkey_local_machine") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("no HKEY_ prefix") << QStringLiteral("SOFTWARE\\Velloro") << true;
    QTest::newRow("unknown root") << QStringLiteral("HKEY_FOO") << false;
    QTest::newRow("known root in mixed case") << QStringLiteral("HKEY_Local_Machine") << false;
    QTest::newRow("unknown root with sub-key") << QStringLiteral("HKEY_FOO\\Software") << false;
}

void TestGeneral::keyPathsThatNameNoRoot()
{
    QFETCH(QString, keyPath);
    QFETCH(bool, formatMessage);
    General store(messages_, hivePath());
    store.ShowStoreErrors = true;
    store.WriteSettingText(LM, QStringLiteral("Display"), QStringLiteral("True"));
    const QByteArray before = contentOf(hivePath());

    const QString text = store.ReadSettingText(keyPath, QStringLiteral("Display"));
    // A key path with no root gives a null string, not "Error", and the number read below does the
    // same.
    QVERIFY(text.isNull());
    const QString number = store.ReadSettingNumber(keyPath, QStringLiteral("Display"));
    QVERIFY(number.isNull());
    store.WriteSettingText(keyPath, QStringLiteral("Display"), QStringLiteral("False"));
    store.WriteSettingNumber(keyPath, QStringLiteral("Display"), 3);

    // Neither write changed the file, and when the format message applies each of the four calls
    // showed it once.
    QCOMPARE(contentOf(hivePath()), before);
    const QString expected = QStringLiteral("Incorrect Format:\n\n") + keyPath;
    QCOMPARE(messages_.texts, formatMessage ? QStringList(4, expected) : QStringList());
}

void TestGeneral::splitKeyPath_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<qint32>("root");
    QTest::addColumn<QString>("rest");

    // Every root in the table is tried on its own, giving an empty rest, and with a sub-key,
    // giving the part after the backslash.
    for (const registry::RootKey &root : registry::RootKeys) {
        const QString name = QString::fromLatin1(root.name);
        QTest::addRow("%s", root.name) << name << root.handle << QString();
        QTest::addRow("%s with sub-key", root.name)
            << name + QStringLiteral("\\Software\\Velloro") << root.handle << QStringLiteral("Software\\Velloro");
    }
    // An unknown root still has its first part cut off: the handle is 0 and the rest is kept.
    QTest::newRow("unknown root keeps the split") << QStringLiteral("HKEY_FOO\\a") << 0 << QStringLiteral("a");
    // Only whole root names count: a prefix of one, or a root name with more letters after it,
    // gives handle 0 and an empty rest.
    QTest::newRow("prefix of a root name") << QStringLiteral("HKEY_LOCAL") << 0 << QString();
    QTest::newRow("root name with more after it") << QStringLiteral("HKEY_USERSX") << 0 << QString();
    // With a trailing backslash the path is malformed: handle 0 and the path left exactly as
    // given.
    QTest::newRow("malformed path stays as it was")
        << QStringLiteral("HKEY_USERS\\Software\\") << 0 << QStringLiteral("HKEY_USERS\\Software\\");
}

void TestGeneral::splitKeyPath()
{
    QFETCH(QString, keyPath);
    QFETCH(qint32, root);
    QFETCH(QString, rest);
    General store(messages_, hivePath());
    // Set to a value no row expects, so a row passes only if SplitKeyPath overwrites it.
    qint32 handle = 12345;
    // Both arguments are changed in place: the handle is set and the path becomes the part after
    // the root.
    store.SplitKeyPath(keyPath, handle);
    QCOMPARE(handle, root);
    QCOMPARE(keyPath, rest);
}

void TestGeneral::subKeysOpenOnlyWhenTheirSectionExists()
{
    const QString velloro = LM + QStringLiteral("\\Software\\Velloro");
    // The file is written by hand, so the sub-key's section exists before the store's first read.
    QVERIFY(writeFile(hivePath(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Velloro]\n\"PColor\"=\"Blue\"\n"));
    General store(messages_, hivePath());
    store.ShowStoreErrors = true;

    QCOMPARE(store.ReadSettingText(velloro, QStringLiteral("PColor")), QStringLiteral("Blue"));
    // Sub-key names, like value names, are found regardless of letter case.
    QCOMPARE(store.ReadSettingText(LM + QStringLiteral("\\software\\VELLORO"), QStringLiteral("pcolor")),
             QStringLiteral("Blue"));
    store.WriteSettingText(velloro, QStringLiteral("PColor"), QStringLiteral("Green"));
    QCOMPARE(store.ReadSettingText(velloro, QStringLiteral("PColor")), QStringLiteral("Green"));
    // The root's own section is not in this file, so this read fails and gives the only message so
    // far.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("PColor")), QStringLiteral("Error"));
    QCOMPARE(messages_.texts, QStringList{QStringLiteral("Bad Key Name")});
    messages_.texts.clear();

    // For a sub-key with no section, both reads fail and the write is refused instead of adding
    // the section, each with "Bad Key Name".
    const QByteArray before = contentOf(hivePath());
    const QString other = LM + QStringLiteral("\\Software\\Other");
    QCOMPARE(store.ReadSettingText(other, QStringLiteral("PColor")), QStringLiteral("Error"));
    QCOMPARE(store.ReadSettingNumber(other, QStringLiteral("PColor")), QStringLiteral("Error"));
    store.WriteSettingText(other, QStringLiteral("PColor"), QStringLiteral("Red"));
    QCOMPARE(contentOf(hivePath()), before);
    QCOMPARE(messages_.texts, QStringList(3, QStringLiteral("Bad Key Name")));
}

// Several status numbers share one text. Any other number gives "Undefined Error Code:", two
// blanks, then the number with a sign place, where a blank marks a non-negative number: 3 gives "
// 3" and -5 gives "  -5".
void TestGeneral::storeErrorText_data()
{
    QTest::addColumn<qint32>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << 2 << QStringLiteral("Bad Key Name");
    QTest::newRow("1010") << 1010 << QStringLiteral("Bad Key Name");
    QTest::newRow("4") << 4 << QStringLiteral("Can't Read Key");
    QTest::newRow("1012") << 1012 << QStringLiteral("Can't Read Key");
    QTest::newRow("5") << 5 << QStringLiteral("Access to this key is denied");
    QTest::newRow("8") << 8 << QStringLiteral("Out of memory");
    QTest::newRow("14") << 14 << QStringLiteral("Out of memory");
    QTest::newRow("87") << 87 << QStringLiteral("Invalid Parameter");
    QTest::newRow("234") << 234 << QStringLiteral("There is more data than the buffer has been allocated to hold.");
    QTest::newRow("1009") << 1009 << QStringLiteral("The Registry Database is corrupt!");
    QTest::newRow("1015") << 1015 << QStringLiteral("The Registry Database is corrupt!");
    QTest::newRow("1011") << 1011 << QStringLiteral("Can't Open Key");
    QTest::newRow("1013") << 1013 << QStringLiteral("Can't Write Key");
    QTest::newRow("0") << 0 << QStringLiteral("Undefined Error Code:   0");
    QTest::newRow("3") << 3 << QStringLiteral("Undefined Error Code:   3");
    QTest::newRow("1014") << 1014 << QStringLiteral("Undefined Error Code:   1014");
    QTest::newRow("-5") << -5 << QStringLiteral("Undefined Error Code:  -5");
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min()
                            << QStringLiteral("Undefined Error Code:  -2147483648");
}

void TestGeneral::storeErrorText()
{
    QFETCH(qint32, status);
    QFETCH(QString, text);
    // StoreErrorText is static and needs neither a store nor a file.
    QCOMPARE(General::StoreErrorText(status), text);
}

void TestGeneral::storeErrorsShowOnlyWhenSwitchedOn()
{
    General store(messages_, hivePath());
    // ShowStoreErrors starts off.
    QVERIFY(!store.ShowStoreErrors);
    // 255 characters is over Word's bound, so the reads of it below fail.
    store.WriteSettingText(LM, Word, QString(255, u'x'));
    const QString blocked = dir_->filePath(QStringLiteral("file"));
    QVERIFY(writeFile(blocked, "a regular file"));
    // This store's folder would have to lie under a regular file, so its writes fail.
    General unwritable(messages_, blocked + QStringLiteral("/velloro/settings.reg"));

    // Four failing calls, each showing one message once errors are on, in call order: the long
    // text, the never-written Drive1, the number read of the long text (256 bytes with its zero)
    // and the failed write.
    auto failingCalls = [&] {
        store.ReadSettingText(LM, Word);
        store.ReadSettingText(LM, QStringLiteral("Drive1"));
        store.ReadSettingNumber(LM, Word);
        unwritable.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    };
    failingCalls();
    QVERIFY(messages_.texts.isEmpty());

    store.ShowStoreErrors = true;
    unwritable.ShowStoreErrors = true;
    failingCalls();
    QCOMPARE(messages_.texts,
             QStringList({QStringLiteral("There is more data than the buffer has been allocated to hold."),
                          QStringLiteral("Bad Key Name"),
                          QStringLiteral("There is more data than the buffer has been allocated to hold."),
                          QStringLiteral("Can't Write Key")}));
}

void TestGeneral::damagedFileIsKeptAsideAndReadEmpty_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // 2048 bytes made by a fixed formula, so the junk is the same on every run.
    QByteArray binary(2048, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 256);
    QTest::newRow("binary junk") << binary;
    // The file ends inside a quoted value.
    QTest::newRow("value cut short") << QByteArray(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"True\"\n\"Dir1\"=\"/ho");
    // A well-formed start followed by 5 MiB with no line break.
    QTest::newRow("endless line") << QByteArray("REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"True\"\n") +
                                         QByteArray(5 * 1024 * 1024, 'z');
    // A lone Latin-1 byte is not valid UTF-8, so an otherwise well-formed file counts as damaged.
    QTest::newRow("written in Latin-1") << QByteArray("REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"True\"\n"
                                                      "\"Dir1\"=\"/home/J\xFCrgen\"\n");
}

void TestGeneral::damagedFileIsKeptAsideAndReadEmpty()
{
    QFETCH(QByteArray, damaged);
    QVERIFY(writeFile(hivePath(), damaged));
    const QString aside = hivePath() + QStringLiteral(".bad");
    General store(messages_, hivePath());

    // The first read finds the file damaged, copies it to ".bad" and treats the settings as empty,
    // leaving the file itself unchanged.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Display")), QStringLiteral("Error"));
    QCOMPARE(contentOf(aside), damaged);
    QCOMPARE(contentOf(hivePath()), damaged);

    // The write replaces the damaged file with one that holds only the new value; the old Display
    // is gone and the copy set aside stays as it was.
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Display")), QStringLiteral("Error"));
    QCOMPARE(contentOf(aside), damaged);
    // The rewritten file parses cleanly.
    QVERIFY(registry::parseHive(contentOf(hivePath())).has_value());
    QVERIFY(messages_.texts.isEmpty());
}

// Damaged files follow one another, some replaced by a write in between and some not: each is kept, the newest
// under ".bad" and the older ones numbered by age, until the bound drops the oldest.
void TestGeneral::everyDamagedFileIsKeptUpToTheBound()
{
    // Three more damaged files than the bound, so the last rounds must drop the oldest copies.
    constexpr int Damaged = registry::KeptDamagedFiles + 3;
    QList<QByteArray> written;
    for (int i = 0; i < Damaged; ++i) {
        const QByteArray damaged = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"cut " + QByteArray::number(i);
        // Newest first, so an entry's index is its age: 0 is ".bad", 1 is ".bad.1", and so on.
        written.prepend(damaged);
        QVERIFY(writeFile(hivePath(), damaged));
        // A new store each round meets the new damaged file.
        General store(messages_, hivePath());
        // Read more than once, the same damaged file is kept once.
        QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Display")), QStringLiteral("Error"));
        QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("Error"));
        // Even rounds write, which replaces the damaged file; odd rounds leave it in place. Either
        // way the next round overwrites it, and the kept copies must come out the same.
        if (i % 2 == 0) {
            store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
            QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("True"));
        }
        // Until the bound is reached, round i has kept i + 1 copies; in round 0 that is ".bad"
        // alone.
        const int kept = qMin(i + 1, registry::KeptDamagedFiles);
        for (int age = 0; age < kept; ++age) {
            const QString aside = hivePath() + QStringLiteral(".bad") +
                                  (age == 0 ? QString() : QStringLiteral(".") + QString::number(age));
            QCOMPARE(contentOf(aside), written.at(age));
        }
    }
    // Sorted by name, the folder must hold the hive file, ".bad" and the numbered copies below the
    // bound.
    QStringList expected{QStringLiteral("settings.reg"), QStringLiteral("settings.reg.bad")};
    for (int age = 1; age < registry::KeptDamagedFiles; ++age) {
        expected << QStringLiteral("settings.reg.bad.") + QString::number(age);
    }
    // No temporary copy, lock file or copy past the bound is left.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QVERIFY(messages_.texts.isEmpty());
}

void TestGeneral::missingFolderIsCreatedOnFirstWrite()
{
    const QString nested = dir_->filePath(QStringLiteral("config/velloro/settings.reg"));
    General store(messages_, nested);
    // A read of a missing file creates nothing, not even its folders; the first write makes the
    // whole chain of folders.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("Error"));
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("config"))));
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    QVERIFY(QFileInfo::exists(nested));
    // A new store on the nested path reads the value from the file.
    QCOMPARE(General(messages_, nested).ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("True"));
}

// The folder cannot be made because a regular file stands where it would go; permissions would not stop root.
void TestGeneral::writeToAnUnwritablePlaceFailsSilently()
{
    // A regular file named "config" stands where the folder has to go.
    const QString blocked = dir_->filePath(QStringLiteral("config"));
    QVERIFY(writeFile(blocked, "not a folder"));
    General store(messages_, blocked + QStringLiteral("/velloro/settings.reg"));
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    store.WriteSettingNumber(LM, QStringLiteral("Oll Cust"), 20);
    // Nothing was written, so the reads fail; with errors off no message is shown either.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("Error"));
    QCOMPARE(store.ReadSettingNumber(LM, QStringLiteral("Oll Cust")), QStringLiteral("Error"));
    QVERIFY(messages_.texts.isEmpty());
    QCOMPARE(contentOf(blocked), QByteArray("not a folder"));
}

void TestGeneral::failedWriteKeepsTheFormerValue()
{
    General store(messages_, hivePath());
    store.WriteSettingText(LM, QStringLiteral("Dir1"), QStringLiteral("/home/ana/Music"));
    // A text too large for any hive file that is ever read back is refused.
    store.WriteSettingText(LM, QStringLiteral("Dir1"), QString(registry::MaxHiveFileBytes, u'x'));
    // The refused write leaves the file as it was, so the former value reads back.
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Dir1")), QStringLiteral("/home/ana/Music"));
    QVERIFY(messages_.texts.isEmpty());
    store.ShowStoreErrors = true;
    // The same refused write with errors on reports "Out of memory".
    store.WriteSettingText(LM, QStringLiteral("Dir1"), QString(registry::MaxHiveFileBytes, u'x'));
    QCOMPARE(messages_.texts, QStringList{QStringLiteral("Out of memory")});
}

// A writer killed between creating the lock file and filling it in leaves an empty lock file behind.
void TestGeneral::emptyLockLeftByADeadWriterDoesNotBlock()
{
    // The lock file sits beside the hive file, named like it plus ".lock".
    QFile lock(hivePath() + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Dated five seconds back; the write must still go through, without a message, and remove the
    // lock.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    lock.close();
    General store(messages_, hivePath());
    store.ShowStoreErrors = true;
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("True"));
    QVERIFY(messages_.texts.isEmpty());
    // exists() asks the file system again, so this shows the store removed the file.
    QVERIFY(!lock.exists());
}

// Each row sets or unsets three variables; before the comparison, TEMP and USER in the expected
// path are replaced by the real folders.
void TestGeneral::defaultHivePath_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QByteArray>("home");  // TEMP: the test's folder
    QTest::addColumn<QString>("expected"); // TEMP: the test's folder; USER: the user's home in the password database
    // A named file is used as given, ahead of any folder.
    QTest::newRow("named file") << QByteArray("/srv/v.reg") << QByteArray("/cfg") << QByteArray("TEMP")
                                << QStringLiteral("/srv/v.reg");
    QTest::newRow("config home") << QByteArray() << QByteArray("/cfg") << QByteArray("TEMP")
                                 << QStringLiteral("/cfg/velloro/settings.reg");
    QTest::newRow("no config home") << QByteArray() << QByteArray() << QByteArray("TEMP")
                                    << QStringLiteral("TEMP/.config/velloro/settings.reg");
    // The config home counts only when it is absolute; otherwise the one under HOME is used.
    QTest::newRow("relative config home is ignored") << QByteArray() << QByteArray("cfg") << QByteArray("TEMP")
                                                     << QStringLiteral("TEMP/.config/velloro/settings.reg");
    // Not "/.config" at the root of the file system.
    QTest::newRow("HOME unset") << QByteArray() << QByteArray() << QByteArray()
                                << QStringLiteral("USER/.config/velloro/settings.reg");
    // A relative HOME is skipped in favour of the home folder from the password database.
    QTest::newRow("relative HOME") << QByteArray() << QByteArray() << QByteArray("home")
                                   << QStringLiteral("USER/.config/velloro/settings.reg");
    // An absolute config home is used even when HOME is unset.
    QTest::newRow("HOME unset, config home")
        << QByteArray() << QByteArray("/cfg") << QByteArray() << QStringLiteral("/cfg/velloro/settings.reg");
}

void TestGeneral::defaultHivePath()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    // Saved so they can be put back right after the call.
    const QByteArray savedSettings = qgetenv("VELLORO_SETTINGS");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    // An empty value unsets the variable, so an empty cell in a row means the variable is missing,
    // not set to nothing.
    auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("VELLORO_SETTINGS", settings);
    set("XDG_CONFIG_HOME", configHome);
    set("HOME", home == "TEMP" ? dir_->path().toUtf8() : home);
    // The environment is put back before any check, so a failed comparison cannot leave it changed
    // for later tests.
    const QString path = General::defaultHivePath();
    set("VELLORO_SETTINGS", savedSettings);
    set("XDG_CONFIG_HOME", savedConfig);
    set("HOME", savedHome);
    // The password database gives the home folder that the USER rows expect.
    const passwd *user = ::getpwuid(::getuid());
    QVERIFY(user && user->pw_dir);
    QCOMPARE(path, QString(expected)
                       .replace(QStringLiteral("TEMP"), dir_->path())
                       .replace(QStringLiteral("USER"), QFile::decodeName(user->pw_dir)));
}

// A settings place that cannot be written is named in the log once, when the store is set up; the store then
// keeps nothing and reads nothing back, and a writable place says nothing.
void TestGeneral::unwritablePlaceIsLogged_data()
{
    QTest::addColumn<QString>("file"); // under the test's folder, where "plain" is a file
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable folder") << QStringLiteral("settings.reg") << true;
    QTest::newRow("missing folders") << QStringLiteral("a/b/settings.reg") << true;
    QTest::newRow("under a file") << QStringLiteral("plain/velloro/settings.reg") << false;
    QTest::newRow("a folder in its place") << QStringLiteral("folder") << false;
}

void TestGeneral::unwritablePlaceIsLogged()
{
    QFETCH(QString, file);
    QFETCH(bool, writable);
    // A file and a folder made up front for the "under a file" and "a folder in its place" rows.
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("plain")), "x"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));

    // Warnings of this category are switched on so the capture sees them; the rules are cleared
    // again below.
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.settings.warning=true"));
    QString path;
    QStringList logged;
    {
        // Only what is logged while defaultHivePath runs inside this block is captured.
        const LogCapture log("velloro.settings");
        const QByteArray savedSettings = qgetenv("VELLORO_SETTINGS");
        qputenv("VELLORO_SETTINGS", dir_->filePath(file).toUtf8());
        path = General::defaultHivePath();
        qputenv("VELLORO_SETTINGS", savedSettings);
        logged = log.warnings();
    }
    QLoggingCategory::setFilterRules(QString());

    // The named path is returned even when it cannot be written.
    QCOMPARE(path, dir_->filePath(file));
    if (writable) {
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'\n')));
        return;
    }
    // Exactly one warning, which must name the path.
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().contains(QStringLiteral("no settings place is writable")) && logged.first().contains(path),
             qPrintable(logged.first()));
    // A store on that path keeps nothing: the written value does not read back.
    General store(messages_, path);
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    QCOMPARE(store.ReadSettingText(LM, QStringLiteral("Check")), QStringLiteral("Error"));
}

// With no home folder known there is no settings file: nothing is written anywhere, the current folder included.
void TestGeneral::noFileStoresNothing()
{
    // The current folder is moved into the test's folder, so a file written relative to it would
    // show up there.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    // A store given an empty path.
    General store(messages_, QString());
    store.WriteSettingText(LM, QStringLiteral("Check"), QStringLiteral("True"));
    const QString read = store.ReadSettingText(LM, QStringLiteral("Check"));
    const QStringList left = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Put back before the checks, so a failure does not leave the remaining tests running inside
    // the temporary folder.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(read, QStringLiteral("Error"));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestGeneral)
#include "tst_general.moc"
