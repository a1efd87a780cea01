#pragma once

#include "app/ExitSignals.h"

#include <QObject>

class Program;
class QSessionManager;

// The ends of the program that come from outside its windows. An end signal (ExitSignals) runs the ordinary
// exit, the Tools menu's "Exit Velloro": what it saves is saved, the tray icon goes, and the program ends
// through its usual way out, so that every window and component closes as it does on a user's exit (a running
// conversion removes its partial file). The session manager's request to save before the session ends saves
// what that exit saves and leaves the program running: the session may yet be cancelled, and the manager ends
// the program itself.
//
// Before the start-up's load sequence has run nothing is saved: the program ends at once, since the state the
// exit would save has not been read yet and would overwrite what the settings hold.
class ExitRequests : public QObject
{
    Q_OBJECT

public:
    explicit ExitRequests(Program &program, QObject *parent = nullptr);

    // The load sequence has run: from now on an end saves.
    void startedUp() { startedUp_ = true; }

    // What an end signal does.
    void endRequested(int signalNumber);
    // What the session manager's save request does.
    void saveForSessionEnd();

private:
    Program &program_;
    ExitSignals signals_;
    bool startedUp_ = false;
};
