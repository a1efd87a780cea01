#pragma once

// A fresh running program for window tests: a private settings file, scripted dialogs and draws, recorded
// messages, an end hook that counts instead of ending the test process, and the engine's sound: the sound server,
// or a fake output that plays at the pace of a clock the test steps.

#include "app/Program.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "playlist/PlaylistModel.h"
#include "support/FakeServer.h"
#include "support/ProgramDoubles.h"
#include "support/TimerShot.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

struct TestProgram {
    enum class Sound { Server, Fake };

    QTemporaryDir dir;
    // The fake output and its clock, when the program plays on them; made before the program and gone after it.
    std::unique_ptr<FakeSound> sound;
    RecordingMessages *messages = nullptr;
    ScriptedChooser *chooser = nullptr;
    ScriptedRandom *random = nullptr;
    int ends = 0;
    std::unique_ptr<Program> program;

    explicit TestProgram(QList<float> draws = {0.5f}, std::optional<bool> systemTray = std::nullopt,
                         Sound kind = Sound::Server)
    {
        Program::Services services;
        if (kind == Sound::Fake) {
            sound = std::make_unique<FakeSound>();
            services.engine = sound->setup();
        }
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
    MSound &engine() { return program->transport().engine(); }

    // On the fake sound: moves the engine's clock on by span once the engine has carried out the calls made so far,
    // so that the time goes to the run they began, not to one they are about to end. False when it does not catch up.
    bool stepClock(std::chrono::milliseconds span)
    {
        if (!QTest::qWaitFor([this] { return engine().CaughtUp(); }, EngineDeadlineMs))
            return false;
        sound->clock->advance(span);
        return true;
    }
    // On the fake sound: moves the engine's clock on by span and waits until the position the windows read has
    // followed (or the song has ended on the way). False when neither comes.
    bool playOn(std::chrono::milliseconds span)
    {
        QSignalSpy ended(&engine(), &MSound::PlayEnded);
        if (!QTest::qWaitFor([this] { return engine().CaughtUp(); }, EngineDeadlineMs))
            return false;
        const qint64 target = qMin<qint64>(engine().SongPosition() + span.count(), engine().SongLength());
        sound->clock->advance(span);
        // The engine thread takes the step up on its next pass; the deadline only keeps a broken engine from
        // hanging the test.
        return QTest::qWaitFor([&] { return !ended.isEmpty() || engine().SongPosition() >= target - 1; },
                               EngineDeadlineMs);
    }
    // On the fake sound: moves the engine's clock past the end of the song that plays and waits for the end.
    bool playToEnd()
    {
        QSignalSpy ended(&engine(), &MSound::PlayEnded);
        if (!stepClock(std::chrono::milliseconds(engine().SongLength() - engine().SongPosition() + 100)))
            return false;
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, EngineDeadlineMs);
    }
    // The pause between songs runs as the transport programs it: one shot of three 800 ms steps, on a timer that
    // never fires early.
    bool pauseBetweenSongsRuns()
    {
        const QTimer &pause = program->transport().pauseBetweenSongs();
        return pause.isActive() && pause.isSingleShot() && pause.interval() == 3 * 800 &&
               pause.timerType() == Qt::PreciseTimer;
    }
    // Ends the pause between songs now, as if its time had come. False when no pause runs.
    bool endPauseBetweenSongs() { return fireNow(program->transport().pauseBetweenSongs()); }
    // One refresh of the windows' now-playing display, as the Player's 500 ms timer brings it, without waiting for
    // it. False when that timer does not run, or not at that pace.
    bool refreshNowPlaying()
    {
        QTimer &refresh = player().refreshTimer;
        return refresh.interval() == 500 && fireNow(refresh);
    }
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

    static constexpr int EngineDeadlineMs = 20000;
};
