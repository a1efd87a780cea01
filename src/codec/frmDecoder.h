#pragma once

#include "base/CommonDialog.h"
#include "base/SkinnedWindow.h"
#include "codec/JobOutcome.h"
#include "codec/OutputRecord.h"
#include "components/Mp3Enc.h"
#include "components/Mp3Play.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class Program;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWindow;
class SkinImage;

// The encoder/decoder window: batches of WAV files encoded to MP3 (Encode mode), or MP3 files decoded to WAV
// (Decode mode). The user picks a mode, adds inputs one at a time (each gets an output path beside it), and
// starts the batch; the jobs then run one after another, 2.4 s apart. Borderless; dragged by its surface.
//
// The window is loaded by the Tools menu and unloaded by its close image or "Exit Encoder/Decoder"; unloading
// stops a running job, which leaves nothing under its output name.
//
// A job whose output name is taken by a file it did not make asks the user first: Yes replaces the file, Yes to
// All does so for the rest of the batch, No passes the job over and the batch goes on. Each job's outcome stays on
// its row of List2 after the batch.
class frmDecoder : public SkinnedWindow
{
    Q_OBJECT

public:
    explicit frmDecoder(Program &program);
    ~frmDecoder() override;

    // Places the elements for the screen: the design at 96 dots per inch, the smaller layout otherwise.
    void applyLayout(bool defaultDensity);

    // Elements.
    QRadioButton *Option1, *Option2;
    QListWidget *List1, *List2;
    QComboBox *Combo1, *Combo2;
    QLineEdit *txtFilename, *txtOutname;
    SkinImage *picMp3, *picWav, *encode1, *encode2, *picDecode, *picDecode2, *Image1, *imgClose;
    QWidget *Picture1, *Picture2;
    QLabel *Label1, *lblComplete;
    CommonDialog CommonDialog1;
    QTimer Timer1, Timer2, Timer3, Timer4, Timer5, Timer6;
    Mp3Enc Mp3Enc1;
    Mp3Play Mp3Play1;

    // Index of the next encoding and decoding job.
    qint32 EncodeCursor = 0;
    qint32 DecodeCursor = 0;

    // The outcome shown on a job's row: None until the job of the running or last batch is over.
    JobOutcome rowOutcome(int row) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildElements();
    void connectComponents();
    void connectTimers();

    void clearMode();
    void focusMoved(QWindow *focus);
    void chooseEncode();
    void chooseDecode();

    void addWav();
    void mp3Down();
    void addMp3();
    // Adds an input and its output to the lists; false, with a message, when the output would be the input.
    bool addJob(const QString &input, const QString &extension);

    void startEncoding();
    void encodeJob();
    void encodeProgress(qint32 position);
    void encodeFinished(bool succeeded);
    void endEncoding();
    void startDecoding();
    void decodeJob();
    void decodeProgress(qint32 position);
    void decodeFinished(bool succeeded);
    void endDecoding();

    // Whether a job may write its output, asking the user when a file the job did not make is there: nothing when
    // the user keeps that file (the job is passed over), otherwise whether the job may replace what is under the
    // name when it ends.
    std::optional<bool> mayWrite(const QString &input, const QString &output);
    // Prepares a component's job on these paths, as mayWrite allowed.
    void prepareJob(ConversionComponent &component, const QString &input, const QString &output, bool replace);
    // The outcome of the job that just ended, on its row and in the job status; the output it made is noted.
    JobOutcome jobEnded(const ConversionComponent &component, bool succeeded, int row);
    void showOutcome(int row, JobOutcome outcome);

    void selectRow(int row);
    void setTwipWidth(QWidget *widget, int twipWidth);
    void unload();

    Program &program_;
    // The window of the program that had the focus last, other than dialogs and menus; null while another
    // program has it.
    QPointer<QWindow> lastFocus_;
    // Width in twips of the decoding bar's frame for the running job.
    int decodeFrameTwips_ = 1695;
    // The paths of the running job, for its end.
    QString jobInput_;
    QString jobOutput_;
    // The outputs that jobs of this window made, and whether the running batch was told Yes to All.
    OutputRecord made_;
    bool replaceAll_ = false;
};
