// `cmake --install` into a temporary prefix puts the program, its modules, its application-menu entry, its
// software-centre entry, its manual page and its icons where the desktop and the system look for them; the entry
// and the metainfo pass their checkers; the program run from that prefix opens its modules from there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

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
        // The program alone: its modules are in their own library folder.
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("velloro")});
        QCOMPARE(QDir(installed(QStringLiteral(VELLORO_MODULE_DIR))).entryList(QDir::Files),
                 QStringList({QStringLiteral("libvelloro_skindrawing.so"), QStringLiteral("libvelloro_tagreader.so")}));
    }

    // The installed program finds its modules from where it runs: the tag reader with the first song, the skin
    // drawing reader on a screen scaled to a size the build did not draw.
    void programOpensItsModules()
    {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("VELLORO_SETTINGS"), home.filePath(QStringLiteral("settings.reg")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        program.setProcessEnvironment(environment);
        program.start(installed(QStringLiteral("bin/velloro")),
                      {QDir(qEnvironmentVariable("VELLORO_FIXTURES")).filePath(QStringLiteral("tagged_id3v2.mp3"))});
        QVERIFY(program.waitForStarted());
        const QString folder = QFileInfo(installed(QStringLiteral(VELLORO_MODULE_DIR))).canonicalFilePath();
        const auto opened = [&](const char *module) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
            return maps.open(QIODevice::ReadOnly) &&
                   maps.readAll().contains(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(module)));
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened("libvelloro_tagreader.so") && opened("libvelloro_skindrawing.so"), 60000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
    }

    // The manual page, with the program's version, reads without a warning.
    void manualPage()
    {
        const QString page = installed(QStringLiteral("share/man/man1/velloro.1.gz"));
        QVERIFY(QFileInfo(page).isFile());
        QProcess man;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        man.setProcessEnvironment(environment);
        man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page});
        QVERIFY(man.waitForFinished(30000));
        QCOMPARE(man.exitCode(), 0);
        QCOMPARE(man.readAllStandardError(), QByteArray());
        const QString text = QString::fromUtf8(man.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Velloro " VELLORO_VERSION)), qPrintable(text.left(300)));
        for (const char *option : {"--play-pause", "--next", "--previous", "--stop", "--help", "--version"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
    }

    // The software centre's entry: valid, naming the desktop entry, with a release of this version.
    void metainfo()
    {
        const QString path = installed(QStringLiteral("share/metainfo/org.velloro.Velloro.metainfo.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.contains("<launchable type=\"desktop-id\">velloro.desktop</launchable>"));
        QVERIFY(xml.contains("<release version=\"" VELLORO_VERSION "\""));
        QVERIFY(xml.contains("<project_license>GPL-3.0-or-later</project_license>"));
        QProcess validate;
        validate.start(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }

    void copyright()
    {
        QFile file(installed(QStringLiteral("share/doc/velloro/copyright")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
        QVERIFY(text.contains("License: GPL-3+"));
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
        // The actions the launchers offer, each a control of the command line.
        QCOMPARE(entryValue(entry, "Actions"), QStringLiteral("PlayPause;Next;Previous;Stop;"));
        const QStringList actions = QString::fromUtf8(entry).split(QStringLiteral("[Desktop Action ")).mid(1);
        QStringList execs;
        for (const QString &action : actions)
            execs << entryValue(action.toUtf8(), "Exec");
        QCOMPARE(execs, QStringList({QStringLiteral("velloro --play-pause"), QStringLiteral("velloro --next"),
                                     QStringLiteral("velloro --previous"), QStringLiteral("velloro --stop")}));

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
