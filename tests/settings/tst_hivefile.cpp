/*
 * Tests the hive text format from both directions. formatHive must produce exactly SampleHive's
 * bytes for a known content, and parseHive(formatHive(x)) must give back x for values that are
 * awkward to encode. Table-driven rows feed parseHive the forms other writers produce, and also
 * inputs it must refuse by returning an empty optional. A seeded loop damages SampleHive at random
 * and requires that every variant the parser accepts comes through one more write and read
 * unchanged. The text, number and hiveOf helpers build the expected HiveContent values.
 */
#include "settings/HiveFile.h"

#include <QRandomGenerator>
#include <QTest>

using namespace registry;

// Lets QTest::addColumn<HiveContent> and QFETCH carry HiveContent as a data column.
Q_DECLARE_METATYPE(registry::HiveContent)

namespace
{

HiveValue text(const QString &name, const QString &value)
{
    HiveValue v;
    v.name = name;
    v.type = kind::Text;
    v.text = value;
    return v;
}

HiveValue number(const QString &name, quint32 value)
{
    HiveValue v;
    v.name = name;
    v.type = kind::Number;
    v.number = value;
    return v;
}

// Creates the key even when values is empty, which is what a section with no values parses to (the
// "empty section" row).
HiveContent hiveOf(const QString &path, const QList<HiveValue> &values)
{
    HiveContent content;
    HiveKey &key = content.ensure(path);
    for (const HiveValue &value : values)
        key.set(value);
    return content;
}

// The bytes writesTheRegedit4Form expects and the start of every fuzz round: a header, a blank
// line, then each section in brackets followed by its values and a blank line. Inside quotes a
// backslash or quote gets a backslash before it, numbers are eight lower-case hex digits after
// dword: (15 gives 0000000f), and @ stands for the empty-named value.
const QByteArray SampleHive = "REGEDIT4\n"
                              "\n"
                              "[HKEY_LOCAL_MACHINE]\n"
                              "\"Display\"=\"True\"\n"
                              "\"Dir1\"=\"/home/ana/M\\\\sic \\\"live\\\"\"\n"
                              "\"Oll Cust\"=dword:0000000f\n"
                              "\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Velloro]\n"
                              "@=\"default\"\n"
                              "\n";

} // namespace

class TestHiveFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheRegedit4Form();
    void roundTripsAwkwardValues();
    void readsTheFormsOthersWrite_data();
    void readsTheFormsOthersWrite();
    void refusesWhatIsNotAHive_data();
    void refusesWhatIsNotAHive();
    void damagedVariantsNeverCrashAndRewriteStably();
};

