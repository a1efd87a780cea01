#include "shade/Shade.h"

#include "app/Program.h"
#include "app/Skin.h"
#include "app/SkinImage.h"
#include "app/Twips.h"

Shade::Shade(Program &program)
    : QWidget(nullptr, Qt::FramelessWindowHint), program_(program),
      skin_(std::make_unique<Skin>(QStringLiteral(":/skin/shade.svg")))
{
    setObjectName(QStringLiteral("Shade"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(twips::toPixels(2640), twips::toPixels(180));
    // Created hidden; the compact-window switch shows it.
    PlayS = new SkinImage(*skin_, QStringLiteral("PlayS"), this);
    PauseS2 = new SkinImage(*skin_, QStringLiteral("PauseS2"), this);
    PauseS = new SkinImage(*skin_, QStringLiteral("PauseS"), this);
    StopS = new SkinImage(*skin_, QStringLiteral("StopS"), this);
    Label3 = new QLabel(QStringLiteral("12:00:00 AM"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(twips::designFont(QStringLiteral("Small Fonts"), 6.75, true));
}

Shade::~Shade() = default;
