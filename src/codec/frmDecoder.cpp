#include "codec/frmDecoder.h"

#include "app/Program.h"
#include "base/Density.h"
#include "base/MessageSeam.h"
#include "base/Panel.h"
#include "base/ScreenFit.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "base/WindowPlaces.h"
#include "codec/CodecLog.h"
#include "codec/DecoderLayout.h"
#include "codec/JobProgress.h"
#include "codec/JobRows.h"
#include "codec/OutputName.h"
#include "codec/RateChoice.h"
#include "playback/ToolsMenu.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

namespace
{

// Colours of the skin (assets/README.md) for what the widgets draw themselves. &H000000FF& is red in the
// designs' blue-green-red order.
const QColor Chassis(0x33, 0x37, 0x3e);
const QColor Glass(0x0a, 0x0c, 0x0f);
const QColor Caption(0xc0, 0xc0, 0xc0);
const QColor Red(0xff, 0x00, 0x00);

const QString Encoding = QStringLiteral("Encoding");
const QString Decoding = QStringLiteral("Decoding");

// Black lists with red text; the selection carries the skin's accent, the scroll bar the graphite of the keys.
void colourList(QWidget *list)
{
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Red);
    colours.setColor(QPalette::Highlight, QColor(0xc2, 0x41, 0x0c));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Window, QColor(0x1b, 0x1e, 0x23));
    colours.setColor(QPalette::Button, QColor(0x4a, 0x50, 0x5a));
    colours.setColor(QPalette::ButtonText, QColor(0xe8, 0xeb, 0xef));
    colours.setColor(QPalette::Light, QColor(0x8a, 0x92, 0x9e));
    colours.setColor(QPalette::Midlight, QColor(0x59, 0x60, 0x6b));
    colours.setColor(QPalette::Mid, QColor(0x34, 0x39, 0x40));
    colours.setColor(QPalette::Dark, QColor(0x0e, 0x10, 0x13));
    colours.setColor(QPalette::Shadow, Qt::black);
    list->setPalette(colours);
}

// The choice boxes: dark glass with light text, their drop-down in the same colours.
void colourChoice(QComboBox *box)
{
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, Glass);
    colours.setColor(QPalette::Window, Glass);
    colours.setColor(QPalette::Button, QColor(0x4a, 0x50, 0x5a));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, QColor(0xe8, 0xeb, 0xef));
    colours.setColor(QPalette::Highlight, QColor(0xc2, 0x41, 0x0c));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    box->setPalette(colours);
}

QFont textFont(const DecoderLayout &layout, bool bold = false)
{
    return twips::designFont(layout.smallFonts ? QStringLiteral("Small Fonts") : QStringLiteral("MS Sans Serif"),
                             layout.textPoints, bold);
}

// Clears an option of an exclusive group: the group is opened for the moment it takes.
void clearOption(QRadioButton *option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

QString rowText(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list->item(row);
    return item ? item->text() : QString();
}

} // namespace

frmDecoder::frmDecoder(Program &program)
    : SkinnedWindow(QStringLiteral(":/skin/decoder.svg"), Chassis), CommonDialog1(program.chooser()), program_(program)
{
    setObjectName(QStringLiteral("frmDecoder"));
    setWindowTitle(QStringLiteral("Decoder"));
    OfferToolsMenu(*this, program_);
    buildElements();
    connectComponents();
    connectTimers();

    // Load: the layout for the screen, the window centred on it, and no mode chosen.
    applyLayout(IsDefaultDensity());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        windowsystem::placeWindow(
            *this, QPoint(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2));
        KeepOnScreen(this);
    }
    clearMode();

    lastFocus_ = QGuiApplication::focusWindow();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmDecoder::focusMoved);
}

// Unloading stops a running job: the components leave nothing under its output name.
frmDecoder::~frmDecoder()
{
    for (QTimer *timer : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6}) {
        timer->stop();
    }
    Mp3Enc1.Stop();
    Mp3Play1.Stop();
}