void TestHiveFile::writesTheRegedit4Form()
{
    // The expected text lists Display, Dir1 and Oll Cust in the order they are set here.
    HiveContent content = hiveOf(QStringLiteral("HKEY_LOCAL_MACHINE"),
                                 {text(QStringLiteral("Display"), QStringLiteral("True")),
                                  text(QStringLiteral("Dir1"), QStringLiteral("/home/ana/M\\sic \"live\"")),
                                  number(QStringLiteral("Oll Cust"), 15)});
    // ensure reaches the sub-key by its full path, and the value with an empty name must come out
    // as @=.
    content.ensure(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Velloro"))
        .set(text(QString(), QStringLiteral("default")));
    QCOMPARE(formatHive(content), SampleHive);
}

void TestHiveFile::roundTripsAwkwardValues()
{
    // Each value tests one encoding hazard: line breaks, including text that would read as a new
    // section line if left raw, a NUL character, a name that is literally @ (no empty-named value
    // exists here), characters outside the basic plane, blanks that line trimming could drop, and
    // both ends of the 32-bit range.
    const HiveContent content =
        hiveOf(QStringLiteral("HKEY_LOCAL_MACHINE"),
               {text(QStringLiteral("empty"), QString()),
                text(QStringLiteral("quote \" and \\ in a name"), QStringLiteral("\\\\\"\"")),
                text(QStringLiteral("lines"), QStringLiteral("one\ntwo\r\n\nthree\n")),
                text(QStringLiteral("section-like"), QStringLiteral("\n[HKEY_USERS]\n\"x\"=\"y")),
                text(QStringLiteral("zero"), QStringLiteral("a") + QChar(0) + u'b'),
                text(QStringLiteral("@"), QStringLiteral("a value named @")),
                text(QStringLiteral("unicode"), QStringLiteral("Jürgen – Ørsted ♫ 🎵")),
                text(QStringLiteral("blanks"), QStringLiteral("  both ends  ")),
                number(QStringLiteral("zero number"), 0), number(QStringLiteral("all bits"), 0xffffffffu)});
    const std::optional<HiveContent> back = parseHive(formatHive(content));
    QVERIFY(back);
    QCOMPARE(*back, content);
}

void TestHiveFile::readsTheFormsOthersWrite_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<HiveContent>("expected");

    const QString lm = QStringLiteral("HKEY_LOCAL_MACHINE");
    // Neither empty input nor a header without a newline is a failure; both give empty content.
    QTest::newRow("zero bytes") << QByteArray() << HiveContent();
    QTest::newRow("header only") << QByteArray("REGEDIT4") << HiveContent();
    QTest::newRow("empty section") << QByteArray("REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n") << hiveOf(lm, {});
    // Blanks around the section line, leading spaces, a trailing tab and CRLF endings are
    // tolerated, and hex is read in either case, so 0000002A gives 42.
    QTest::newRow("CRLF line ends and blanks")
        << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE] \r\n  \"a\"=\"b\"\t\r\n\"n\"=dword:0000002A\r\n")
        << hiveOf(lm, {text(QStringLiteral("a"), QStringLiteral("b")), number(QStringLiteral("n"), 42)});
    // The byte order mark is skipped, a line starting with ; is a comment even when it looks like
    // a value, DWORD matches in any case, and a single digit f gives 15.
    QTest::newRow("byte order mark, comments, short number")
        << QByteArray("\xEF\xBB\xBFREGEDIT4\n; kept by hand\n[HKEY_LOCAL_MACHINE]\n;\"x\"=\"y\"\n\"n\"=DWORD:f\n")
        << hiveOf(lm, {number(QStringLiteral("n"), 15)});
    // Names match without regard to case: DISPLAY replaces the value but keeps the spelling
    // Display and its place before o.
    QTest::newRow("a name given twice keeps its first spelling and the last value")
        << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"True\"\n\"o\"=\"1\"\n\"DISPLAY\"=\"False\"\n")
        << hiveOf(lm, {text(QStringLiteral("Display"), QStringLiteral("False")),
                       text(QStringLiteral("o"), QStringLiteral("1"))});
    // A repeated section adds to the key it already made rather than replacing it.
    QTest::newRow("a section given twice is one key")
        << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE]\n\"a\"=\"1\"\n[HKEY_LOCAL_MACHINE]\n\"b\"=\"2\"\n")
        << hiveOf(lm, {text(QStringLiteral("a"), QStringLiteral("1")), text(QStringLiteral("b"), QStringLiteral("2"))});
}

void TestHiveFile::readsTheFormsOthersWrite()
{
    QFETCH(QByteArray, bytes);
    QFETCH(HiveContent, expected);
    const std::optional<HiveContent> parsed = parseHive(bytes);
    QVERIFY(parsed);
    QCOMPARE(*parsed, expected);
}

