/*
 * Puts the program on a D-Bus connection as a media player: the MprisRoot and MprisPlayer adaptors
 * pass every property read and method call on to MprisService. The service reads its answers from
 * the transport and its engine, and carries out commands through the transport, outside-file
 * opening, the Player's tray routine and the Tools menu. registerOn must succeed first: it keeps
 * the connection, takes the snapshot announced_ and connects the transport's changed signal to
 * refresh. refresh then sends PropertiesChanged with only the entries that differ from the last
 * snapshot.
 */
#include "app/Mpris.h"

#include "app/AppLog.h"
#include "app/OpenWith.h"
#include "app/Program.h"
#include "app/TrayMessage.h"
#include "base/SkinImage.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "playback/Transport.h"
#include "playlist/OutsideFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QUrl>

namespace
{

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

MprisService::MprisService(Program &program, QObject *parent)
    : QObject(parent), program_(&program), connection_(QString())
{
    // Both adaptors are children of the service, which registerOn exports with ExportAdaptors;
    // connecting seeked to the player adaptor's Seeked is what puts Seeked on the Player
    // interface.
    new MprisRoot(this);
    auto *player = new MprisPlayer(this);
    connect(this, &MprisService::seeked, player, &MprisPlayer::Seeked);
}

MprisService::~MprisService()
{
    // connection_ is replaced only when registerOn succeeds, so only a registered object is
    // unregistered here.
    if (connection_.isConnected()) {
        connection_.unregisterObject(ObjectPath);
    }
}

bool MprisService::registerOn(QDBusConnection connection)
{
    if (!connection.isConnected()) {
        return false;
    }
    if (!connection.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcApp) << "cannot register the player object:" << connection.lastError().message();
        return false;
    }
    // A second copy finding the plain name taken gets one such as
    // org.mpris.MediaPlayer2.velloro.instance4242; when both names are refused, the object is
    // unregistered again and connection_ is left as it was.
    if (!connection.registerService(ServiceName) &&
        !connection.registerService(ServiceName + QStringLiteral(".instance") +
                                    QString::number(QCoreApplication::applicationPid()))) {
        qCWarning(lcApp) << "cannot take a player name on the bus:" << connection.lastError().message();
        connection.unregisterObject(ObjectPath);
        return false;
    }
    connection_ = connection;
    // Taken before any refresh, so that refresh announces only what changes after registration.
    announced_ = playerProperties();
    // The transport says whenever what it holds may have changed; what changed is then compared with what was
    // announced.
    connect(&program_->transport(), &Transport::changed, this, &MprisService::refresh, Qt::UniqueConnection);
    return true;
}

mpris::Status MprisService::status() const
{
    // BetweenSongs reports Playing; Stopped and PassingOver break out to the Stopped return.
    switch (program_->transport().state()) {
    case Transport::State::Playing:
    case Transport::State::BetweenSongs:
        return mpris::Status::Playing;
    case Transport::State::Paused:
    // The song waits for the sound server where it was last heard: held, as a pause holds it.
    case Transport::State::WaitingForSound:
        return mpris::Status::Paused;
    case Transport::State::Stopped:
    case Transport::State::PassingOver:
        break;
    }
    return mpris::Status::Stopped;
}

// A song start changes CurrentFile; the song it names gets the next track number.
void MprisService::noteTrack() const
{
    const Transport &transport = program_->transport();
    // The same file as before keeps its number and tag, so a song started again straight after
    // itself gets no new track id; an empty CurrentFile keeps the last song shown.
    if (transport.CurrentFile == trackFile_ || transport.CurrentFile.isEmpty()) {
        return;
    }
    // The tag is taken while the song is open: the engine forgets it when the song ends, but the desktop still
    // shows the song during the pause before the next one.
    const MSound &engine = transport.engine();
    trackFile_ = transport.CurrentFile;
    ++trackNumber_;
    trackTitle_ = mpris::TrackTitle(engine.TagTitle(), trackFile_);
    trackArtist_ = engine.TagArtist().trimmed();
    trackAlbum_ = engine.TagAlbum().trimmed();
    // Reset for the new song; metadata fills it in once the engine reports a length.
    trackLengthUs_ = 0;
}

QDBusObjectPath MprisService::trackId() const
{
    // Called first, so that every metadata read also picks up a song that has just started.
    noteTrack();
    if (trackFile_.isEmpty()) {
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    }
    // For example, the third distinct song seen gives /org/velloro/track/3.
    return QDBusObjectPath(QStringLiteral("/org/velloro/track/") + QString::number(trackNumber_));
}

QVariantMap MprisService::metadata() const
{
    QVariantMap data;
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()));
    if (trackFile_.isEmpty()) {
        return data;
    }
    // The engine's length times 1000, in microseconds; a length of 0 keeps the last known one.
    const qlonglong length = qlonglong(program_->transport().engine().SongLength()) * 1000;
    if (length > 0) {
        trackLengthUs_ = length;
    }
    data.insert(QStringLiteral("xesam:title"), trackTitle_);
    if (!trackArtist_.isEmpty()) {
        data.insert(QStringLiteral("xesam:artist"), QStringList{trackArtist_});
    }
    if (!trackAlbum_.isEmpty()) {
        data.insert(QStringLiteral("xesam:album"), trackAlbum_);
    }
    if (trackLengthUs_ > 0) {
        data.insert(QStringLiteral("mpris:length"), trackLengthUs_);
    }
    data.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(trackFile_).toString(QUrl::FullyEncoded));
    return data;
}

