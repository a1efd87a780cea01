// `cmake --install` into a temporary prefix puts the program, its application-menu entry and its icons where
// the desktop looks for them, and the entry passes the desktop's own checker.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir prefix_;

    QString installed(const QString &path) const { return prefix_.filePath(path); }

    // The value of a key in the entry's [Desktop Entry] group.
    static QString entryValue(const QByteArray &entry, const QByteArray &key)
    {
        for (const QByteArray &line : entry.split('\n')) {
            if (line.startsWith(key + '=')) {
                return QString::fromUtf8(line.mid(key.size() + 1));
            }
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix_.isValid());
        QProcess install;
        install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                      QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    }

    void program()
    {
        const QFileInfo program(installed(QStringLiteral("bin/velloro")));
        QVERIFY(program.isFile());
        QVERIFY(program.isExecutable());
    }

    void entry()
    {
        const QString path = installed(QStringLiteral("share/applications/velloro.desktop"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray entry = file.readAll();
        QCOMPARE(entryValue(entry, "Exec"), QStringLiteral("velloro %F"));
        QCOMPARE(entryValue(entry, "Icon"), QStringLiteral("velloro"));
        QCOMPARE(entryValue(entry, "MimeType"), QStringLiteral("audio/mpeg;audio/x-mpegurl;audio/x-scpls;"));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0 && validate.readAllStandardOutput().trimmed().isEmpty(),
                 validate.readAllStandardError().constData());
    }

    void icons_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256}) {
            QTest::addRow("%dx%d", size, size) << size;
        }
    }
    void icons()
    {
        QFETCH(int, size);
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/velloro.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the middle of the icon is not transparent.
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
    }

    void scalableIcon()
    {
        QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/velloro.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
