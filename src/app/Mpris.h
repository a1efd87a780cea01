#pragma once

#include "app/MprisValues.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class Program;

// The program on the session bus as a media player (org.mpris.MediaPlayer2.velloro), so that media keys, the
// desktop's sound widget and tools such as playerctl drive it. Every command runs the routine of the Player's
// button that a user would press, so both windows show the same images as after a click; the state it reports is
// read from the program (the transport images, the engine, the song's tag) and every change is announced with
// PropertiesChanged when the Player reports that its transport changed.
class MprisService : public QObject
{
    Q_OBJECT

public:
    static inline const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.velloro");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    explicit MprisService(Program &program, QObject *parent = nullptr);
    ~MprisService() override;

    // Takes the player's name on the bus; a name already held by another copy gives this one a name of its own
    // (".instance" and the process id), as desktops expect. False when the bus refuses both.
    bool registerOn(QDBusConnection connection);

    // What the bus reads.
    mpris::Status status() const;
    // A song plays but waits for the sound server: shown as paused, and taken up again by the engine itself.
    bool waitingForSound() const;
    QVariantMap metadata() const;
    qlonglong positionUs() const;
    double volume() const;
    bool canSeek() const;
    QDBusObjectPath trackId() const;

    // What the bus asks.
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void seek(qlonglong offsetUs);
    void setPosition(const QDBusObjectPath &track, qlonglong positionUs);
    void setVolume(double fraction);
    void openUri(const QString &uri);
    void raise();
    void quit();

signals:
    void seeked(qlonglong positionUs);

private:
    void refresh();
    void seekTo(qlonglong positionUs);
    QVariantMap playerProperties() const;

    void noteTrack() const;

    Program *program_;
    QDBusConnection connection_;
    QVariantMap announced_;
    // The song last seen, numbered for its track id; its tag and length stay known after the engine closes it.
    mutable QString trackFile_;
    mutable int trackNumber_ = 0;
    mutable QString trackTitle_, trackArtist_, trackAlbum_;
    mutable qlonglong trackLengthUs_ = 0;
};

// org.mpris.MediaPlayer2: the program as a whole.
class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(bool Fullscreen READ fullscreen)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRoot(MprisService *service);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool canSetFullscreen() const { return false; }
    bool fullscreen() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Velloro"); }
    QString desktopEntry() const { return QStringLiteral("velloro"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    MprisService *service_;
};

// org.mpris.MediaPlayer2.Player: the transport and the song.
class MprisPlayer : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ yes)

public:
    explicit MprisPlayer(MprisService *service);

    QString playbackStatus() const { return mpris::StatusText(service_->status()); }
    double rate() const { return 1.0; }
    void setRate(double) {}
    QVariantMap metadata() const { return service_->metadata(); }
    double volume() const { return service_->volume(); }
    void setVolume(double fraction) { service_->setVolume(fraction); }
    qlonglong position() const { return service_->positionUs(); }
    bool canSeek() const { return service_->canSeek(); }
    bool yes() const { return true; }

public slots:
    void Next() { service_->next(); }
    void Previous() { service_->previous(); }
    void Pause() { service_->pause(); }
    void PlayPause() { service_->playPause(); }
    void Stop() { service_->stop(); }
    void Play() { service_->play(); }
    void Seek(qlonglong Offset) { service_->seek(Offset); }
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position) { service_->setPosition(TrackId, Position); }
    void OpenUri(const QString &Uri) { service_->openUri(Uri); }

signals:
    void Seeked(qlonglong Position);

private:
    MprisService *service_;
};
