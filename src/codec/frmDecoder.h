#pragma once

#include <QWidget>

class Program;

// The encoder/decoder window: batches of WAV files encoded to MP3, or MP3 files decoded to WAV.
class frmDecoder : public QWidget
{
    Q_OBJECT

public:
    explicit frmDecoder(Program &program);

private:
    Program &program_;
};