void TestHiveFile::refusesWhatIsNotAHive_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray binary(4096, '\0');
    // A fixed seed makes the junk identical on every run, so a failure can be reproduced.
    QRandomGenerator junk(20240611);
    for (char &byte : binary)
        byte = char(junk.bounded(256));
    const QByteArray valid = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Display\"=\"True\"\n";

    QTest::newRow("binary junk") << binary;
    QTest::newRow("binary junk after a valid hive") << valid + binary;
    // Lines of several MiB with no end, whether plain, inside quotes or made of blanks, must all
    // be refused.
    QTest::newRow("endless line") << QByteArray(6 * 1024 * 1024, 'A');
    QTest::newRow("endless quoted value") << valid + "\"Dir1\"=\"" + QByteArray(2 * 1024 * 1024, 'x');
    QTest::newRow("endless blank line") << valid + QByteArray(5 * 1024 * 1024, ' ') + '\n';
    QTest::newRow("wrong header") << QByteArray("REGEDIT5\n[HKEY_LOCAL_MACHINE]\n");
    QTest::newRow("Windows Registry Editor header") << QByteArray("Windows Registry Editor Version 5.00\n");
    QTest::newRow("value outside a section") << QByteArray("REGEDIT4\n\"a\"=\"b\"\n");
    QTest::newRow("unknown root") << QByteArray("REGEDIT4\n[HKEY_FOO]\n\"a\"=\"b\"\n");
    QTest::newRow("root in lower case") << QByteArray("REGEDIT4\n[hkey_local_machine]\n");
    QTest::newRow("empty sub-key name") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\\\Software]\n");
    QTest::newRow("section without its bracket") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\n");
    QTest::newRow("unterminated text") << valid + "\"a\"=\"b\n";
    QTest::newRow("unknown escape") << valid + "\"a\"=\"\\n\"\n";
    // Nine digits are refused even though their value, 1, would fit in 32 bits.
    QTest::newRow("nine hex digits") << valid + "\"a\"=dword:000000001\n";
    QTest::newRow("no hex digits") << valid + "\"a\"=dword:\n";
    QTest::newRow("not hex") << valid + "\"a\"=dword:0000000g\n";
    QTest::newRow("binary value kind") << valid + "\"a\"=hex:01,02\n";
    QTest::newRow("stray text after a value") << valid + "\"a\"=\"b\" c\n";
    QTest::newRow("missing value") << valid + "\"a\"=\n";
    // A byte that does not form valid UTF-8 refuses the whole file rather than being replaced.
    QTest::newRow("not UTF-8") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE]\n\"Dir1\"=\"/home/J\xFCrgen\"\n");
    // A multi-byte sequence cut off at end of input fails even inside a comment.
    QTest::newRow("cut inside a UTF-8 character") << valid + ";\xC3";
    // Well formed, but the payload alone is MaxHiveFileBytes, so the file's size is enough to
    // refuse it.
    QTest::newRow("too large although well formed")
        << valid + "\"big\"=\"" + QByteArray(MaxHiveFileBytes, 'x') + "\"\n";
}

void TestHiveFile::refusesWhatIsNotAHive()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!parseHive(bytes).has_value());
}

// Damage of every kind to a real hive: whatever the parser takes must come out of the writer and back unchanged.
void TestHiveFile::damagedVariantsNeverCrashAndRewriteStably()
{
    QRandomGenerator random(7);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = SampleHive;
        // One to four edits per round, each an insertion, removal or overwrite of one byte.
        const int edits = 1 + random.bounded(4);
        for (int e = 0; e < edits; ++e) {
            // at can equal size: an insertion then appends, while removal and overwrite skip that
            // position.
            const int at = random.bounded(int(bytes.size()) + 1);
            // Bytes come from the literal's characters, which the grammar reacts to, so many
            // variants remain parsable.
            const char byte = "\"\\[]@=:\n\r ;dword0fA\xC3\xA9"[random.bounded(22)];
            switch (random.bounded(3)) {
            case 0:
                bytes.insert(at, byte);
                break;
            case 1:
                if (at < bytes.size())
                    bytes.remove(at, 1);
                break;
            default:
                if (at < bytes.size())
                    bytes[at] = byte;
            }
        }
        const std::optional<HiveContent> parsed = parseHive(bytes);
        if (!parsed)
            continue;
        ++accepted;
        // Only stability under a rewrite is checked, not agreement with the undamaged content,
        // since damage may change the meaning.
        const std::optional<HiveContent> again = parseHive(formatHive(*parsed));
        // The damaged bytes serve as the failure message so the case can be reproduced.
        QVERIFY2(again, bytes.constData());
        QVERIFY2(*again == *parsed, bytes.constData());
    }
    // Both outcomes must occur, or the variants test nothing.
    QVERIFY(accepted > 100);
    QVERIFY(accepted < 2900);
}

QTEST_GUILESS_MAIN(TestHiveFile)
#include "tst_hivefile.moc"
