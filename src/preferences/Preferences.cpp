/*
 * Builds the preferences window from fixed twip positions: framed groups of radio options, a title
 * strip that drags the window, and a two-image close button. Each option is appended to its
 * group's list as it is made, so its place in that list is the index it reports to
 * PreferenceChoices when clicked. showChoices mirrors the choices back onto the options and the
 * group's hidden field. The constructor runs it once after building, then again on every changed
 * signal. A press on the close image stores Check. The release hides the window and asks the
 * program to unload it.
 */
#include "preferences/Preferences.h"

#include "app/Program.h"
#include "base/ScreenFit.h"
#include "base/SkinImage.h"
#include "base/TaskbarEntry.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "base/WindowPlaces.h"
#include "playback/ToolsMenu.h"
#include "preferences/ColourTable.h"
#include "preferences/PriorityTable.h"
#include "preferences/QuarterPlace.h"
#include "settings/StoredValues.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace
{

// The window's size in twips. The constructor turns it into the fixed pixel size, and place()
// centres with these same twip values.
constexpr int WindowWidth = 5265;
constexpr int WindowHeight = 6150;
// The height of every option, whatever its frame.
constexpr int OptionHeight = 255;

// Colours of the skin (assets/README.md) for what the widgets draw themselves.
const QColor Chassis(0x33, 0x37, 0x3E);
const QColor Glass(0x0A, 0x0C, 0x0F);
const QColor Caption(0xC0, 0xC0, 0xC0);
const QColor Ember(0xFF, 0x6A, 0x2B);

// A frame of options. The skin's background draws the frame's panel; the frame draws only its caption, in its
// own colour.
class OptionFrame : public QGroupBox
{
public:
    OptionFrame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

protected:
    // Draws no box, indicator or border, only the title in WindowText, 6 pixels in from each side
    // in a strip 15 pixels tall at the top. The rest of the frame's area leaves the window's skin
    // visible.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(6, 1, width() - 12, 15), Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

} // namespace

// buildElements must run before showChoices, which walks options_ and reads every group's entry in
// fields_. fields_ starts as null pointers, so each group needs its hiddenField first. The
// connection is made last, so only changes after construction redraw through the signal.
Preferences::Preferences(Program &program, PreferenceChoices &choices)
    : SkinnedWindow(QStringLiteral(":/skin/preferences.svg"), Chassis, Qt::Window), program_(program), choices_(choices)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    KeepOffTaskbar(this);
    OfferToolsMenu(*this, program_);
    setFixedSize(twips::toPixels(WindowWidth), twips::toPixels(WindowHeight));
    // Set on the window so the frames and options made afterwards take these colours from their
    // parent.
    QPalette face = palette();
    face.setColor(QPalette::Window, Chassis);
    face.setColor(QPalette::Base, Glass);
    face.setColor(QPalette::Button, Chassis);
    face.setColor(QPalette::Highlight, Ember);
    setPalette(face);
    buildElements();
    place();
    showChoices();
    connect(&choices_, &PreferenceChoices::changed, this, &Preferences::showChoices);
}

Preferences::~Preferences() = default;

QGroupBox *Preferences::frame(const QString &name, const QString &caption, int left, int top, int width, int height)
{
    auto *box = new OptionFrame(caption, this);
    box->setObjectName(name);
    box->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setTextColour(box, Caption);
    // A press on a frame is the frame's own, not the window's: it does not drag the window.
    box->setAttribute(Qt::WA_NoMousePropagation);
    twips::place(box, left, top, width, height);
    return box;
}

// The new option's index is the group's list size before the append. In Frame3, OptLoad gets 0 and
// OptLoad2 gets 1. The width runs to 60 twips short of the frame's right edge, so an option at 120
// in the 2535-wide Frame3 is 2355 wide.
QRadioButton *Preferences::option(QGroupBox *frame, Group group, const QString &name, const QString &caption, int left,
                                  int top)
{
    auto *button = new QRadioButton(caption, frame);
    button->setObjectName(name);
    button->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    twips::place(button, left, top, twips::width(frame) - left - 60, OptionHeight);
    const int index = int(options(group).size());
    options(group).append(button);
    // clicked comes only from the user or click(), not from setChecked, so showChoices checking a
    // button does not call back into the choices.
    connect(button, &QRadioButton::clicked, this, [this, group, index] { choices_.click(group, index); });
    return button;
}

