#include "app/Mpris.h"

#include "app/AppLog.h"
#include "app/OpenWith.h"
#include "app/Program.h"
#include "base/SkinImage.h"
#include "app/TrayMessage.h"
#include "playback/About.h"
#include "playback/Player.h"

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
    new MprisRoot(this);
    auto *player = new MprisPlayer(this);
    connect(this, &MprisService::seeked, player, &MprisPlayer::Seeked);
}

MprisService::~MprisService()
{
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
    if (!connection.registerService(ServiceName) &&
        !connection.registerService(ServiceName + QStringLiteral(".instance") +
                                    QString::number(QCoreApplication::applicationPid()))) {
        qCWarning(lcApp) << "cannot take a player name on the bus:" << connection.lastError().message();
        connection.unregisterObject(ObjectPath);
        return false;
    }
    connection_ = connection;
    announced_ = playerProperties();
    // The transport changes from many places (both windows, the end-of-song chain, the playlist's double click),
    // all through the Player's routines, which say so; what changed is then compared with what was announced.
    connect(&program_->player(), &Player::nowPlayingChanged, this, &MprisService::refresh, Qt::UniqueConnection);
    return true;
}

mpris::Status MprisService::status() const
{
    Player &player = program_->player();
    return mpris::StatusOfImages(player.imgplay->isShown(), player.imgpause->isShown(), player.imgstop->isShown());
}

// A song start changes CurrentFile; the song it names gets the next track number.
void MprisService::noteTrack() const
{
    if (program_->CurrentFile == trackFile_ || program_->CurrentFile.isEmpty()) {
        return;
    }
    // The tag is taken while the song is open: the engine forgets it when the song ends, but the desktop still
    // shows the song during the pause before the next one.
    const MSound &engine = program_->player().MSound1;
    trackFile_ = program_->CurrentFile;
    ++trackNumber_;
    trackTitle_ = mpris::TrackTitle(engine.TagTitle(), trackFile_);
    trackArtist_ = engine.TagArtist().trimmed();
    trackAlbum_ = engine.TagAlbum().trimmed();
    trackLengthUs_ = 0;
}

QDBusObjectPath MprisService::trackId() const
{
    noteTrack();
    if (trackFile_.isEmpty()) {
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    }
    return QDBusObjectPath(QStringLiteral("/org/velloro/track/") + QString::number(trackNumber_));
}

QVariantMap MprisService::metadata() const
{
    QVariantMap data;
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()));
    if (trackFile_.isEmpty()) {
        return data;
    }
    Player &player = program_->player();
    const qlonglong length = qlonglong(player.MSound1.SongLength()) * 1000;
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
    if (status() == mpris::Status::Stopped) {
        return 0;
    }
    return qlonglong(program_->player().MSound1.SongPosition()) * 1000;
}

double MprisService::volume() const
{
    return mpris::VolumeFraction(program_->player().MSound1.VolumeRight());
}

bool MprisService::canSeek() const
{
    return status() != mpris::Status::Stopped && program_->player().MSound1.SongLength() > 0;
}

void MprisService::play()
{
    switch (status()) {
    case mpris::Status::Stopped:
        program_->player().playButton();
        break;
    case mpris::Status::Paused:
        program_->player().resumeButton();
        break;
    case mpris::Status::Playing:
        break;
    }
    refresh();
}

void MprisService::pause()
{
    if (status() == mpris::Status::Playing) {
        program_->player().pauseButton();
    }
    refresh();
}

void MprisService::playPause()
{
    if (status() == mpris::Status::Playing) {
        pause();
    } else {
        play();
    }
}

// The stop image's press and release, while the image is there to be pressed.
void MprisService::stop()
{
    Player &player = program_->player();
    if (player.imgstop->isShown()) {
        player.stopDown();
        player.stopUp();
    }
    refresh();
}

void MprisService::next()
{
    program_->player().nextUp();
    refresh();
}

void MprisService::previous()
{
    program_->player().previousUp();
    refresh();
}

void MprisService::seek(qlonglong offsetUs)
{
    if (!canSeek()) {
        return;
    }
    const auto target = mpris::SeekTarget(positionUs(), offsetUs, trackLengthUs_);
    if (!target) {
        next();
        return;
    }
    seekTo(*target);
}

void MprisService::setPosition(const QDBusObjectPath &track, qlonglong positionUs)
{
    if (!canSeek() || track != trackId() || positionUs < 0 || positionUs > trackLengthUs_) {
        return;
    }
    seekTo(positionUs);
}

void MprisService::seekTo(qlonglong positionUs)
{
    program_->player().MSound1.Seek(mpris::SeekUnits(positionUs));
    emit seeked(positionUs);
}

// As a volume step does: both channels, the hidden volume fields read back from the engine, the chosen volume
// kept for the next song, and the indicator.
void MprisService::setVolume(double fraction)
{
    Player &player = program_->player();
    const int volume = mpris::EngineVolume(fraction);
    player.MSound1.SetVolume(volume, volume);
    player.Text3->setText(QString::number(player.MSound1.VolumeLeft()));
    player.Text2->setText(QString::number(player.MSound1.VolumeRight()));
    program_->SavedVolume = static_cast<qint16>(player.Text2->text().toInt());
    player.Label14->setText(QString::number(player.Text2->text().toInt() / 5));
    refresh();
}

void MprisService::openUri(const QString &uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        qCWarning(lcApp) << "only local files open:" << uri;
        return;
    }
    OpenFromOutside(*program_, {url.toLocalFile()});
    refresh();
}

void MprisService::raise()
{
    program_->player().TrayMessage(tray::LeftDoubleClick);
}

void MprisService::quit()
{
    program_->about().mnuExitVelloro->trigger();
}

QVariantMap MprisService::playerProperties() const
{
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
