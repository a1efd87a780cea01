#include "core/FileName.h"

#include <QTest>

class TestFileName : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void everyByteRoundTrips();
    void nameMadeOfTextGivesItsBytes();
};

void TestFileName::roundTrip_data()
{
    // The bytes of a name, the text it is held as, and the text it is shown as.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("/m/a b.mp3") << QStringLiteral("/m/a b.mp3") << QStringLiteral("/m/a b.mp3");
    QTest::newRow("UTF-8, up to four bytes a character") << QByteArray("/m/\xC3\xA9 \xE3\x83\x8A \xF0\x9F\x8E\xB5")
                                                         << QStringLiteral("/m/é ナ 🎵") << QStringLiteral("/m/é ナ 🎵");
    QTest::newRow("Windows-1252 byte") << QByteArray("caf\xE9.mp3") << QStringLiteral("caf\xDCE9.mp3")
                                       << QStringLiteral("caf\uFFFD.mp3");
    QTest::newRow("byte order mark of UTF-16")
        << QByteArray("\xFF\xFE.mp3") << QStringLiteral("\xDCFF\xDCFE.mp3") << QStringLiteral("\uFFFD\uFFFD.mp3");
    // Forms that decoders commonly let through are bytes too, so that they come back as they were.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << QStringLiteral("a\xDCC0\xDCAF")
                                    << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\xDCED\xDCA0\xDC80")
                                       << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\xDCF4\xDC90\xDC80\xDC80")
                                     << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("character cut short") << QByteArray("\xE3\x83/") << QStringLiteral("\xDCE3\xDC83/")
                                         << QStringLiteral("\uFFFD\uFFFD/");
    // A character whose low surrogate lies in the range of the escapes is a character, not two bytes.
    QTest::newRow("character above U+FFFF beside an escape")
        << QByteArray("\xF0\x9F\x8E\xB5\xB5") << (QStringLiteral("🎵") + QChar(0xDCB5)) << QStringLiteral("🎵\uFFFD");
    QTest::newRow("empty") << QByteArray() << QString() << QString();
}

void TestFileName::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(filename::decode(bytes), text);
    QCOMPARE(filename::encode(text), bytes);
    QCOMPARE(filename::shown(text), shown);
    QCOMPARE(filename::isUtf8(bytes), text == shown);
}

// Every byte, alone and after each other byte, comes back as it went in.
void TestFileName::everyByteRoundTrips()
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const QByteArray bytes = QByteArray(1, char(first)) + char(second) + "x";
            QCOMPARE(filename::encode(filename::decode(bytes)), bytes);
        }
    }
}

// Text from elsewhere (typed, or read from a UTF-16 file) is a name of its UTF-8 bytes.
void TestFileName::nameMadeOfTextGivesItsBytes()
{
    const QString typed = QStringLiteral("/home/ann/Björk – Jóga.mp3");
    QCOMPARE(filename::encode(typed), typed.toUtf8());
    QCOMPARE(filename::decode(typed.toUtf8()), typed);
    QCOMPARE(filename::shown(typed), typed);
}

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
