#include "preferences/Preferences.h"

#include "app/Program.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/About.h"
#include "preferences/ColourTable.h"
#include "preferences/PreferenceEffects.h"
#include "preferences/PriorityTable.h"
#include "preferences/QuarterPlace.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace
{

constexpr int WindowWidth = 5265;
constexpr int WindowHeight = 6150;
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
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(6, 1, width() - 12, 15), Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

} // namespace

Preferences::Preferences(Program &program)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), program_(program),
      skin_(std::make_unique<Skin>(QStringLiteral(":/skin/preferences.svg"))), drag_(new SurfaceDrag(this))
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowIcon(ProgramIcon());
    setFixedSize(twips::toPixels(WindowWidth), twips::toPixels(WindowHeight));
    QPalette face = palette();
    face.setColor(QPalette::Window, Chassis);
    face.setColor(QPalette::Base, Glass);
    face.setColor(QPalette::Button, Chassis);
    face.setColor(QPalette::Highlight, Ember);
    setPalette(face);
    buildElements();
    load();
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

QRadioButton *Preferences::option(QGroupBox *frame, const QString &name, const QString &caption, int left, int top,
                                  std::function<void()> handler)
{
    auto *button = new QRadioButton(caption, frame);
    button->setObjectName(name);
    button->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    twips::place(button, left, top, twips::width(frame) - left - 60, OptionHeight);
    handlers_.insert(button, std::move(handler));
    connect(button, &QRadioButton::clicked, this, [this, button] { runHandler(button); });
    return button;
}

void Preferences::colourOptions(Colours colours, QGroupBox *frame, const QStringList &captions, int left, int firstTop,
                                std::initializer_list<std::pair<QString, QRadioButton **>> options)
{
    int i = 0;
    for (const auto &[name, member] : options) {
        const QString caption = captions.at(i);
        QRadioButton *button = option(frame, name, caption, left, firstTop + i * 360,
                                      [this, colours, caption] { colourChosen(colours, caption); });
        setTextColour(button, colours::colourOf(caption));
        group(colours).options.insert(caption, button);
        *member = button;
        ++i;
    }
}

QLineEdit *Preferences::hiddenField(const QString &name, int top)
{
    auto *field = new QLineEdit(QStringLiteral(" "), this);
    field->setObjectName(name);
    twips::place(field, 120, top, 1200, 285);
    field->hide();
    return field;
}