void frmDecoder::buildElements()
{
    setAutoFillBackground(false);

    // Elements made later lie in front: each pressed look goes under its button, the encoding buttons over the
    // decoding ones, Combo1 over Combo2.
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2->setObjectName(QStringLiteral("List2"));
    for (QListWidget *list : {List1, List2}) {
        colourList(list);
        list->setFrameShape(QFrame::NoFrame);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Paths are long: the end of each, with the file name, stays in view.
        list->setTextElideMode(Qt::ElideLeft);
        list->setUniformItemSizes(true);
    }
    List2->setItemDelegate(new JobRowDelegate(List2));

    Combo2 = new QComboBox(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo1->setEditable(true);
    Combo2->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems(ratechoice::bitRateItems());
    Combo2->addItems(ratechoice::sampleRateItems());
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    Combo1->setEditText(ratechoice::bitRateText());
    Combo2->setEditText(ratechoice::sampleRateText());
    colourChoice(Combo1);
    colourChoice(Combo2);

    auto field = [this](const QString &name, const QString &text) {
        auto *element = new QLineEdit(text, this);
        element->setObjectName(name);
        element->setFrame(false);
        // The fields show the job's paths; the batch reads them, so they are not for typing into.
        element->setReadOnly(true);
        QPalette colours = element->palette();
        colours.setColor(QPalette::Base, Qt::black);
        colours.setColor(QPalette::Text, Red);
        element->setPalette(colours);
        return element;
    };
    txtFilename = field(QStringLiteral("txtFilename"), QStringLiteral("No File Loaded"));
    txtOutname = field(QStringLiteral("txtOutname"), QStringLiteral("No File Specified"));

    Picture1 = makePanel(this, QStringLiteral("Picture1"), Qt::black);
    Picture2 = makePanel(Picture1, QStringLiteral("Picture2"), Red);
    twips::place(Picture2, 0, 0, 15, 135);
    // The bar shares its place with the encoding label and is never shown with it; it belongs to Decode mode.
    Picture1->hide();

    auto label = [this](const QString &name, const QString &text) {
        auto *element = new QLabel(text, this);
        element->setObjectName(name);
        element->setAttribute(Qt::WA_TranslucentBackground);
        element->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTextColour(element, Red);
        return element;
    };
    Label1 = label(QStringLiteral("Label1"), QString());
    lblComplete = label(QStringLiteral("lblComplete"), outcomeText(JobOutcome::Complete));
    lblComplete->hide();

    picDecode2 = makeImage(QStringLiteral("picDecode2"), QString());
    picDecode2->setShown(false);
    picDecode = makeImage(QStringLiteral("picDecode"), QStringLiteral("Start Decoding"));
    encode2 = makeImage(QStringLiteral("encode2"), QString());
    encode1 = makeImage(QStringLiteral("encode1"), QStringLiteral("Start Encoding"));
    picMp3 = makeImage(QStringLiteral("picMp3"), QStringLiteral("Load Mp3 File"));
    picWav = makeImage(QStringLiteral("picWav"), QStringLiteral("Name Wav File"));
    Image1 = makeImage(QStringLiteral("Image1"), QStringLiteral("minimize"));
    imgClose = makeImage(QStringLiteral("imgClose"), QStringLiteral("close"));

    Option2 = new QRadioButton(QStringLiteral("Decode"), this);
    Option1 = new QRadioButton(QStringLiteral("Encode"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton *option : {Option1, Option2}) {
        setTextColour(option, Caption);
        QPalette colours = option->palette();
        colours.setColor(QPalette::Base, Glass);
        colours.setColor(QPalette::Window, Chassis);
        option->setPalette(colours);
        option->setFocusPolicy(Qt::NoFocus);
        // A small dot close to its caption, so that the caption fits the option's designed width.
        option->setStyleSheet(
            QStringLiteral("QRadioButton { spacing: 3px; } QRadioButton::indicator { width: 9px; height: 9px; }"));
    }

    // A click that leaves the option selected chooses its mode, also when it was selected already.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        if (Option1->isChecked())
            chooseEncode();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        if (Option2->isChecked())
            chooseDecode();
    });

    connect(picWav, &SkinImage::mouseDown, this, [this] { picWav->setShown(false); });
    connect(picWav, &SkinImage::mouseUp, this, &frmDecoder::addWav);
    connect(picMp3, &SkinImage::mouseDown, this, &frmDecoder::mp3Down);
    connect(picMp3, &SkinImage::mouseUp, this, &frmDecoder::addMp3);
    connect(encode1, &SkinImage::mouseDown, this, [this] {
        encode1->setShown(false);
        encode2->setShown(true);
    });
    connect(encode1, &SkinImage::mouseUp, this, &frmDecoder::startEncoding);
    connect(picDecode, &SkinImage::mouseDown, this, [this] {
        picDecode->setShown(false);
        picDecode2->setShown(true);
    });
    connect(picDecode, &SkinImage::mouseUp, this, &frmDecoder::startDecoding);
    connect(Image1, &SkinImage::clicked, this, [this] { showMinimized(); });
    connect(imgClose, &SkinImage::clicked, this, &frmDecoder::unload);
}

