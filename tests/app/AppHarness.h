#pragma once

// A fresh program for the start-up and exit tests: a private settings file, scripted dialogs, recorded
// messages, a tray that can be forced on, and an end hook that counts instead of ending the test.

#include "app/Program.h"
#include "app/Startup.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

struct AppHarness : TestProgram {
    explicit AppHarness(std::optional<bool> systemTray = true, Sound kind = Sound::Server)
        : TestProgram({0.5f}, systemTray, kind)
    {
    }

    // Names go through the program's table of stored values, so a misspelt name in a test fails it instead of
    // testing the default.
    void store(const QString &name, const QString &text)
    {
        QVERIFY2(::stored::find(name), qPrintable(name));
        program->settings().WriteSettingText(Root, name, text);
    }
    QString stored(const QString &name)
    {
        if (!::stored::find(name)) {
            QTest::qFail(qPrintable(QStringLiteral("not a stored value: ") + name), __FILE__, __LINE__);
            return {};
        }
        return program->settings().ReadSettingText(Root, name);
    }

    // Starts the program as its main does, and waits for the whole start-up: the main window shown, then the rest
    // of its load sequence.
    // Starts the program as main() does; `atStart` runs the moment the load sequence has ended, before any timer
    // that the sequence enabled has had a chance to tick.
    void start(const std::function<void()> &atStart = {})
    {
        StartProgram(*program, [this, atStart] {
            if (atStart)
                atStart();
            started = true;
        });
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
        QTRY_VERIFY(started);
    }
    bool started = false;
};

// A left click on an image button as the user makes it: the press and the release at one point inside it.
inline void click(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
}

// Opens a popup menu through `open`, runs `whileOpen` once it is up and closes it. Returns whether it opened.
inline bool menuOpened(QMenu *menu, const std::function<void()> &open, const std::function<void()> &whileOpen = {})
{
    bool opened = false;
    const QMetaObject::Connection shown = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        QTimer::singleShot(0, menu, [&] {
            opened = menu->isVisible();
            if (whileOpen) {
                whileOpen();
            }
            menu->close();
        });
    });
    open();
    QObject::disconnect(shown);
    return opened;
}