qlonglong MprisService::positionUs() const
{
    // Stopped reports 0, whatever position the engine last had.
    if (status() == mpris::Status::Stopped) {
        return 0;
    }
    return qlonglong(program_->transport().engine().SongPosition()) * 1000;
}

double MprisService::volume() const
{
    return mpris::VolumeFraction(program_->transport().engine().VolumeRight());
}

bool MprisService::canSeek() const
{
    return status() != mpris::Status::Stopped && program_->transport().engine().SongLength() > 0;
}

void MprisService::play()
{
    switch (status()) {
    case mpris::Status::Stopped:
        program_->transport().play();
        break;
    case mpris::Status::Paused:
        // A song that waits for the sound server goes on by itself once one answers; a resume would pause it.
        if (!waitingForSound()) {
            program_->transport().resume();
        }
        break;
    case mpris::Status::Playing:
        break;
    }
    refresh();
}

bool MprisService::waitingForSound() const
{
    return program_->transport().state() == Transport::State::WaitingForSound;
}

void MprisService::pause()
{
    // A song waiting for the sound server reports Paused yet still gets the transport's pause; an
    // actual pause is left as it is.
    if (status() == mpris::Status::Playing || waitingForSound()) {
        program_->transport().pause();
    }
    refresh();
}

void MprisService::playPause()
{
    // Same test as pause, so a waiting song is paused, not resumed.
    if (status() == mpris::Status::Playing || waitingForSound()) {
        pause();
    } else {
        play();
    }
}

// The stop image's press and release, while the image is there to be pressed.
void MprisService::stop()
{
    Transport &transport = program_->transport();
    // When the stop image is not available, only the refresh runs.
    if (transport.keys().stop) {
        transport.stop();
        transport.stopRelease();
    }
    refresh();
}

void MprisService::next()
{
    program_->transport().next();
    refresh();
}

void MprisService::previous()
{
    program_->transport().previous();
    refresh();
}

void MprisService::seek(qlonglong offsetUs)
{
    if (!canSeek()) {
        return;
    }
    // For example, at 10000000 µs in a 30000000 µs song, an offset of +25000000 passes the end and
    // goes to the next song, while -15000000 lands at 0.
    const auto target = mpris::SeekTarget(positionUs(), offsetUs, trackLengthUs_);
    if (!target) {
        next();
        return;
    }
    seekTo(*target);
}

void MprisService::setPosition(const QDBusObjectPath &track, qlonglong positionUs)
{
    // A track id other than the current one is ignored, so a request meant for an earlier song
    // does nothing; the bound is the last known length.
    if (!canSeek() || track != trackId() || positionUs < 0 || positionUs > trackLengthUs_) {
        return;
    }
    seekTo(positionUs);
}

void MprisService::seekTo(qlonglong positionUs)
{
    // For example, 9000 µs becomes 10 engine units; Seeked carries the microseconds asked for, not
    // a position read back from the engine.
    program_->transport().seek(mpris::SeekUnits(positionUs));
    emit seeked(positionUs);
}

// Both channels, kept as the chosen volume for the next song, and shown on the indicator.
void MprisService::setVolume(double fraction)
{
    program_->transport().setVolume(mpris::EngineVolume(fraction));
    refresh();
}

void MprisService::openUri(const QString &uri)
{
    const QUrl url(uri);
    // Any scheme other than file is logged and dropped.
    if (!url.isLocalFile()) {
        qCWarning(lcApp) << "only local files open:" << uri;
        return;
    }
    OpenFromOutside(*program_, {outsidefiles::LocalFile(url)});
    refresh();
}

void MprisService::raise()
{
    // The same routine as a left double click on the tray icon.
    program_->player().TrayMessage(tray::LeftDoubleClick);
}

void MprisService::quit()
{
    // Quitting goes through the Tools menu's exit action, just as it does from the menu.
    program_->toolsMenu().mnuExitVelloro->trigger();
}

QVariantMap MprisService::playerProperties() const
{
    // Position is not among these, so its jumps reach the bus only through the seeked signal.
    return {
        {QStringLiteral("PlaybackStatus"), mpris::StatusText(status())},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

void MprisService::refresh()
{
    if (!connection_.isConnected()) {
        return;
    }
    // Compared by QVariant equality; when anything differs, the whole new snapshot replaces
    // announced_.
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (announced_.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    if (changed.isEmpty()) {
        return;
    }
    announced_ = now;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The interface name, the changed values and an empty list of invalidated properties.
    signal << PlayerInterface << changed << QStringList();
    connection_.send(signal);
}

MprisRoot::MprisRoot(MprisService *service) : QDBusAbstractAdaptor(service), service_(service) {}

QStringList MprisRoot::supportedMimeTypes() const
{
    return {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/x-scpls")};
}

void MprisRoot::Raise()
{
    service_->raise();
}

void MprisRoot::Quit()
{
    service_->quit();
}

MprisPlayer::MprisPlayer(MprisService *service) : QDBusAbstractAdaptor(service), service_(service) {}