void frmDecoder::connectComponents()
{
    connect(&Mp3Enc1, &Mp3Enc::Progress, this, &frmDecoder::encodeProgress);
    connect(&Mp3Enc1, &Mp3Enc::Finished, this, &frmDecoder::encodeFinished);
    connect(&Mp3Play1, &Mp3Play::Progress, this, &frmDecoder::decodeProgress);
    connect(&Mp3Play1, &Mp3Play::Finished, this, &frmDecoder::decodeFinished);
}

// Three chained 800 ms timers put 2.4 s between one job's end and the next job's start.
void frmDecoder::connectTimers()
{
    const std::pair<QTimer *, QString> timers[] = {
        {&Timer1, QStringLiteral("Timer1")}, {&Timer2, QStringLiteral("Timer2")}, {&Timer3, QStringLiteral("Timer3")},
        {&Timer4, QStringLiteral("Timer4")}, {&Timer5, QStringLiteral("Timer5")}, {&Timer6, QStringLiteral("Timer6")},
    };
    for (const auto &[timer, name] : timers) {
        timer->setObjectName(name);
        timer->setInterval(800);
        // A coarse timer may fire early; the pause between jobs is never shorter than its three intervals.
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer5.start();
        Timer1.stop();
    });
    connect(&Timer5, &QTimer::timeout, this, [this] {
        Timer6.start();
        Timer5.stop();
    });
    // Each last timer stops before its job starts: a job may ask the user first, and the timer must not fire
    // again while the question is open.
    connect(&Timer6, &QTimer::timeout, this, [this] {
        Timer6.stop();
        encodeJob();
    });
    connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer3.start();
        Timer2.stop();
    });
    connect(&Timer3, &QTimer::timeout, this, [this] {
        Timer4.start();
        Timer3.stop();
    });
    connect(&Timer4, &QTimer::timeout, this, [this] {
        Timer4.stop();
        decodeJob();
    });
}

void frmDecoder::applyLayout(bool defaultDensity)
{
    const DecoderLayout layout = DecoderWindowLayout(defaultDensity);
    resize(twips::toPixels(layout.width), twips::toPixels(layout.height));
    for (const DecoderLayout::Place &place : layout.places) {
        if (auto *element = findChild<QWidget *>(place.name, Qt::FindDirectChildrenOnly)) {
            twips::place(element, place.left, place.top, place.width, place.height);
        }
    }
    for (QWidget *text : std::initializer_list<QWidget *>{List1, List2, txtFilename, txtOutname, Option1, Option2}) {
        text->setFont(textFont(layout));
    }
    Label1->setFont(textFont(layout, true));
    lblComplete->setFont(textFont(layout, true));
    // The narrow face keeps "default  (kHz)" whole beside the drop-down key, as the design's bitmap face did.
    QFont choice = twips::designFont(
        layout.smallFonts ? QStringLiteral("Small Fonts") : QStringLiteral("MS Sans Serif"), layout.choicePoints);
    choice.setFamilies(QStringList{QStringLiteral("Liberation Sans Narrow")} + choice.families());
    Combo1->setFont(choice);
    Combo2->setFont(choice);
}

