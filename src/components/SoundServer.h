#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_proplist;

// The engine's one connection to the sound server (PulseAudio, or PipeWire's PulseAudio service), kept for the
// engine's life; every song's stream is opened on it. When the server goes away the connection is made afresh on
// the next connect(). Every wait on the server has a deadline, so a hung server costs the engine thread a bounded
// time and never anything more.
//
// Used from the engine thread; the client library runs its own thread, whose callbacks take the connection's lock.
class SoundServer
{
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // True once the server answers, connecting first when there is no working connection; waits at most
    // timeout. A connection that is still on its way is waited for again rather than begun anew.
    bool connect(std::chrono::milliseconds timeout);

    // The connection's lock, held for a scope; the library's callbacks run under it.
    class Locked
    {
    public:
        explicit Locked(const SoundServer &server);
        ~Locked();
        Locked(const Locked &) = delete;
        Locked &operator=(const Locked &) = delete;

    private:
        pa_threaded_mainloop *loop_;
    };

    // With the lock held: whether the connection works.
    bool ready() const;
    // With the lock held: waits until done() or until timeout has passed; true when done() holds.
    bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds timeout) const;
    // With the lock held: wakes waitFor. Meant for the library's callbacks, whose userdata is this loop.
    static void wake(void *loop);
    // With the lock held: ends the connection, for a server that did not answer in time; the next connect() makes a
    // new one. What the server was asked meanwhile goes with it: a stream given up on alone would still be made once
    // the server goes on, and held by the server for a client that has forgotten it.
    void abandon();

    // From any thread: every wait on the server, the one under way and all later ones until carryOn(), ends at once
    // as if its deadline had passed. For whoever must join the engine thread while the server may hang.
    void giveUpWaits();
    void carryOn() { givingUp_ = false; }

    pa_threaded_mainloop *loop() const { return loop_; }
    pa_context *context() const { return context_; }
    // The properties every stream of the program carries (owned by the caller).
    static pa_proplist *programProperties();

private:
    void dropContext();

    pa_threaded_mainloop *loop_ = nullptr;
    pa_context *context_ = nullptr;
    bool started_ = false;
    std::atomic<bool> givingUp_{false};
    // Guards the loop's making against giveUpWaits on another thread; the engine thread reads it freely.
    std::mutex making_;
};
