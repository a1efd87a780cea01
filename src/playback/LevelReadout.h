#pragma once

#include <QObject>
#include <QString>

class CachedLabel;
class DirectPicture;

// The level display's readout: a label over still ground whose number may change with every tick while music
// plays. A new reading of as many digits as the last is one kept picture sent straight to the screen (see
// DirectPicture); the label's own text follows once the readings stop for a moment. A reading of another length
// changes the label's size and goes the ordinary way (the digits share one width).
class LevelReadout : public QObject
{
    Q_OBJECT

public:
    explicit LevelReadout(CachedLabel *label);

    void show(const QString &reading);

    // The reading the screen shows, which the label's text may not hold yet.
    QString shown() const;

private:
    CachedLabel *label_;
    DirectPicture *picture_;
    QString shown_;
};
