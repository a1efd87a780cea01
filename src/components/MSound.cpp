/*
 * Thin facade over the playback engine and the drive search: every call forwards to one of them,
 * and the constructor re-emits their signals as this object's own. The clock held here outlives
 * the engine because members are destroyed in reverse order.
 */
#include "components/MSound.h"

#include "components/DriveSearch.h"
#include "components/MSoundEngine.h"

namespace
{

QTime timeOfDay(qint64 ms)
{
    // A negative position or length shows as 00:00:00.
    return QTime(0, 0).addMSecs(int(qMax<qint64>(0, ms)));
}

} // namespace

MSound::MSound(QObject *parent) : MSound(EngineSetup{}, parent) {}

// clock_ is declared before engine_, so it is set before the engine takes a reference to it;
// without one, the engine reads the system clock.
MSound::MSound(EngineSetup setup, QObject *parent)
    : QObject(parent), clock_(std::move(setup.clock)),
      engine_(std::make_unique<MSoundEngine>(std::move(setup.outputs), clock_ ? *clock_ : systemEngineClock())),
      search_(std::make_unique<DriveSearch>())
{
    // Signal-to-signal connections: each engine or search signal is re-emitted as the matching
    // signal here.
    connect(engine_.get(), &MSoundEngine::playEnded, this, &MSound::PlayEnded);
    connect(engine_.get(), &MSoundEngine::lengthChanged, this, &MSound::SongLengthChanged);
    connect(search_.get(), &DriveSearch::finished, this, &MSound::SearchEnded);
    connect(engine_.get(), &MSoundEngine::soundLost, this, &MSound::SoundLost);
    connect(engine_.get(), &MSoundEngine::soundBack, this, &MSound::SoundBack);
}

MSound::~MSound() = default;

bool MSound::OpenFile(const QString &path)
{
    return engine_->open(path);
}

bool MSound::Play()
{
    return engine_->play();
}

void MSound::Pause()
{
    engine_->togglePause();
}

void MSound::Stop()
{
    engine_->stop();
}

bool MSound::Seek(qint32 position)
{
    // Units of 0.9 ms: the seek bar's twips x 200 land where its display (twips x 180 ms) shows them.
    return engine_->seekTenthsMs(qint64(position) * 9);
}

void MSound::CloseFile()
{
    engine_->close();
}

void MSound::SetVolume(int left, int right)
{
    engine_->setVolume(left, right);
}

void MSound::SetStreamTitle(const QString &title)
{
    engine_->setTitle(title);
}

bool MSound::IsSoundLost() const
{
    return engine_->isSoundLost();
}

bool MSound::CaughtUp() const
{
    return engine_->caughtUp();
}

int MSound::VolumeLeft() const
{
    return engine_->volumeLeft();
}

int MSound::VolumeRight() const
{
    return engine_->volumeRight();
}

qint32 MSound::GetLevel() const
{
    return engine_->level();
}

void MSound::SetPriority(int priority)
{
    engine_->setPriority(priority);
}

int MSound::Priority() const
{
    return engine_->priority();
}

bool MSound::HasTag() const
{
    // The engine's tags are read anew on each call, so they follow the song opened last.
    return engine_->tags().hasTag;
}

QString MSound::TagTitle() const
{
    return engine_->tags().title;
}

QString MSound::TagArtist() const
{
    return engine_->tags().artist;
}

QString MSound::TagAlbum() const
{
    return engine_->tags().album;
}

QString MSound::TagYear() const
{
    return engine_->tags().year;
}

QTime MSound::ElapsedTime() const
{
    return timeOfDay(engine_->positionMs());
}

QTime MSound::TotalTime() const
{
    return timeOfDay(engine_->lengthMs());
}

qint32 MSound::SongLength() const
{
    // The length in milliseconds is narrowed to qint32.
    return qint32(engine_->lengthMs());
}

qint32 MSound::SongPosition() const
{
    return qint32(engine_->positionMs());
}

qint32 MSound::BitRate() const
{
    return engine_->bitRate();
}

qint32 MSound::Frequency() const
{
    return engine_->rate();
}

void MSound::SearchFiles()
{
    // SearchEnded arrives through the finished connection made in the constructor.
    search_->start();
}

void MSound::StopSearch()
{
    search_->stop();
}

bool MSound::IsSearching() const
{
    return search_->isRunning();
}

void MSound::SetSearchRoots(const QStringList &roots)
{
    search_->setRoots(roots);
}

QString MSound::errorString() const
{
    return engine_->errorString();
}
