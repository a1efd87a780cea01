// The Player as a screen reader meets it: read over AT-SPI, the desktop's accessibility bus, by a small pyatspi
// script (atspi_tree.py) while this test runs the program on the test desktop. The image buttons are push buttons
// with their names and a Press action, the hidden value fields and the images a user cannot reach are not there,
// and a press through the bus plays, pauses, resumes, stops and steps the volume as a click does.

#include "AppHarness.h"

#include "base/SkinImage.h"
#include "support/DesktopRig.h"
#include "support/Fixtures.h"

#include <QAccessible>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

using namespace std::chrono_literals;

namespace
{

const QString Window = QStringLiteral("Velloro");

struct Reading {
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

// Runs the reader script while this test goes on answering the accessibility bus: an event loop of its own
// answers each of the script's many calls at once, where a polling wait would answer each after its next sleep.
Reading runReader(const QStringList &arguments)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(ATSPI_TREE), arguments);
    loop.exec();
    Reading reading;
    if (process.error() == QProcess::FailedToStart) {
        reading.errors = process.errorString();
        return reading;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return reading;
    }
    reading.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    reading.output = process.readAllStandardOutput();
    reading.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return reading;
}

QString pid()
{
    return QString::number(QCoreApplication::applicationPid());
}

// The Player's elements as the bus has them.
QJsonArray tree()
{
    const Reading reading = runReader({QStringLiteral("tree"), pid(), Window});
    if (reading.exitCode != 0) {
        qWarning("atspi_tree.py tree: %d %s", reading.exitCode, qPrintable(reading.errors));
        return {};
    }
    return QJsonDocument::fromJson(reading.output).array();
}

// The names of the push buttons that carry a Press action.
QStringList pressableButtons(const QJsonArray &elements)
{
    QStringList names;
    for (const QJsonValue &value : elements) {
        const QJsonObject element = value.toObject();
        if (element[QStringLiteral("role")].toString() == QLatin1String("push button") &&
            element[QStringLiteral("actions")].toArray().contains(QStringLiteral("Press"))) {
            names << element[QStringLiteral("name")].toString();
        }
    }
    return names;
}

bool press(const QString &button)
{
    const Reading reading = runReader({QStringLiteral("press"), pid(), Window, button});
    if (reading.exitCode != 0) {
        qWarning("atspi_tree.py press %s: %d %s", qPrintable(button), reading.exitCode, qPrintable(reading.errors));
    }
    return reading.exitCode == 0;
}

} // namespace

class TestAtspi : public QObject
{
    Q_OBJECT

private slots:
    void playerOverTheAccessibilityBus()
    {
        AppHarness h(true, AppHarness::Sound::Fake);
        h.start();
        // The toolkit's bridge connects to the accessibility bus in the background.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        h.model().AddSong(fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3")));
        Transport &transport = h.program->transport();
        Player &player = h.player();

        const QJsonArray stopped = tree();
        QVERIFY(!stopped.isEmpty());
        const QStringList buttons = pressableButtons(stopped);
        for (const char *name : {"Play", "Pause", "Stop", "Previous Song", "Next Song", "Load Playlist", "Volume Down",
                                 "Volume Up", "Show/Hide Playlist", "Shuffle playlist", "Tools menu",
                                 "Windows Shade Mode", "Minimize", "Close", "timer up", "timer down"}) {
            QVERIFY2(buttons.contains(QLatin1String(name)), name);
        }
        // Images that let the mouse through to the lit key beneath them are not there while stopped.
        QVERIFY(!player.resumeKey->isShown() && !player.shuffleOffKey->isShown());
        QVERIFY(!buttons.contains(QStringLiteral("Resume")));
        QVERIFY(!buttons.contains(QStringLiteral("Shuffle")));
        // Every element with a button's name is that button, and the hidden value fields are gone: the one text
        // field left is the title strip.
        QStringList fields;
        for (const QJsonValue &value : stopped) {
            const QJsonObject element = value.toObject();
            const QString role = element[QStringLiteral("role")].toString();
            const QString name = element[QStringLiteral("name")].toString();
            if (role == QLatin1String("text")) {
                fields << name;
            }
            QVERIFY2(!buttons.contains(name) || role == QLatin1String("push button"), qPrintable(role + ' ' + name));
        }
        QCOMPARE(fields, QStringList{QStringLiteral("Now playing")});

        QVERIFY(press(QStringLiteral("Play")));
        QTRY_COMPARE(transport.state(), Transport::State::Playing);
        QCOMPARE(transport.CurrentFile, fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3")));
        QVERIFY(h.playOn(200ms));
        QVERIFY(transport.engine().SongPosition() > 100);
        QVERIFY(h.sound->server.summary().soundingFrames > 0);

        QVERIFY(press(QStringLiteral("Pause")));
        QTRY_COMPARE(transport.state(), Transport::State::Paused);
        // The resume key has come, and the bus shows it.
        QVERIFY(pressableButtons(tree()).contains(QStringLiteral("Resume")));
        QVERIFY(press(QStringLiteral("Resume")));
        QTRY_COMPARE(transport.state(), Transport::State::Playing);

        // A key that ramps while held steps once for a press that holds it for no time.
        const int volume = transport.volume().right.value_or(-1);
        QVERIFY(volume >= 0 && volume < 100);
        QVERIFY(press(QStringLiteral("Volume Up")));
        QTRY_COMPARE(transport.volume().right.value_or(-1), qMin(volume + 5, 100));

        QVERIFY(press(QStringLiteral("Stop")));
        QTRY_COMPARE(transport.state(), Transport::State::Stopped);
        QVERIFY(player.playKey->isShown());
    }
};

VELLORO_DESKTOP_MAIN(TestAtspi)
#include "tst_atspi.moc"