// Options stand 360 twips apart from firstTop, so with 240 the tops are 240, 600, 960 and so on.
// The i-th pair gets the group's i-th colour caption. Each option's text is drawn in the colour
// that caption names.
void Preferences::colourOptions(Group group, QGroupBox *frame, int left, int firstTop,
                                std::initializer_list<std::pair<QString, QRadioButton **>> options)
{
    const QStringList captions = PreferenceChoices::colourCaptions(group);
    int i = 0;
    for (const auto &[name, member] : options) {
        const QString caption = captions.at(i);
        QRadioButton *button = option(frame, group, name, caption, left, firstTop + i * 360);
        setTextColour(button, colours::colourOf(caption));
        *member = button;
        ++i;
    }
}

// Gives the group its field in fields_, which showChoices fills with the group's text. The field
// is hidden at once and never shown here.
QLineEdit *Preferences::hiddenField(Group group, const QString &name, int top)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    twips::place(field, 120, top, 1200, 285);
    field->hide();
    fields_[static_cast<std::size_t>(group)] = field;
    return field;
}

void Preferences::buildElements()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Spans the whole window width and the top 310 twips.
    twips::place(Picture1, 0, 0, 5265, 310);
    // The title strip and its label are surface too: a press on them starts a drag, which then follows them.
    addSurface(Picture1);

    Label2 = new QLabel(QStringLiteral("Preferences"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(Label2, Qt::white);
    twips::move(Label2, 45, 30);
    // Sized after the font is set, so the label fits its bold caption.
    Label2->adjustSize();
    addSurface(Label2);

    // The pressed look lies under the close image and never takes the mouse.
    prefclose2 = makeImage(QStringLiteral("prefclose2"), {}, Picture1);
    twips::place(prefclose2, 4980, 30, 255, 255);
    prefclose2->setShown(false);
    prefclose = makeImage(QStringLiteral("prefclose"), {}, Picture1);
    twips::place(prefclose, 4980, 30, 255, 255);
    connect(prefclose, &SkinImage::mouseDown, this, &Preferences::closeDown);
    connect(prefclose, &SkinImage::mouseUp, this, &Preferences::closeUp);

    Frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Load Directory Button"), 120, 480, 2535, 975);
    OptLoad = option(Frame3, Group::LoadDirectory, QStringLiteral("OptLoad"),
                     QStringLiteral("Load Directory to a new list"), 120, 240);
    OptLoad2 = option(Frame3, Group::LoadDirectory, QStringLiteral("OptLoad2"),
                      QStringLiteral("Add Directory to current list"), 120, 600);

    frmPriority = frame(QStringLiteral("frmPriority"), QStringLiteral("Player priority"), 120, 1560, 1695, 2475);
    // Only the frame's caption takes this colour; the loop below resets each option.
    setTextColour(frmPriority, colours::fromBgr(0x00FF0000));
    const auto &priorities = priorityOptions();
    for (std::size_t row = 0; row < priorities.size(); ++row) {
        // Rows stand 300 twips apart from 300, so the seven options run from 300 to 2100 inside
        // the 2475-high frame.
        QRadioButton *priority = option(frmPriority, Group::Priority, priorities[row].option, priorities[row].caption,
                                        240, 300 + int(row) * 300);
        // The frame's caption colour is its own; its options keep the plain caption colour.
        setTextColour(priority, Caption);
    }
    const QList<QRadioButton *> &priorityButtons = options(Group::Priority);
    // These indices follow the seven-row table's order, which is also the order the options were
    // appended.
    optIdle = priorityButtons[0];
    optLowest = priorityButtons[1];
    optBelowNormal = priorityButtons[2];
    optNormal = priorityButtons[3];
    optAboveNormal = priorityButtons[4];
    optHighest = priorityButtons[5];
    optTimeCritical = priorityButtons[6];

    // All six fields share one spot because none is ever seen. Each group must have one for
    // showChoices.
    txtpriority = hiddenField(Group::Priority, QStringLiteral("txtpriority"), 6240);
    txtVUcolor = hiddenField(Group::Level, QStringLiteral("txtVUcolor"), 6240);
    txtFColor = hiddenField(Group::Font, QStringLiteral("txtFColor"), 6240);
    txtpcolor = hiddenField(Group::Playlist, QStringLiteral("txtpcolor"), 6240);
    txtspcolor = hiddenField(Group::Shuffled, QStringLiteral("txtspcolor"), 6240);
    txtpref = hiddenField(Group::LoadDirectory, QStringLiteral("txtpref"), 6240);

    Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Player's Font Color"), 1920, 1560, 1575, 2475);
    colourOptions(Group::Font, Frame5, 240, 240,
                  {{QStringLiteral("FColorR"), &FColorR},
                   {QStringLiteral("FColorB"), &FColorB},
                   {QStringLiteral("FColorP"), &FColorP},
                   {QStringLiteral("FColorG"), &FColorG},
                   {QStringLiteral("FColorY"), &FColorY}});

    Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("Ollosiscope Color"), 3600, 1560, 1575, 2415);
    colourOptions(Group::Level, Frame6, 240, 240,
                  {{QStringLiteral("optVUr"), &optVUr},
                   {QStringLiteral("optVUb"), &optVUb},
                   {QStringLiteral("optVUp"), &optVUp},
                   {QStringLiteral("optVUg"), &optVUg},
                   {QStringLiteral("optVUy"), &optVUy},
                   {QStringLiteral("optVUw"), &optVUw}});

    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Playlist Color"), 120, 4080, 2415, 1995);
    colourOptions(Group::Playlist, Frame1, 240, 240,
                  {{QStringLiteral("PColorR"), &PColorR},
                   {QStringLiteral("PcolorB"), &PcolorB},
                   {QStringLiteral("PcolorP"), &PcolorP},
                   {QStringLiteral("PcolorG"), &PcolorG},
                   {QStringLiteral("PcolorY"), &PcolorY}});

    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Shuffled Playlist Color"), 2640, 4080, 2535, 1995);
    colourOptions(Group::Shuffled, Frame2, 240, 240,
                  {{QStringLiteral("SPcolorR"), &SPcolorR},
                   {QStringLiteral("SPcolorB"), &SPcolorB},
                   {QStringLiteral("SPcolorP"), &SPcolorP},
                   {QStringLiteral("SPcolorG"), &SPcolorG},
                   {QStringLiteral("SPcolorY"), &SPcolorY}});
}

