#pragma once

#include "components/EngineSetup.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

class MSoundEngine;
class DriveSearch;

// The playback engine: decodes MP3 files and plays them on the sound server's default output.
// Every member is called on the user-interface thread and returns at once; decoding and output run on the engine's
// own thread, and what needs the sound server follows as signals (PlayEnded, SoundLost, SoundBack). A song whose
// sound server cannot be reached waits where it was last heard and goes on from there once the server answers.
//
// Units: SongLength and SongPosition in milliseconds; the Seek argument in units of 0.9 ms (a seek bar thumb
// at twip offset E passes E x 200 and is shown at E x 180 ms, so the two agree); BitRate in kbit/s; Frequency
// in Hz; volumes 0 to 100; GetLevel 0 to 100 (peak of what is heard now, after the volume).
class MSound : public QObject
{
    Q_OBJECT

public:
    explicit MSound(QObject *parent = nullptr);
    // Plays on what setup names; its empty parts are the sound server and the system clock, as above.
    explicit MSound(EngineSetup setup, QObject *parent = nullptr);
    ~MSound() override;

    // Opens an MP3 file; the song properties then describe it. False, with errorString() set, when the file
    // cannot be opened as an MP3 (missing, empty, a folder, not a regular file, not MPEG audio); the engine stays
    // usable. Returns at once whatever the file's size: only a regular file is opened, and the frames of a file
    // without a length header are counted on another thread (see SongLengthChanged).
    bool OpenFile(const QString &path);
    // Plays the open file from its beginning. False when no file is open; true says the song is under way, not
    // that a sound server took it (SoundLost says when none did).
    bool Play();
    // Toggles between paused and playing; does nothing when nothing plays.
    void Pause();
    // Stops playback; harmless in any state, also twice in a row. The file stays open.
    void Stop();
    // Moves the play position to position x 0.9 ms (clamped to the song). False when no file is open.
    bool Seek(qint32 position);
    // Releases the open file.
    void CloseFile();

    void SetVolume(int left, int right);
    // The name the sound server and its mixers show for the stream: the song's title as the Player shows it.
    void SetStreamTitle(const QString &title);
    // True from SoundLost until SoundBack.
    bool IsSoundLost() const;
    // True once the engine's own thread has carried out every call made so far (each returns at once, before that).
    bool CaughtUp() const;
    int VolumeLeft() const;
    int VolumeRight() const;
    qint32 GetLevel() const;

    // Scheduling of the decoding thread: 0 Idle, 1 Lowest, 2 Below normal, 3 Normal, 4 Above normal,
    // 5 Highest, 6 Time critical. Where the system refuses a raise, the thread stays at Normal.
    void SetPriority(int priority);
    int Priority() const;

    bool HasTag() const;
    QString TagTitle() const;
    QString TagArtist() const;
    QString TagAlbum() const;
    QString TagYear() const;

    QTime ElapsedTime() const;
    QTime TotalTime() const;
    qint32 SongLength() const;
    qint32 SongPosition() const;
    qint32 BitRate() const;
    qint32 Frequency() const;

    // Searches the mounted local volumes (or the roots set for tests) for MP3 files off the user-interface thread;
    // SearchEnded brings their full paths. A StopSearch meanwhile ends it early with what was found so far.
    void SearchFiles();
    void StopSearch();
    bool IsSearching() const;
    // Replaces the mounted volumes as the places SearchFiles walks; an empty list restores the volumes.
    void SetSearchRoots(const QStringList &roots);

    QString errorString() const;

signals:
    // The open song has played to its natural end. Not raised by Stop.
    void PlayEnded();
    // SongLength (and TotalTime) of the open song changed: a file without a LAME/Xing header opens with a length
    // estimated from its size, and a file cut short of its header's stream with the header's length, which it
    // cannot fill; the frames of either are counted while it plays, and this comes once the count is in. The
    // count is the length that plays.
    void SongLengthChanged();
    // The search that SearchFiles started is over: the files it found, none when it found nothing.
    void SearchEnded(const QStringList &found);
    // No sound server can be reached: the song that plays waits where it was last heard, and the engine keeps
    // trying, with a growing pause between tries. Said once until SoundBack.
    void SoundLost();
    // A sound server took the song up again, from where it was last heard.
    void SoundBack();

private:
    // Held here, as the engine reads it to its last moment.
    std::shared_ptr<const EngineClock> clock_;
    std::unique_ptr<MSoundEngine> engine_;
    std::unique_ptr<DriveSearch> search_;
};