void Preferences::buildElements()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    twips::place(Picture1, 0, 0, 5265, 310);
    Picture1->installEventFilter(this);
    drag_->followFrom(Picture1);

    Label2 = new QLabel(QStringLiteral("Preferences"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(Label2, Qt::white);
    twips::move(Label2, 45, 30);
    Label2->adjustSize();
    Label2->installEventFilter(this);
    drag_->followFrom(Label2);

    // The pressed look lies under the close image and never takes the mouse.
    prefclose2 = new SkinImage(*skin_, QStringLiteral("prefclose2"), Picture1);
    twips::place(prefclose2, 4980, 30, 255, 255);
    prefclose2->setShown(false);
    prefclose = new SkinImage(*skin_, QStringLiteral("prefclose"), Picture1);
    twips::place(prefclose, 4980, 30, 255, 255);
    connect(prefclose, &SkinImage::mouseDown, this, &Preferences::closeDown);
    connect(prefclose, &SkinImage::mouseUp, this, &Preferences::closeUp);

    Frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Load Directory Button"), 120, 480, 2535, 975);
    OptLoad = option(Frame3, QStringLiteral("OptLoad"), QStringLiteral("Load Directory to a new list"), 120, 240,
                     [this] { loadDirectoryChosen(true); });
    OptLoad2 = option(Frame3, QStringLiteral("OptLoad2"), QStringLiteral("Add Directory to current list"), 120, 600,
                      [this] { loadDirectoryChosen(false); });

    frmPriority = frame(QStringLiteral("frmPriority"), QStringLiteral("Player priority"), 120, 1560, 1695, 2475);
    setTextColour(frmPriority, colours::fromBgr(0x00FF0000));
    const auto &priorities = priorityOptions();
    for (std::size_t row = 0; row < priorities.size(); ++row) {
        priorityOptions_[row] = option(frmPriority, priorities[row].option, priorities[row].caption, 240,
                                       300 + int(row) * 300, [this, row] { priorityChosen(int(row)); });
    }
    // The frame's caption colour is its own; its options keep the plain caption colour.
    for (QRadioButton *priority : priorityOptions_) {
        setTextColour(priority, Caption);
    }
    optIdle = priorityOptions_[0];
    optLowest = priorityOptions_[1];
    optBelowNormal = priorityOptions_[2];
    optNormal = priorityOptions_[3];
    optAboveNormal = priorityOptions_[4];
    optHighest = priorityOptions_[5];
    optTimeCritical = priorityOptions_[6];

    txtpriority = hiddenField(QStringLiteral("txtpriority"), 6240);
    txtVUcolor = hiddenField(QStringLiteral("txtVUcolor"), 6240);
    txtFColor = hiddenField(QStringLiteral("txtFColor"), 6240);
    txtpcolor = hiddenField(QStringLiteral("txtpcolor"), 6240);
    txtspcolor = hiddenField(QStringLiteral("txtspcolor"), 6240);
    txtpref = hiddenField(QStringLiteral("txtpref"), 6240);
    group(Colours::Level) = {txtVUcolor, stored::VUcolor, {}, &preference::setLevelColour};
    group(Colours::Playlist) = {txtpcolor, stored::PColor, {}, &preference::setPlaylistColour};
    group(Colours::Shuffled) = {txtspcolor, stored::SPColor, {}, &preference::setShuffledColour};
    group(Colours::Font) = {txtFColor, stored::FColor, {}, &preference::setPlayerFontColour};

    const QStringList fiveColours = colours::textTexts();
    Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Player's Font Color"), 1920, 1560, 1575, 2475);
    colourOptions(Colours::Font, Frame5, fiveColours, 240, 240,
                  {{QStringLiteral("FColorR"), &FColorR},
                   {QStringLiteral("FColorB"), &FColorB},
                   {QStringLiteral("FColorP"), &FColorP},
                   {QStringLiteral("FColorG"), &FColorG},
                   {QStringLiteral("FColorY"), &FColorY}});

    Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("Ollosiscope Color"), 3600, 1560, 1575, 2415);
    colourOptions(Colours::Level, Frame6, fiveColours + QStringList{QStringLiteral("White")}, 240, 240,
                  {{QStringLiteral("optVUr"), &optVUr},
                   {QStringLiteral("optVUb"), &optVUb},
                   {QStringLiteral("optVUp"), &optVUp},
                   {QStringLiteral("optVUg"), &optVUg},
                   {QStringLiteral("optVUy"), &optVUy},
                   {QStringLiteral("optVUw"), &optVUw}});

    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Playlist Color"), 120, 4080, 2415, 1995);
    colourOptions(Colours::Playlist, Frame1, fiveColours, 240, 240,
                  {{QStringLiteral("PColorR"), &PColorR},
                   {QStringLiteral("PcolorB"), &PcolorB},
                   {QStringLiteral("PcolorP"), &PcolorP},
                   {QStringLiteral("PcolorG"), &PcolorG},
                   {QStringLiteral("PcolorY"), &PcolorY}});

    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Shuffled Playlist Color"), 2640, 4080, 2535, 1995);
    colourOptions(Colours::Shuffled, Frame2, fiveColours, 240, 240,
                  {{QStringLiteral("SPcolorR"), &SPcolorR},
                   {QStringLiteral("SPcolorB"), &SPcolorB},
                   {QStringLiteral("SPcolorP"), &SPcolorP},
                   {QStringLiteral("SPcolorG"), &SPcolorG},
                   {QStringLiteral("SPcolorY"), &SPcolorY}});

    // The selections the window is designed with, before its load procedure runs; the level colour has none.
    for (QRadioButton *selected : {optHighest, FColorP, OptLoad2, SPcolorB, PColorR}) {
        selected->setChecked(true);
    }
}

// Runs each time the window is created: places it and selects what the store holds. Each selection that
// changes an option runs that option's handler, which applies the choice and stores it again.
void Preferences::load()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QPoint place =
            quarterPlace(twips::fromPixels(area.width()), twips::fromPixels(area.height()), WindowWidth, WindowHeight);
        move(area.x() + twips::toPixels(place.x()), area.y() + twips::toPixels(place.y()));
    }

    General &store = program_.settings();
    txtpref->setText(store.read(stored::LoadDirectory));
    if (txtpref->text() == QLatin1String("Yes")) {
        selectOption(OptLoad);
        clearOption(OptLoad2);
    } else {
        selectOption(OptLoad2);
        clearOption(OptLoad);
    }

    txtpriority->setText(store.read(stored::Priority));
    const int row = prioritySelection(txtpriority->text());
    if (row >= 0) {
        selectOption(priorityOptions_[std::size_t(row)]);
    }

    selectStoredColour(Colours::Level, store.read(stored::VUcolor));
    selectStoredColour(Colours::Playlist, store.read(stored::PColor));
    selectStoredColour(Colours::Shuffled, store.read(stored::SPColor));
    selectStoredColour(Colours::Font, store.read(stored::FColor));
}