// Load's last step and every activation: no mode, and nothing to press until one is chosen.
void frmDecoder::clearMode()
{
    clearOption(Option1);
    clearOption(Option2);
    picMp3->setEnabled(false);
    picWav->setEnabled(false);
    encode1->setEnabled(false);
    picDecode->setEnabled(false);
}

// The window is activated when the focus comes to it from another window of the program, or when it is first
// shown. Dialogs and menus come and go over a window without activating it again, and coming back from another
// program is no activation either.
void frmDecoder::focusMoved(QWindow *focus)
{
    if (!focus) {
        lastFocus_ = nullptr;
        return;
    }
    const Qt::WindowType type = focus->type();
    if (type != Qt::Window && type != Qt::Tool) {
        return;
    }
    if (focus == windowHandle() && lastFocus_ && lastFocus_ != focus) {
        clearMode();
    }
    lastFocus_ = focus;
}

void frmDecoder::chooseEncode()
{
    picWav->setEnabled(true);
    picWav->setShown(true);
    picMp3->setShown(false);
    picMp3->setEnabled(false);

    picDecode->setShown(false);
    picDecode2->setShown(false);
    encode1->setShown(true);
    encode2->setShown(true);
    encode1->setEnabled(false);
    picDecode->setEnabled(false);

    Picture1->hide();
    Label1->show();
    Combo1->show();
    Combo2->show();

    List1->clear();
    List2->clear();
}

void frmDecoder::chooseDecode()
{
    picMp3->setEnabled(true);
    picMp3->setShown(true);
    picWav->setShown(false);
    picWav->setEnabled(false);

    encode1->setShown(false);
    encode2->setShown(false);
    picDecode->setShown(true);
    picDecode2->setShown(true);
    picDecode->setEnabled(false);
    encode1->setEnabled(false);

    Picture1->show();
    Label1->hide();
    Combo1->hide();
    Combo2->hide();

    List1->clear();
    List2->clear();
}

bool frmDecoder::addJob(const QString &input, const QString &extension)
{
    const QString output = OutputName(input, extension);
    if (IsSameFile(input, output)) {
        program_.messages().showOk(QStringLiteral("%1\nwould be converted into itself, so it was not added.\n"
                                                  "Choose a file whose name does not end in %2.")
                                       .arg(input, extension));
        return false;
    }
    List1->addItem(input);
    List2->addItem(output);
    return true;
}

void frmDecoder::addWav()
{
    CommonDialog1.DialogTitle = QStringLiteral("Load Wav");
    CommonDialog1.Filter = QStringLiteral("WAV Files|*.WAV|ALL Files|*.*");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.Flags = 4;
    CommonDialog1.InitDir.clear();
    if (!CommonDialog1.ShowOpen()) {
        picWav->setShown(true);
        return;
    }
    const QString input = CommonDialog1.FileName;
    picWav->setShown(true);
    if (!addJob(input, QStringLiteral(".mp3"))) {
        return;
    }
    txtFilename->setText(input);
    txtOutname->setText(rowText(List2, List2->count() - 1));
    encode1->setEnabled(true);
}

void frmDecoder::mp3Down()
{
    picMp3->setShown(false);
    txtFilename->clear();
    txtOutname->clear();
    picDecode->setEnabled(false);
    lblComplete->clear();
}

void frmDecoder::addMp3()
{
    CommonDialog1.DialogTitle = QStringLiteral("Load Mp3");
    CommonDialog1.Filter = QStringLiteral("MP3 Files|*.mp3|ALL Files|*.*");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.Flags = 4;
    CommonDialog1.InitDir.clear();
    if (!CommonDialog1.ShowOpen()) {
        picMp3->setShown(true);
        return;
    }
    const QString input = CommonDialog1.FileName;
    picMp3->setShown(true);
    if (!addJob(input, QStringLiteral(".wav"))) {
        return;
    }
    setTwipWidth(Picture2, 15);
    picDecode->setEnabled(true);
}

