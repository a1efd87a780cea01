#include "codec/frmDecoder.h"

#include "app/Program.h"

frmDecoder::frmDecoder(Program &program) : QWidget(nullptr, Qt::FramelessWindowHint), program_(program)
{
    setObjectName(QStringLiteral("frmDecoder"));
    setWindowTitle(QStringLiteral("Decoder"));
}
