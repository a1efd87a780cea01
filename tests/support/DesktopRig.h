#pragma once

// Tests that need a real desktop: an X server with a window manager, a system tray and a session bus, which the
// test script starts (scripts/private-desktop.sh) and names in VELLORO_DESKTOP_DISPLAY. Such a test runs on
// the xcb platform there and drives the program with real pointer events sent through the X server (xdotool),
// so the window manager and the tray host see and answer them as they would a person's.

#include "base/WindowSystemPointer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace desktop
{

// Runs xdotool with these arguments and waits for it. The program under test is not involved in xdotool's
// work, so waiting here blocks nothing it needs; its events are handled once the test spins the event loop.
inline bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Pointer positions are in screen pixels; the program's windows speak device-independent pixels.
inline QPoint devicePoint(QPoint logical)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    return QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
}

inline bool pointerTo(QPoint logical)
{
    const QPoint at = devicePoint(logical);
    // No --sync: it waits for the pointer to change place, which never comes when it is there already. The
    // server handles xdotool's requests before the next xdotool run connects.
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

inline bool buttonDown(int button = 1)
{
    return xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

inline bool buttonUp(int button = 1)
{
    return xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

// The top-left corner of a window's contents on the screen, as the X server has it. The window's own view can lag
// behind: a window manager that moves a window tells it where it went only when the move is over.
inline QPoint contentsAt(const QWidget *window)
{
    return windowsystem::windowPosition(window->windowHandle()).value_or(QPoint(-1, -1));
}

// Saves what the screen shows as <name>.png in VELLORO_SCREENSHOTS, when that names a folder.
inline void screenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("VELLORO_SCREENSHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    QTest::qWait(150); // every window has drawn what the test left it showing
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Starts a Qt Test class on the desktop that the test script started. Fails at once, saying why, when there is
// none: such a test has nothing to show offscreen.
template <typename Test> int runOnDesktop(int argc, char **argv)
{
    const QByteArray display = qgetenv("VELLORO_DESKTOP_DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "No test desktop: run the tests through scripts/test.sh, or source "
                             "scripts/private-desktop.sh and call velloro_desktop_start first.\n");
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

} // namespace desktop

#define VELLORO_DESKTOP_MAIN(TestClass)                                                                                \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return desktop::runOnDesktop<TestClass>(argc, argv);                                                           \
    }
