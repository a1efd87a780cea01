#include "tags/Tags.h"

#include "app/Program.h"
#include "base/FixedFrame.h"
#include "base/SkinStyle.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/Transport.h"

#include <QCloseEvent>

namespace
{

const QColor White(0xff, 0xff, 0xff);
// Greyed against the light text of the skin's enabled fields, yet plain to read on their glass.
const QColor DisabledText(0xb4, 0xb9, 0xc1);

} // namespace

Tags::Tags(Program &program)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      program_(program)
{
    setObjectName(QStringLiteral("Tags"));
    setWindowTitle(QStringLiteral("Tag Info"));
    AskFixedFrame(this);
    setFixedSize(twips::toPixels(5775), twips::toPixels(1545));
    // The skin's graphite and glass, as the program's other windows, rather than the desktop's light face.
    setAutoFillBackground(true);
    setPalette(skinstyle::palette());
    setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));

    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("Title"), 120, 120);
    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("Artist"), 120, 480);
    Label3 = caption(QStringLiteral("Label3"), QStringLiteral("Album"), 120, 840);
    Label4 = caption(QStringLiteral("Label4"), QStringLiteral("Year"), 120, 1200);
    Text1 = field(QStringLiteral("Text1"), 600, 70, 5055);
    Text2 = field(QStringLiteral("Text2"), 600, 440, 5055);
    Text3 = field(QStringLiteral("Text3"), 600, 800, 5055);
    Text4 = field(QStringLiteral("Text4"), 600, 1160, 855);

    // Read-only: greyed, no focus, no input. Filled once, from the song open now; before any song the engine
    // has nothing to give and the fields stay empty.
    const MSound &engine = program_.transport().engine();
    Text1->setText(engine.TagTitle());
    Text2->setText(engine.TagArtist());
    Text3->setText(engine.TagAlbum());
    Text4->setText(engine.TagYear());
    // A long title shows from its beginning.
    for (QLineEdit *text : {Text1, Text2, Text3, Text4}) {
        text->setCursorPosition(0);
    }
}

void Tags::Open(Program &program)
{
    Tags &tags = program.tags();
    tags.show();
    tags.raise();
    tags.activateWindow();
}

QLabel *Tags::caption(const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(label, White);
    twips::move(label, left, top);
    label->adjustSize();
    return label;
}

QLineEdit *Tags::field(const QString &name, int left, int top, int width)
{
    auto *text = new QLineEdit(QStringLiteral(" "), this);
    text->setObjectName(name);
    // Greyed as a disabled field is, but light enough to read on its dark glass.
    QPalette greyed = text->palette();
    greyed.setColor(QPalette::Disabled, QPalette::Text, DisabledText);
    text->setPalette(greyed);
    text->setEnabled(false);
    text->setFocusPolicy(Qt::NoFocus);
    twips::place(text, left, top, width, 285);
    return text;
}

// The close box destroys the window; the next opening creates it afresh.
void Tags::closeEvent(QCloseEvent *event)
{
    event->accept();
    program_.unloadTags();
}
