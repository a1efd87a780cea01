#pragma once

// A fresh program for the start-up and exit tests: a private settings file, scripted dialogs, recorded
// messages, a tray that can be forced on, and an end hook that counts instead of ending the test.

#include "app/Program.h"
#include "app/Startup.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "support/ProgramDoubles.h"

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

struct AppHarness {
    QTemporaryDir dir;
    RecordingMessages *messages = nullptr;
    ScriptedChooser *chooser = nullptr;
    int ends = 0;
    std::unique_ptr<Program> program;

    explicit AppHarness(std::optional<bool> systemTray = true)
    {
        Program::Services services;
        auto recorded = std::make_unique<RecordingMessages>();
        auto scripted = std::make_unique<ScriptedChooser>();
        messages = recorded.get();
        chooser = scripted.get();
        services.messages = std::move(recorded);
        services.chooser = std::move(scripted);
        services.random = std::make_unique<ScriptedRandom>();
        services.settingsPath = dir.filePath(QStringLiteral("settings.reg"));
        services.end = [this] { ++ends; };
        services.systemTray = systemTray;
        program = std::make_unique<Program>(std::move(services));
    }

    Player &player() { return program->player(); }

    void store(const QString &name, const QString &text) { program->settings().WriteSettingText(Root, name, text); }
    QString stored(const QString &name) { return program->settings().ReadSettingText(Root, name); }

    // Starts the program as its main does.
    void start()
    {
        StartProgram(*program);
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
    }
};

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