void frmDecoder::startEncoding()
{
    const QString bitRateText = Combo1->currentText();
    const std::optional<qint32> bitRate =
        ratechoice::bitRateFor(ratechoice::selectedItem(ratechoice::bitRateItems(), bitRateText), bitRateText);
    const std::optional<qint32> sampleRate =
        ratechoice::sampleRateFor(ratechoice::selectedItem(ratechoice::sampleRateItems(), Combo2->currentText()));
    if (sampleRate) {
        Mp3Enc1.SetSampleRate(*sampleRate);
    }
    if (bitRate) {
        Mp3Enc1.SetOutputBitrate(*bitRate);
    }
    EncodeCursor = 0;
    replaceAll_ = false;
    jobrows::clearOutcomes(List2);
    txtFilename->setText(rowText(List1, 0));
    txtOutname->setText(rowText(List2, 0));
    lblComplete->show();
    encodeJob();
}

// The encoding job reads its paths from the two fields, which the batch fills before each job. A job the user
// passes over leads straight on to the next: no job ran that a pause would follow.
void frmDecoder::encodeJob()
{
    for (;;) {
        selectRow(EncodeCursor);
        const QString input = txtFilename->text();
        const QString output = txtOutname->text();
        if (const std::optional<bool> replace = mayWrite(input, output)) {
            prepareJob(Mp3Enc1, input, output, *replace);
            Mp3Enc1.Start();
            ++EncodeCursor;
            return;
        }
        showOutcome(EncodeCursor, JobOutcome::Skipped);
        Label1->clear();
        ++EncodeCursor;
        if (EncodeCursor >= List1->count()) {
            endEncoding();
            return;
        }
        txtFilename->setText(rowText(List1, EncodeCursor));
        txtOutname->setText(rowText(List2, EncodeCursor));
    }
}

void frmDecoder::encodeProgress(qint32 position)
{
    Label1->setText(jobprogress::percentText(position, Mp3Enc1.Total()));
    lblComplete->setText(Encoding);
}

// The batch is over once the cursor has passed the last row, also when the lists were emptied meanwhile by
// choosing a mode: a batch never runs on after its rows.
void frmDecoder::encodeFinished(bool succeeded)
{
    const JobOutcome outcome = jobEnded(Mp3Enc1, succeeded, EncodeCursor - 1);
    // "100" tells that the whole file was encoded; a failed job shows no figure at all.
    if (outcome == JobOutcome::Complete) {
        Label1->setText(QStringLiteral("100"));
    } else if (outcome == JobOutcome::Failed) {
        Label1->clear();
    }
    if (EncodeCursor >= List1->count()) {
        endEncoding();
        return;
    }
    txtFilename->setText(rowText(List1, EncodeCursor));
    txtOutname->setText(rowText(List2, EncodeCursor));
    Timer1.start();
}

void frmDecoder::endEncoding()
{
    encode1->setShown(true);
    encode2->setShown(false);
}

void frmDecoder::startDecoding()
{
    DecodeCursor = 0;
    replaceAll_ = false;
    jobrows::clearOutcomes(List2);
    decodeJob();
}

// A job the user passes over leads straight on to the next, as in encoding.
void frmDecoder::decodeJob()
{
    for (;;) {
        const QString input = rowText(List1, DecodeCursor);
        const QString output = rowText(List2, DecodeCursor);
        selectRow(DecodeCursor);
        txtFilename->setText(input);
        txtOutname->setText(output);
        lblComplete->show();
        if (const std::optional<bool> replace = mayWrite(input, output)) {
            prepareJob(Mp3Play1, input, output, *replace);
            Mp3Play1.Start();
            decodeFrameTwips_ = jobprogress::barTwips(Mp3Play1.Total());
            setTwipWidth(Picture1, decodeFrameTwips_);
            ++DecodeCursor;
            return;
        }
        showOutcome(DecodeCursor, JobOutcome::Skipped);
        setTwipWidth(Picture2, 15);
        ++DecodeCursor;
        if (DecodeCursor >= List1->count()) {
            endDecoding();
            return;
        }
    }
}