// The load procedure's first step, each time the window is made: a quarter of the free width from the left,
// centred in height, and kept on the screen's free area.
void Preferences::place()
{
    // Without a primary screen the window keeps the position it already has.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    // On a screen of 28800 by 16200 twips the window opens at (23535 / 4, 10050 / 2) = (5883,
    // 5025) twips, integer division dropping the remainder.
    const QPoint place =
        quarterPlace(twips::fromPixels(area.width()), twips::fromPixels(area.height()), WindowWidth, WindowHeight);
    windowsystem::placeWindow(*this,
                              QPoint(area.x() + twips::toPixels(place.x()), area.y() + twips::toPixels(place.y())));
    // On a screen shorter than the window the centring would put its top above the screen.
    KeepOnScreen(this);
}

// Checks the selected option of each group and clears the others. An exclusive group keeps its checked option
// checked; the group is opened for the moment it takes to clear it. Checking from here emits no click, so no
// handler runs.
void Preferences::showChoices()
{
    // A selection that matches no option, such as -1 for an unknown priority, leaves every option
    // of that group unchecked.
    for (int g = 0; g < PreferenceChoices::GroupCount; ++g) {
        const auto group = static_cast<Group>(g);
        const int selected = choices_.selected(group);
        const QList<QRadioButton *> &buttons = options(group);
        for (int i = 0; i < buttons.size(); ++i) {
            QRadioButton *button = buttons[i];
            if (i == selected) {
                // Options of one group share their frame as parent, so checking one unchecks the
                // group's other auto-exclusive options.
                button->setChecked(true);
            } else if (button->isChecked()) {
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
        }
        QLineEdit *field = fields_[std::size_t(g)];
        // Compared first so a field whose text already matches is not set again.
        if (field->text() != choices_.text(group)) {
            field->setText(choices_.text(group));
        }
    }
}

void Preferences::closeDown()
{
    // Stored as soon as the close image is pressed, before the release.
    program_.settings().write(stored::Check, QStringLiteral("True"));
    prefclose->setShown(false);
    prefclose2->setShown(true);
    // The release then reaches prefclose, which is hidden but received the press.
    prefclose2->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Preferences::closeUp()
{
    // Puts the unpressed look back before the window is hidden.
    prefclose->setShown(true);
    prefclose2->setShown(false);
    hide();
    program_.unloadPreferences();
}
