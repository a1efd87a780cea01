#pragma once

// A fresh running program for window tests: a private settings file, scripted dialogs and draws, recorded
// messages, and an end hook that counts instead of ending the test process.

#include "app/Program.h"
#include "playback/Player.h"
#include "playlist/PlaylistModel.h"
#include "support/ProgramDoubles.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

struct TestProgram
{
    QTemporaryDir dir;
    RecordingMessages *messages = nullptr;
    ScriptedChooser *chooser = nullptr;
    ScriptedRandom *random = nullptr;
    int ends = 0;
    std::unique_ptr<Program> program;

    explicit TestProgram(QList<float> draws = {0.5f}, std::optional<bool> systemTray = std::nullopt)
    {
        Program::Services services;
        auto recorded = std::make_unique<RecordingMessages>();
        auto scripted = std::make_unique<ScriptedChooser>();
        messages = recorded.get();
        chooser = scripted.get();
        services.messages = std::move(recorded);
        services.chooser = std::move(scripted);
        auto drawn = std::make_unique<ScriptedRandom>(std::move(draws));
        random = drawn.get();
        services.random = std::move(drawn);
        services.settingsPath = dir.filePath(QStringLiteral("settings.reg"));
        services.end = [this] { ++ends; };
        services.systemTray = systemTray;
        program = std::make_unique<Program>(std::move(services));
    }

    Player &player() { return program->player(); }
    PlaylistModel &model() { return program->playlist(); }

    // Writes a playlist file of these lines into the test's folder and returns its path.
    QString writePlaylist(const QStringList &lines, const QString &name = QStringLiteral("list.m3u"),
                          const QByteArray &ending = "\r\n")
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        for (const QString &line : lines) {
            file.write(line.toUtf8() + ending);
        }
        return file.fileName();
    }
};