void frmDecoder::decodeProgress(qint32 position)
{
    const int bar = jobprogress::barTwips(position);
    setTwipWidth(Picture2, bar);
    if (jobprogress::showsDecoding(bar, decodeFrameTwips_)) {
        lblComplete->setText(Decoding);
    }
}

void frmDecoder::decodeFinished(bool succeeded)
{
    // A failed job wrote nothing: its bar goes back to where a new input's starts, never standing full.
    if (jobEnded(Mp3Play1, succeeded, DecodeCursor - 1) == JobOutcome::Failed) {
        setTwipWidth(Picture2, 15);
    }
    if (DecodeCursor < List1->count()) {
        Timer2.start();
        return;
    }
    endDecoding();
}

void frmDecoder::endDecoding()
{
    picDecode->setShown(true);
    picDecode2->setShown(false);
}

std::optional<bool> frmDecoder::mayWrite(const QString &input, const QString &output)
{
    switch (made_.claimOn(input, output)) {
    case OutputRecord::Claim::Free:
        // Nothing is there to replace; should a file come under the name while the job runs, it is kept.
        return false;
    case OutputRecord::Claim::Own:
        return true;
    case OutputRecord::Claim::Another:
        break;
    }
    if (replaceAll_) {
        return true;
    }
    switch (program_.messages().ask(
        QStringLiteral("%1\nalready exists.\n\nReplace it with the conversion of\n%2?").arg(output, input))) {
    case MessageSeam::Answer::YesToAll:
        replaceAll_ = true;
        return true;
    case MessageSeam::Answer::Yes:
        return true;
    case MessageSeam::Answer::No:
        break;
    }
    qCInfo(lcCodec) << "kept" << output << "and passed over the job from" << input;
    return std::nullopt;
}

void frmDecoder::prepareJob(ConversionComponent &component, const QString &input, const QString &output, bool replace)
{
    jobInput_ = input;
    jobOutput_ = output;
    component.SetReplaceExisting(replace);
    component.SetFiles(input, output);
}

JobOutcome frmDecoder::jobEnded(const ConversionComponent &component, bool succeeded, int row)
{
    const JobOutcome outcome = !succeeded            ? JobOutcome::Failed
                               : component.IsShort() ? JobOutcome::Short
                                                     : JobOutcome::Complete;
    if (succeeded) {
        made_.noteMade(jobInput_, jobOutput_);
    }
    if (outcome != JobOutcome::Complete) {
        qCWarning(lcCodec) << "converting" << jobInput_ << "to" << jobOutput_
                           << (succeeded ? "ended short: the input holds less than it announces" : "failed");
    }
    showOutcome(row, outcome);
    return outcome;
}

void frmDecoder::showOutcome(int row, JobOutcome outcome)
{
    jobrows::setOutcome(List2, row, outcome);
    lblComplete->setText(outcomeText(outcome));
}

JobOutcome frmDecoder::rowOutcome(int row) const
{
    return jobrows::outcome(List2, row);
}

void frmDecoder::selectRow(int row)
{
    for (QListWidget *list : {List1, List2}) {
        if (row >= 0 && row < list->count()) {
            list->setCurrentRow(row);
        }
    }
}

void frmDecoder::setTwipWidth(QWidget *widget, int twipWidth)
{
    widget->resize(twips::toPixels(twipWidth), widget->height());
}

// The close image and a close by the window system both unload the window; the Player is left as it is.
void frmDecoder::unload()
{
    Mp3Enc1.Stop();
    Mp3Play1.Stop();
    if (program_.hasDecoder() && &program_.decoder() == this) {
        program_.unloadDecoder();
    } else {
        hide();
    }
}

void frmDecoder::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}
