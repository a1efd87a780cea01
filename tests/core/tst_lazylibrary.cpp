// A library opened on first use tells what it could not have in the log category of the part of the program that
// opened it, once, and nowhere else.

#include "core/LazyLibrary.h"

#include <QLoggingCategory>
#include <QTest>

namespace
{

Q_LOGGING_CATEGORY(lcOpener, "velloro.opener", QtCriticalMsg)

// Every warning caught while a test looks, as "category: text".
QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void catchWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    else
        previousHandler(type, context, message);
}

} // namespace

class TestLazyLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failuresAreToldInTheOpenersCategory_data();
    void failuresAreToldInTheOpenersCategory();
};

void TestLazyLibrary::init()
{
    warnings.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.*.warning=true"));
    previousHandler = qInstallMessageHandler(catchWarnings);
}

void TestLazyLibrary::cleanup()
{
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
}

void TestLazyLibrary::failuresAreToldInTheOpenersCategory_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("named");

    QTest::newRow("missing library") << QStringLiteral("libvelloro-absent.so.0") << false
                                     << QStringLiteral("libvelloro-absent.so.0");
    QTest::newRow("missing function") << QStringLiteral("libc.so.6") << true
                                      << QStringLiteral("velloro_no_such_function");
}

void TestLazyLibrary::failuresAreToldInTheOpenersCategory()
{
    QFETCH(QString, library);
    QFETCH(bool, opens);
    QFETCH(QString, named);

    LazyLibrary lazy({library.toStdString()}, lcOpener());
    QCOMPARE(lazy.handle() != nullptr, opens);
    QVERIFY(!lazy.symbol("velloro_no_such_function"));
    QVERIFY(!lazy.symbol("velloro_no_such_function"));

    // A library that does not open is told once however often it is asked for; a missing function at each look-up,
    // as its callers keep what they get.
    const QString first = QStringLiteral("velloro.opener: ");
    QCOMPARE(warnings.size(), opens ? 2 : 1);
    for (const QString &warning : std::as_const(warnings)) {
        QVERIFY2(warning.startsWith(first), qPrintable(warning));
        QVERIFY2(warning.contains(named), qPrintable(warning));
    }
}

QTEST_GUILESS_MAIN(TestLazyLibrary)
#include "tst_lazylibrary.moc"