void Preferences::selectOption(QRadioButton *option)
{
    if (option->isChecked()) {
        return;
    }
    option->setChecked(true);
    runHandler(option);
}

// An exclusive group keeps its selected option checked; the group is opened for the moment it takes to clear it.
void Preferences::clearOption(QRadioButton *option)
{
    if (!option->isChecked()) {
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

void Preferences::runHandler(QRadioButton *option)
{
    const auto handler = handlers_.constFind(option);
    if (handler != handlers_.constEnd() && *handler) {
        (*handler)();
    }
}

void Preferences::priorityChosen(int row)
{
    const PriorityOption &chosen = priorityOptions()[std::size_t(row)];
    preference::setEnginePriority(program_, chosen.priority);
    txtpriority->setText(chosen.text);
    program_.settings().write(stored::Priority, txtpriority->text());
}

void Preferences::colourChosen(Colours colours, const QString &caption)
{
    ColourGroup &chosen = group(colours);
    chosen.effect(program_, colours::colourOf(caption));
    chosen.field->setText(caption);
    program_.settings().write(chosen.value, chosen.field->text());
}

void Preferences::loadDirectoryChosen(bool newList)
{
    (newList ? OptLoad : OptLoad2)->setChecked(true);
    clearOption(newList ? OptLoad2 : OptLoad);
    txtpref->setText(newList ? QStringLiteral("Yes") : QStringLiteral("No"));
    program_.settings().write(stored::LoadDirectory, txtpref->text());
}

void Preferences::selectStoredColour(Colours colours, const QString &stored)
{
    ColourGroup &target = group(colours);
    target.field->setText(stored);
    const QStringList captions =
        colours == Colours::Level ? colours::levelSelections(stored) : colours::textSelections(stored);
    for (const QString &caption : captions) {
        selectOption(target.options.value(caption));
    }
}

void Preferences::applyStoredColour(Colours colours, const QString &text)
{
    ColourGroup &target = group(colours);
    target.field->setText(text);
    const QStringList captions =
        colours == Colours::Level ? colours::levelSelections(text) : colours::textSelections(text);
    for (const QString &caption : captions) {
        target.effect(program_, colours::colourOf(caption));
        selectOption(target.options.value(caption));
    }
}

void Preferences::ApplyStoredPriority(const QString &text)
{
    txtpriority->setText(text);
    const int row = prioritySelection(text);
    if (row < 0) {
        return;
    }
    preference::setEnginePriority(program_, priorityOptions()[std::size_t(row)].priority);
    selectOption(priorityOptions_[std::size_t(row)]);
}

void Preferences::ApplyStoredVUcolor(const QString &text)
{
    applyStoredColour(Colours::Level, text);
}

void Preferences::ApplyStoredPColor(const QString &text)
{
    applyStoredColour(Colours::Playlist, text);
}

void Preferences::ApplyStoredSPColor(const QString &text)
{
    applyStoredColour(Colours::Shuffled, text);
}

void Preferences::ApplyStoredFColor(const QString &text)
{
    applyStoredColour(Colours::Font, text);
}

void Preferences::clearOptLoad2()
{
    clearOption(OptLoad2);
}

void Preferences::closeDown()
{
    program_.settings().write(stored::Check, QStringLiteral("True"));
    prefclose->setShown(false);
    prefclose2->setShown(true);
    prefclose2->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Preferences::closeUp()
{
    prefclose->setShown(true);
    prefclose2->setShown(false);
    hide();
    program_.unloadPreferences();
}

void Preferences::surfaceMouseDown(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        program_.about().popupToolsMenu();
        return;
    }
    // The window has no frame: dragging its surface moves it.
    drag_->press(event);
}

void Preferences::mousePressEvent(QMouseEvent *event)
{
    surfaceMouseDown(event);
}

// The title strip and its label are surface too: a press on them starts a drag, which then follows them.
bool Preferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 || watched == Label2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            surfaceMouseDown(static_cast<QMouseEvent *>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Preferences::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Chassis);
    skin_->paint(painter, QStringLiteral("background"), rect());
}
