// The preferences window through its real widgets, and the colour and priority tables behind it.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/LevelTraceWidget.h"
#include "playback/Player.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "preferences/ColourTable.h"
#include "preferences/PreferenceChoices.h"
#include "preferences/Preferences.h"
#include "preferences/PriorityTable.h"
#include "preferences/QuarterPlace.h"
#include "support/ProgramDoubles.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace
{

// Every read and write in these tests goes under this one hive name, so values written through
// store() are the same ones stored() reads back.
const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");
// The expected colours as QColor values; each matches the BGR number that colourValues_data pairs
// with it once its bytes are swapped, so Purple 0x00FF8080 gives red 0x80, green 0x80, blue 0xFF.
const QColor Red(0xFF, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Purple(0x80, 0x80, 0xFF);
const QColor Green(0x00, 0xC0, 0x00);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);

// A fresh program with a private settings file. The preferences window is created by the first prefs().
struct Harness {
    // Declared before program, so it is built first and, since members are destroyed in reverse
    // order, removed only after the program that writes into it is gone.
    QTemporaryDir dir;
    std::unique_ptr<Program> program;

    Harness()
    {
        // Each service is a scripted or recording double, so no test waits on a real dialog or a
        // real random draw; the settings path lies inside the temporary directory, so every
        // Harness starts with an empty store.
        Program::Services services;
        services.messages = std::make_unique<RecordingMessages>();
        services.chooser = std::make_unique<ScriptedChooser>();
        services.random = std::make_unique<ScriptedRandom>();
        services.settingsPath = dir.filePath(QStringLiteral("settings.reg"));
        program = std::make_unique<Program>(std::move(services));
    }

    // prefs() and choices() return objects owned by the same Program; the choices exist and are
    // loaded before any window is asked for, as loadedBeforeItsWindowIsMade checks.
    Preferences &prefs() { return program->preferences(); }
    PreferenceChoices &choices() { return program->preferenceChoices(); }
    Player &player() { return program->player(); }
    // A name that was never written reads back as "Error"; the data rows named "nothing stored"
    // feed that same text.
    QString stored(const QString &name) { return program->settings().ReadSettingText(Root, name); }
    void store(const QString &name, const QString &text) { program->settings().WriteSettingText(Root, name, text); }

    // The value exactly as the settings file holds it, leading blanks included (a read trims them).
    bool fileHolds(const QString &name, const QString &text)
    {
        QFile file(dir.filePath(QStringLiteral("settings.reg")));
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        // The whole line is matched, quotes and newline included, so a file holding "Red" does not
        // match "  Red"; that difference is how the load tests tell whether a handler rewrote a
        // value.
        const QString line = QStringLiteral("\"%1\"=\"%2\"\n").arg(name, text);
        return QString::fromUtf8(file.readAll()).contains(line);
    }
};

// The names of the checked options of a frame.
QStringList checkedIn(const QGroupBox *frame)
{
    QStringList names;
    // A frame with one checked option yields one name; an empty list means the group has no
    // selection at all, which the level frame and a cleared Frame3 can both show.
    for (const QRadioButton *option : frame->findChildren<QRadioButton *>()) {
        if (option->isChecked()) {
            names << option->objectName();
        }
    }
    return names;
}

// Whether any top-level window is the preferences window.
bool preferencesWindowMade()
{
    // Searches by object name among the top-level widgets rather than asking Program, so it can
    // tell whether the widget exists while the choices object already does.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *window) { return window->objectName() == QLatin1String("Preferences"); });
}

QColor textColour(const QWidget *widget, QPalette::ColorRole role = QPalette::WindowText)
{
    // The default WindowText role suits labels and group boxes; list views and the title strip are
    // read with QPalette::Text instead.
    return widget->palette().color(role);
}

// The Player's sixteen readouts that take the font colour, each reporting the colour it now shows.
QList<QPair<QString, QColor>> playerTextColours(Player &player)
{
    QList<QPair<QString, QColor>> colours;
    // Twelve labels here, then the title strip and three skin buttons below, make the sixteen
    // readouts.
    for (const QLabel *label : {player.totalTime, player.elapsedTime, player.totalCaption, player.timeCaption,
                                player.totalEnd, player.elapsedEnd, player.sampleRate, player.bitRate,
                                player.volumeReadout, player.tagFlag, player.levelCaption, player.levelReadout}) {
        colours.append({label->objectName(), textColour(label)});
    }
    // The title strip is read under the Text role, not WindowText.
    colours.append({player.titleStrip->objectName(), textColour(player.titleStrip, QPalette::Text)});
    for (const SkinImage *button : {player.playlistKey, player.shuffleOnKey, player.toolsKey}) {
        // Skin buttons report the colour they paint with directly, not through a palette.
        colours.append({button->objectName(), button->foregroundColor()});
    }
    return colours;
}

// Every text in the chosen colour as the skin draws it on its dark glass.
bool playerTextsAre(Player &player, const QColor &chosen)
{
    // Compares against the colour as drawn on dark, not the chosen colour, because the skin
    // lightens some colours, such as blue.
    const QColor colour = LegibleOnDark(chosen);
    const auto colours = playerTextColours(player);
    for (const auto &[name, shown] : colours) {
        if (shown != colour) {
            // Stops at the first mismatch and names that readout in the warning, so a failure log
            // shows which widget did not follow the choice.
            qWarning("%s shows %s", qPrintable(name), qPrintable(shown.name()));
            return false;
        }
    }
    // The count check makes a readout list that silently shrank fail, even if every remaining
    // readout matches.
    return colours.size() == 16;
}

void leftClick(QWidget *widget)
{
    // Clicks six pixels in from the left edge at half height, where a radio button draws its
    // indicator, so the click lands on the button itself rather than past its caption.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

// Which side effect clickWritesAndApplies checks after a click, one value per kind of option
// group.
enum class Effect { Priority, Level, Playlist, Shuffled, Font, LoadDirectory };

} // namespace

// Registers Effect with the meta-type system, which QTest::addColumn<Effect> and QFETCH need.
Q_DECLARE_METATYPE(Effect)

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // The first four data-driven tests check the tables and the placement arithmetic with no
    // window; the rest each build a fresh Harness.
    void colourValues_data();
    void colourValues();
    void storedColourSelections_data();
    void storedColourSelections();
    void prioritySelections_data();
    void prioritySelections();
    void quarterOfTheFreeWidth_data();
    void quarterOfTheFreeWidth();

    void firstStart();
    void captionsInTheirOwnColours();
    void loadSelectsStoredChoices_data();
    void loadSelectsStoredChoices();
    void unknownStoredTextsKeepDesignSelections();
    void clickWritesAndApplies_data();
    void clickWritesAndApplies();
    void startupApplicationFollowsTheHandlerRule();
    void clearOptLoad2LeavesNothingSelected();
    void loadedBeforeItsWindowIsMade();
    void closeWritesCheckAndUnloads();
    void placedAQuarterFromTheLeft();
    void surfacesDragOrOpenTheToolsMenu_data();
    void surfacesDragOrOpenTheToolsMenu();
};

void TestPreferences::colourValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QColor>("colour");
    // Each known name maps to a 0x00BBGGRR number, with red in the lowest byte: Red is 0x000000FF,
    // Blue 0x00FF0000.
    QTest::newRow("White") << "White" << true << quint32(0x00FFFFFF) << White;
    QTest::newRow("Red") << "Red" << true << quint32(0x000000FF) << Red;
    QTest::newRow("Blue") << "Blue" << true << quint32(0x00FF0000) << Blue;
    QTest::newRow("Purple") << "Purple" << true << quint32(0x00FF8080) << Purple;
    QTest::newRow("Green") << "Green" << true << quint32(0x0000C000) << Green;
    QTest::newRow("Yellow") << "Yellow" << true << quint32(0x0000FFFF) << Yellow;
    // Lookups are case sensitive, so "red" is unknown: value gives no number and colourOf gives an
    // invalid QColor.
    QTest::newRow("letter case counts") << "red" << false << quint32(0) << QColor();
    QTest::newRow("nothing stored") << "Error" << false << quint32(0) << QColor();
}

void TestPreferences::colourValues()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(quint32, bgr);
    QFETCH(QColor, colour);
    // The number is dereferenced only when has_value holds, since an empty optional must not be
    // read.
    QCOMPARE(colours::value(text).has_value(), known);
    if (known) {
        QCOMPARE(*colours::value(text), bgr);
    }
    QCOMPARE(colours::colourOf(text), colour);
}

void TestPreferences::storedColourSelections_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("level");
    QTest::addColumn<QStringList>("text");
    // With nothing stored, the level frame is expected to select White and then Green, and the
    // text frames Red, the same order firstStart sees on the level trace.
    QTest::newRow("nothing stored") << "Error" << QStringList{"White", "Green"} << QStringList{"Red"};
    // White exists only among the level display's choices, so the text frames select nothing for
    // it.
    QTest::newRow("White is the level display's only") << "White" << QStringList{"White"} << QStringList{};
    QTest::newRow("Purple") << "Purple" << QStringList{"Purple"} << QStringList{"Purple"};
    QTest::newRow("Yellow") << "Yellow" << QStringList{"Yellow"} << QStringList{"Yellow"};
    QTest::newRow("letter case counts") << "green" << QStringList{} << QStringList{};
    // Empty and blank texts match no option; neither is trimmed or turned into a default.
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    QTest::newRow("blank") << " " << QStringList{} << QStringList{};
}

void TestPreferences::storedColourSelections()
{
    QFETCH(QString, stored);
    QTEST(colours::levelSelections(stored), "level");
    QTEST(colours::textSelections(stored), "text");
}

void TestPreferences::prioritySelections_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("priority");
    // A missing value ("Error") falls back to row 3, normal; for each known text the row index
    // equals the priority number, from 0 for idle to 6 for time.
    QTest::newRow("nothing stored is normal") << "Error" << 3 << 3;
    QTest::newRow("idle") << "idle" << 0 << 0;
    QTest::newRow("lowest") << "lowest" << 1 << 1;
    QTest::newRow("below") << "below" << 2 << 2;
    QTest::newRow("normal") << "normal" << 3 << 3;
    QTest::newRow("above") << "above" << 4 << 4;
    QTest::newRow("highest") << "highest" << 5 << 5;
    QTest::newRow("time") << "time" << 6 << 6;
    // Only the stored short texts match: the caption "Normal" and the long form "time critical"
    // both give -1.
    QTest::newRow("a caption is not a stored text") << "Normal" << -1 << -1;
    QTest::newRow("long form") << "time critical" << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1;
}

void TestPreferences::prioritySelections()
{
    QFETCH(QString, stored);
    QFETCH(int, row);
    QFETCH(int, priority);
    QCOMPARE(prioritySelection(stored), row);
    // The row is used as an index only when non-negative, since casting -1 to std::size_t would
    // give a huge index.
    if (row >= 0) {
        QCOMPARE(priorityOptions()[std::size_t(row)].priority, priority);
        // For "Error" the row's own text is "normal", the default it fell back to; otherwise the
        // row's text is the stored text itself.
        QCOMPARE(priorityOptions()[std::size_t(row)].text, stored == "Error" ? QStringLiteral("normal") : stored);
    }
}

void TestPreferences::quarterOfTheFreeWidth_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // Sizes are in twips at 15 per pixel, so 15360 is the 1024-pixel width. Left = (15360 − 5265)
    // / 4 = 2523.75, giving 2523; top = (11520 − 6150) / 2 = 2685.
    QTest::newRow("1024 x 768 px") << 15360 << 11520 << 2523 << 2685;
    QTest::newRow("1920 x 1080 px") << 28800 << 16200 << 5883 << 5025;
    // When the window is larger than the screen the free space is negative: (4800 − 5265) / 4 =
    // −116.25 gives −116 and (3600 − 6150) / 2 gives −1275, so results truncate toward zero rather
    // than round down.
    QTest::newRow("screen smaller than the window") << 4800 << 3600 << -116 << -1275;
}

void TestPreferences::quarterOfTheFreeWidth()
{
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    // 5265 x 6150 twips is the 351 x 410 pixel window that placedAQuarterFromTheLeft checks, at 15
    // twips a pixel.
    const QPoint place = quarterPlace(screenWidth, screenHeight, 5265, 6150);
    QTEST(place.x(), "left");
    QTEST(place.y(), "top");
}

void TestPreferences::firstStart()
{
    Harness h;
    Preferences &p = h.prefs();
    Player &player = h.player();

    // Making the window alone runs its load. With an empty store, priority, level and the shuffled
    // and font colours are selected and written, while the others keep their design selection.
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optNormal"});
    // Priority 3 is the normal row of the priority table.
    QCOMPARE(player.transport().engine().Priority(), 3);
    QCOMPARE(h.stored("priority"), QStringLiteral("normal"));
    QCOMPARE(p.txtpriority->text(), QStringLiteral("normal"));

    // The level lines were made white and then green.
    QCOMPARE(checkedIn(p.Frame6), QStringList{"optVUg"});
    QCOMPARE(player.levelTrace->color(), Green);
    QCOMPARE(h.stored("VUcolor"), QStringLiteral("Green"));
    QCOMPARE(p.txtVUcolor->text(), QStringLiteral("Green"));

    QCOMPARE(checkedIn(p.Frame2), QStringList{"SPcolorR"});
    QCOMPARE(textColour(h.program->playlistWindow().List3, QPalette::Text), Red);
    QCOMPARE(h.stored("SPColor"), QStringLiteral("Red"));
    // The font frame's Red is checked through every readout, as drawn on dark.
    QCOMPARE(checkedIn(p.Frame5), QStringList{"FColorR"});
    QVERIFY(playerTextsAre(player, Red));
    QCOMPARE(h.stored("FColor"), QStringLiteral("Red"));

    // The playlist colour and the Load Directory choice were already selected at creation: nothing is written.
    QCOMPARE(checkedIn(p.Frame1), QStringList{"PColorR"});
    QCOMPARE(checkedIn(p.Frame3), QStringList{"OptLoad2"});
    QCOMPARE(h.stored("PColor"), QStringLiteral("Error"));
    QCOMPARE(h.stored("String Value3"), QStringLiteral("Error"));
    // The hidden fields hold exactly what was read, "Error" included, so they echo the store
    // rather than the selection.
    QCOMPARE(p.txtpcolor->text(), QStringLiteral("Error"));
    QCOMPARE(p.txtpref->text(), QStringLiteral("Error"));
    // Loading the window's choices does not show it.
    QVERIFY(!p.isVisible());

    // The start-up goes on with what the store now holds, and colours the playlist red without storing it.
    h.choices().ApplyStoredPriority(h.stored("priority"));
    h.choices().ApplyStoredVUcolor(h.stored("VUcolor"));
    h.choices().ApplyStoredPColor(h.stored("PColor"));
    h.choices().ApplyStoredSPColor(h.stored("SPColor"));
    h.choices().ApplyStoredFColor(h.stored("FColor"));
    QCOMPARE(textColour(h.program->playlistWindow().List2, QPalette::Text), Red);
    // The store still reads "Error": PColorR was already selected, so applying it ran no handler
    // and nothing wrote the value.
    QCOMPARE(h.stored("PColor"), QStringLiteral("Error"));
    // Applying the stored normal and Green again leaves the engine and the trace as the load left
    // them.
    QCOMPARE(player.transport().engine().Priority(), 3);
    QCOMPARE(player.levelTrace->color(), Green);
}

void TestPreferences::captionsInTheirOwnColours()
{
    Harness h;
    Preferences &p = h.prefs();
    // Each colour as the skin draws it on its near-black glass: blue lighter, the others as they are.
    QCOMPARE(textColour(p.frmPriority), LegibleOnDark(Blue));
    const QHash<QChar, QString> initials{{'R', "Red"},   {'B', "Blue"},   {'P', "Purple"},
                                         {'G', "Green"}, {'Y', "Yellow"}, {'W', "White"}};
    int colourOptions = 0;
    for (QGroupBox *frame : {p.Frame5, p.Frame6, p.Frame1, p.Frame2}) {
        for (const QRadioButton *option : frame->findChildren<QRadioButton *>()) {
            const QString caption = option->text();
            // The last letter of each option's object name, upper-cased, names its colour:
            // "SPcolorR" gives 'R', hence the caption "Red", which ties object names, captions and
            // drawn colours together.
            QCOMPARE(initials.value(option->objectName().back().toUpper()), caption);
            QCOMPARE(textColour(option), LegibleOnDark(colours::colourOf(caption)));
            ++colourOptions;
        }
    }
    // Twenty-one colour options lie in the four colour frames; the window holds thirty radio
    // buttons, so nine lie outside those frames.
    QCOMPARE(colourOptions, 21);
    QCOMPARE(p.findChildren<QRadioButton *>().size(), 30);
}

void TestPreferences::loadSelectsStoredChoices_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<int>("enginePriority");

    // A stored text with leading blanks reads without them; a handler writes its own text back without them,
    // so the file shows whether a handler ran. The engine is set to 2 before the window loads.
    QTest::newRow("highest is selected at creation: no handler")
        << "priority"
        << "  highest"
        << "frmPriority" << QStringList{"optHighest"} << "  highest" << 2;
    // "lowest" differs from the design selection optHighest, so selecting it fires its handler:
    // the engine drops from 2 to 1 and the file holds the trimmed "lowest".
    QTest::newRow("lowest changes the selection: its handler runs")
        << "priority"
        << "  lowest"
        << "frmPriority" << QStringList{"optLowest"} << "lowest" << 1;
    // "Normal" matches no option, so the design selection optHighest stands, no handler runs and
    // the engine stays at 2.
    QTest::newRow("Normal with a capital selects nothing")
        << "priority"
        << "Normal"
        << "frmPriority" << QStringList{"optHighest"} << "Normal" << 2;
    // "Yes" changes the selection from OptLoad2 to OptLoad, so the handler writes back the trimmed
    // "Yes".
    QTest::newRow("Yes selects a new list") << "String Value3"
                                            << "  Yes"
                                            << "Frame3" << QStringList{"OptLoad"} << "Yes" << 3;
    QTest::newRow("No is selected at creation") << "String Value3"
                                                << "  No"
                                                << "Frame3" << QStringList{"OptLoad2"} << "  No" << 3;
    // Lower-case "yes" matches nothing, so OptLoad2 stays selected and the text is left as stored.
    QTest::newRow("any other text adds to the list") << "String Value3"
                                                     << "yes"
                                                     << "Frame3" << QStringList{"OptLoad2"} << "yes" << 3;
    QTest::newRow("Red playlist is selected at creation") << "PColor"
                                                          << "  Red"
                                                          << "Frame1" << QStringList{"PColorR"} << "  Red" << 3;
    QTest::newRow("Blue playlist") << "PColor"
                                   << "  Blue"
                                   << "Frame1" << QStringList{"PcolorB"} << "Blue" << 3;
    QTest::newRow("Blue shuffled playlist is selected at creation")
        << "SPColor"
        << "  Blue"
        << "Frame2" << QStringList{"SPcolorB"} << "  Blue" << 3;
    QTest::newRow("Purple font is selected at creation") << "FColor"
                                                         << "  Purple"
                                                         << "Frame5" << QStringList{"FColorP"} << "  Purple" << 3;
    QTest::newRow("White level display") << "VUcolor"
                                         << "  White"
                                         << "Frame6" << QStringList{"optVUw"} << "White" << 3;
    // The level frame has no design selection, so an unknown colour leaves it with nothing checked
    // and nothing written.
    QTest::newRow("unknown level colour selects none") << "VUcolor"
                                                       << "green"
                                                       << "Frame6" << QStringList{} << "green" << 3;
}

void TestPreferences::loadSelectsStoredChoices()
{
    QFETCH(QString, value);
    QFETCH(QString, storedText);
    QFETCH(QString, frame);
    QFETCH(QStringList, checked);
    QFETCH(QString, fileAfter);
    QFETCH(int, enginePriority);

    Harness h;
    // The engine is set to 2 before the window exists, so any later change can only come from a
    // handler run during the load.
    h.player().transport().engine().SetPriority(2);
    QCOMPARE(h.player().transport().engine().Priority(), 2);
    // Stored before prefs(), so the window's load reads this text.
    h.store(value, storedText);
    Preferences &p = h.prefs();
    QCOMPARE(checkedIn(p.findChild<QGroupBox *>(frame)), checked);
    // On failure the message shows the value as read back, which has its leading blanks trimmed.
    QVERIFY2(h.fileHolds(value, fileAfter), qPrintable(h.stored(value)));
    QCOMPARE(h.player().transport().engine().Priority(), enginePriority);
}

void TestPreferences::unknownStoredTextsKeepDesignSelections()
{
    Harness h;
    // "mauve" matches no option in any of the six groups.
    for (const char *name : {"priority", "VUcolor", "PColor", "SPColor", "FColor", "String Value3"}) {
        h.store(QString::fromLatin1(name), QStringLiteral("mauve"));
    }
    // Engine at 1 differs from both normal (3) and the design selection optHighest, so any handler
    // that ran would show up.
    h.player().transport().engine().SetPriority(1);
    // Captured before the window exists, so an unchanged trace proves no level handler ran.
    const QColor lines = h.player().levelTrace->color();
    Preferences &p = h.prefs();

    // These are the design selections: optHighest, FColorP, OptLoad2, SPcolorB, PColorR, and none
    // in the level frame.
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optHighest"});
    QCOMPARE(checkedIn(p.Frame5), QStringList{"FColorP"});
    QCOMPARE(checkedIn(p.Frame3), QStringList{"OptLoad2"});
    QCOMPARE(checkedIn(p.Frame2), QStringList{"SPcolorB"});
    QCOMPARE(checkedIn(p.Frame1), QStringList{"PColorR"});
    QCOMPARE(checkedIn(p.Frame6), QStringList{});
    // No handler ran: nothing applied, nothing written, the fields hold what was read.
    QCOMPARE(h.player().transport().engine().Priority(), 1);
    QCOMPARE(h.player().levelTrace->color(), lines);
    for (const char *name : {"priority", "VUcolor", "PColor", "SPColor", "FColor", "String Value3"}) {
        QCOMPARE(h.stored(QString::fromLatin1(name)), QStringLiteral("mauve"));
    }
    for (const QLineEdit *field : {p.txtpriority, p.txtVUcolor, p.txtFColor, p.txtpcolor, p.txtspcolor, p.txtpref}) {
        QCOMPARE(field->text(), QStringLiteral("mauve"));
        QVERIFY(field->isHidden());
    }
}

void TestPreferences::clickWritesAndApplies_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("Idle") << "optIdle" << Effect::Priority << "priority"
                          << "idle" << 0 << QColor();
    QTest::newRow("Below Normal") << "optBelowNormal" << Effect::Priority << "priority"
                                  << "below" << 2 << QColor();
    QTest::newRow("Time Critical") << "optTimeCritical" << Effect::Priority << "priority"
                                   << "time" << 6 << QColor();
    QTest::newRow("White level") << "optVUw" << Effect::Level << "VUcolor"
                                 << "White" << 0 << White;
    QTest::newRow("Yellow level") << "optVUy" << Effect::Level << "VUcolor"
                                  << "Yellow" << 0 << Yellow;
    // Clicking an already-selected option still writes the store: after first start PColor reads
    // "Error", yet the row expects "Red" afterwards.
    QTest::newRow("Red playlist, already selected") << "PColorR" << Effect::Playlist << "PColor"
                                                    << "Red" << 0 << Red;
    QTest::newRow("Purple playlist") << "PcolorP" << Effect::Playlist << "PColor"
                                     << "Purple" << 0 << Purple;
    QTest::newRow("Green shuffled") << "SPcolorG" << Effect::Shuffled << "SPColor"
                                    << "Green" << 0 << Green;
    QTest::newRow("Blue font") << "FColorB" << Effect::Font << "FColor"
                               << "Blue" << 0 << Blue;
    QTest::newRow("Yellow font") << "FColorY" << Effect::Font << "FColor"
                                 << "Yellow" << 0 << Yellow;
    QTest::newRow("new list") << "OptLoad" << Effect::LoadDirectory << "String Value3"
                              << "Yes" << 0 << QColor();
    QTest::newRow("add to the list, already selected") << "OptLoad2" << Effect::LoadDirectory << "String Value3"
                                                       << "No" << 0 << QColor();
}

void TestPreferences::clickWritesAndApplies()
{
    QFETCH(QString, option);
    QFETCH(Effect, effect);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(int, priority);
    QFETCH(QColor, colour);

    Harness h;
    Preferences &p = h.prefs();
    // Shown and waited for, so the synthetic click reaches a mapped widget.
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *button = p.findChild<QRadioButton *>(option);
    QVERIFY(button);
    leftClick(button);

    QVERIFY(button->isChecked());
    // The clicked option is the only checked one in its group.
    QCOMPARE(checkedIn(qobject_cast<QGroupBox *>(button->parentWidget())), QStringList{option});
    QCOMPARE(h.stored(value), text);
    // Maps each setting name to the hidden field that echoes it, so every row can check its own
    // field.
    const QHash<QString, QLineEdit *> fields{{"priority", p.txtpriority}, {"VUcolor", p.txtVUcolor},
                                             {"PColor", p.txtpcolor},     {"SPColor", p.txtspcolor},
                                             {"FColor", p.txtFColor},     {"String Value3", p.txtpref}};
    QCOMPARE(fields.value(value)->text(), text);

    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    switch (effect) {
    case Effect::Priority:
        // When a priority above normal was asked for and the engine still reads 3, the test treats
        // the request as refused by the system and skips instead of failing.
        if (priority > 3 && player.transport().engine().Priority() == 3) {
            QSKIP("this system refuses to raise a thread's priority");
        }
        QCOMPARE(player.transport().engine().Priority(), priority);
        break;
    case Effect::Level:
        QCOMPARE(player.levelTrace->color(), colour);
        break;
    case Effect::Playlist:
        QCOMPARE(textColour(list.List2, QPalette::Text), colour);
        // The shuffled list stays red: the playlist colour reaches only List2.
        QCOMPARE(textColour(list.List3, QPalette::Text), Red);
        break;
    case Effect::Shuffled:
        QCOMPARE(textColour(list.List3, QPalette::Text), colour);
        break;
    case Effect::Font:
        QVERIFY(playerTextsAre(player, colour));
        break;
    case Effect::LoadDirectory:
        // Exactly one of the two Load Directory options is checked, matching the stored text.
        QCOMPARE(p.OptLoad->isChecked(), text == QLatin1String("Yes"));
        QCOMPARE(p.OptLoad2->isChecked(), text == QLatin1String("No"));
        break;
    }
}

void TestPreferences::startupApplicationFollowsTheHandlerRule()
{
    Harness h;
    Preferences &p = h.prefs();
    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();

    // Normal is selected already: the engine is set, but no handler runs, so the store keeps its text.
    h.store("priority", "kept");
    // Engine at 1, so applying "normal" visibly sets it back to 3.
    player.transport().engine().SetPriority(1);
    h.choices().ApplyStoredPriority("normal");
    QCOMPARE(player.transport().engine().Priority(), 3);
    QCOMPARE(h.stored("priority"), QStringLiteral("kept"));
    QCOMPARE(p.txtpriority->text(), QStringLiteral("normal"));

    // "idle" differs from the current selection, so its handler runs: engine 0, option checked,
    // "idle" stored.
    h.choices().ApplyStoredPriority("idle");
    QCOMPARE(player.transport().engine().Priority(), 0);
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optIdle"});
    QCOMPARE(h.stored("priority"), QStringLiteral("idle"));

    // "Normal" with a capital matches nothing: engine, selection and store stay at idle, and only
    // the hidden field takes the text.
    h.choices().ApplyStoredPriority("Normal");
    QCOMPARE(player.transport().engine().Priority(), 0);
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optIdle"});
    QCOMPARE(h.stored("priority"), QStringLiteral("idle"));
    QCOMPARE(p.txtpriority->text(), QStringLiteral("Normal"));

    // Nothing stored for the level display: White and then Green, each changing the selection and so storing.
    h.store("VUcolor", "kept");
    // "Error" applies White and then Green; each changes the selection, so the handler writes
    // Green over "kept".
    h.choices().ApplyStoredVUcolor("Error");
    QCOMPARE(player.levelTrace->color(), Green);
    QCOMPARE(checkedIn(p.Frame6), QStringList{"optVUg"});
    QCOMPARE(h.stored("VUcolor"), QStringLiteral("Green"));
    QCOMPARE(p.txtVUcolor->text(), QStringLiteral("Green"));

    // The shuffled colour reaches List3 and the playlist colour List2.
    h.choices().ApplyStoredSPColor("Yellow");
    QCOMPARE(textColour(list.List3, QPalette::Text), Yellow);
    QCOMPARE(checkedIn(p.Frame2), QStringList{"SPcolorY"});
    QCOMPARE(h.stored("SPColor"), QStringLiteral("Yellow"));

    h.choices().ApplyStoredPColor("Green");
    QCOMPARE(textColour(list.List2, QPalette::Text), Green);
    QCOMPARE(checkedIn(p.Frame1), QStringList{"PcolorG"});
    QCOMPARE(h.stored("PColor"), QStringLiteral("Green"));

    // Unknown texts change nothing but the hidden field.
    h.choices().ApplyStoredFColor("purple");
    QVERIFY(playerTextsAre(player, Red));
    QCOMPARE(checkedIn(p.Frame5), QStringList{"FColorR"});
    QCOMPARE(h.stored("FColor"), QStringLiteral("Red"));
    QCOMPARE(p.txtFColor->text(), QStringLiteral("purple"));
    // An empty text applies nothing: the trace and the level selection stay green.
    h.choices().ApplyStoredVUcolor("");
    QCOMPARE(player.levelTrace->color(), Green);
    QCOMPARE(checkedIn(p.Frame6), QStringList{"optVUg"});
}

void TestPreferences::clearOptLoad2LeavesNothingSelected()
{
    Harness h;
    Preferences &p = h.prefs();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // Clearing unchecks OptLoad2 without a handler, so nothing is written and the group has no
    // selection.
    h.choices().clearOptLoad2();
    QCOMPARE(checkedIn(p.Frame3), QStringList{});
    QCOMPARE(h.stored("String Value3"), QStringLiteral("Error"));
    QCOMPARE(p.txtpref->text(), QStringLiteral("Error"));

    // The group works again: a click selects and stores, and clearing OptLoad2 leaves OptLoad alone.
    leftClick(p.OptLoad2);
    QCOMPARE(checkedIn(p.Frame3), QStringList{"OptLoad2"});
    QCOMPARE(h.stored("String Value3"), QStringLiteral("No"));
    leftClick(p.OptLoad);
    // With OptLoad checked, clearing OptLoad2 changes nothing and leaves "Yes" stored.
    h.choices().clearOptLoad2();
    QCOMPARE(checkedIn(p.Frame3), QStringList{"OptLoad"});
    QCOMPARE(h.stored("String Value3"), QStringLiteral("Yes"));
}

// The start-up loads the window's choices without making the window. Made later, the window shows the choices as
// they then stand, without a second load, and its clicks go to the same choices.
void TestPreferences::loadedBeforeItsWindowIsMade()
{
    Harness h;
    h.store("priority", "idle");
    h.store("String Value3", "No");
    PreferenceChoices &choices = h.choices();
    // The choices already exist while the window does not, and the stored "idle" has already set
    // the engine to 0.
    QVERIFY(h.program->hasPreferences());
    QCOMPARE(h.player().transport().engine().Priority(), 0);
    choices.ApplyStoredSPColor("Yellow");
    choices.ApplyStoredFColor("purple");
    choices.clearOptLoad2();
    // Changed after the start-up load; the window made later must neither read it nor overwrite
    // it.
    h.store("priority", "lowest");
    QVERIFY(!preferencesWindowMade());

    Preferences &p = h.prefs();
    QVERIFY(preferencesWindowMade());
    QVERIFY(!p.isVisible());
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optIdle"});
    QCOMPARE(p.txtpriority->text(), QStringLiteral("idle"));
    QCOMPARE(checkedIn(p.Frame3), QStringList{});
    QCOMPARE(p.txtpref->text(), QStringLiteral("No"));
    QCOMPARE(checkedIn(p.Frame2), QStringList{"SPcolorY"});
    QCOMPARE(p.txtspcolor->text(), QStringLiteral("Yellow"));
    QCOMPARE(checkedIn(p.Frame5), QStringList{"FColorR"});
    QCOMPARE(p.txtFColor->text(), QStringLiteral("purple"));
    QCOMPARE(checkedIn(p.Frame6), QStringList{"optVUg"});
    QCOMPARE(checkedIn(p.Frame1), QStringList{"PColorR"});
    // The store still reads "lowest", so making the window ran no second load and no handler.
    QCOMPARE(h.stored("priority"), QStringLiteral("lowest"));

    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    leftClick(p.optAboveNormal);
    // The click updates the shared choices object as well as the engine and the store.
    QCOMPARE(choices.selected(PreferenceChoices::Group::Priority), 4);
    QCOMPARE(h.player().transport().engine().Priority(), 4);
    QCOMPARE(h.stored("priority"), QStringLiteral("above"));
    QCOMPARE(checkedIn(p.frmPriority), QStringList{"optAboveNormal"});
    QCOMPARE(p.txtpriority->text(), QStringLiteral("above"));
}

void TestPreferences::closeWritesCheckAndUnloads()
{
    Harness h;
    // A QPointer so the test can see the window deleted without touching a dangling pointer.
    QPointer<Preferences> first = &h.prefs();
    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    leftClick(first->FColorB);
    // Clearing stores nothing, so the next window's load finds no Load Directory value and its
    // design selection stands.
    h.choices().clearOptLoad2();
    // "Check" stays unwritten until the close button is pressed.
    QCOMPARE(h.stored("Check"), QStringLiteral("Error"));

    // The press alone writes Check and swaps the two close images; the window still exists.
    QTest::mousePress(first->prefclose, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(h.stored("Check"), QStringLiteral("True"));
    QVERIFY(!first->prefclose->isShown());
    QVERIFY(first->prefclose2->isShown());
    QVERIFY(h.program->hasPreferences());

    // The release unloads the window; deletion comes later from the event loop, so QTRY_VERIFY
    // waits for the pointer to clear.
    QTest::mouseRelease(first->prefclose, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!h.program->hasPreferences());
    QTRY_VERIFY(first.isNull());

    // The next use makes a fresh window: design-time selections, then the load reads the store again.
    Preferences &second = h.prefs();
    QVERIFY(!second.isVisible());
    QCOMPARE(checkedIn(second.Frame3), QStringList{"OptLoad2"});
    // FColorB, because the first window's click stored Blue and the fresh load read it back.
    QCOMPARE(checkedIn(second.Frame5), QStringList{"FColorB"});
    // Normal, because first start stored "normal" and the fresh load finds it already selected.
    QCOMPARE(checkedIn(second.frmPriority), QStringList{"optNormal"});
    QVERIFY(second.prefclose->isShown());
    QVERIFY(!second.prefclose2->isShown());
}

void TestPreferences::placedAQuarterFromTheLeft()
{
    Harness h;
    Preferences &p = h.prefs();
    // 351 x 410 pixels, the 5265 x 6150 twips that quarterPlace is given.
    QCOMPARE(p.size(), QSize(351, 410));
    QVERIFY(p.windowFlags().testFlag(Qt::FramelessWindowHint));
    // An ordinary window, kept off the taskbar by its window state: the toolkit raises a tool window before mapping
    // it, which weston's Xwayland answers by moving the window to the screen's corner.
    QCOMPARE(p.windowType(), Qt::Window);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A precondition: the screen must be more than twice the window's width, so the free width is
    // positive and the quarter can be checked.
    QVERIFY(screen.width() > p.width() * 2);
    // A quarter of the free width from the left, centred vertically; on a 1024-pixel-wide screen
    // (1024 − 351) / 4 = 168.25, and the 1-pixel tolerance covers rounding.
    const double quarter = (screen.width() - p.width()) / 4.0;
    const double middle = (screen.height() - p.height()) / 2.0;
    QVERIFY2(qAbs(p.x() - screen.x() - quarter) <= 1, qPrintable(QString::number(p.x())));
    QVERIFY2(qAbs(p.y() - screen.y() - middle) <= 1, qPrintable(QString::number(p.y())));
}

void TestPreferences::surfacesDragOrOpenTheToolsMenu_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("menu");
    // Right-clicking the title strip, the title label or the window's own surface opens the menu;
    // left-dragging a surface moves the window; a frame does neither.
    QTest::newRow("title strip, right") << "Picture1" << Qt::RightButton << true;
    QTest::newRow("title label, right") << "Label2" << Qt::RightButton << true;
    QTest::newRow("window surface, right") << "Preferences" << Qt::RightButton << true;
    QTest::newRow("title strip, left drags") << "Picture1" << Qt::LeftButton << false;
    QTest::newRow("window surface, left drags") << "Preferences" << Qt::LeftButton << false;
    QTest::newRow("a frame is no surface") << "Frame5" << Qt::RightButton << false;
}

void TestPreferences::surfacesDragOrOpenTheToolsMenu()
{
    QFETCH(QString, surface);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, menu);

    Harness h;
    Preferences &p = h.prefs();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // The window is matched by address, since findChild searches only the window's children and
    // never returns the window itself.
    QWidget *target = surface == QLatin1String("Preferences") ? &p : p.findChild<QWidget *>(surface);
    QVERIFY(target);
    // A free spot: the gap between the priority frame and the font-colour frame, or the target's own corner.
    const QPoint at = target == &p ? QPoint(twips::toPixels(1860), twips::toPixels(3000))
                                   : (target == p.Frame5 ? QPoint(80, 150) : QPoint(2, 2));
    // Checks that the point hits the target itself and not a child; for the window, childAt must
    // find no child there, so the press lands on its own surface.
    QCOMPARE(p.childAt(target->mapTo(&p, at)), target == &p ? nullptr : target);
    QVERIFY(!h.program->hasAbout());

    // The Tools menu holds the thread while it is open; whoever sees it closes it again.
    QString opened;
    QTimer closer;
    closer.setInterval(20);
    // Records the popup's name and closes it, so the blocking menu returns and the press, move and
    // release can finish.
    connect(&closer, &QTimer::timeout, this, [&opened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    closer.start();
    // Offscreen the window system takes no move: the window follows the pointer by hand.
    const QPoint start = p.pos();
    const QPoint travel(15, 25);
    QTest::mousePress(target, button, {}, at);
    QTest::mouseMove(target, at + travel);
    QTest::mouseRelease(target, button, {}, at + travel);
    // Stopped before the checks, so it cannot catch a popup opened later.
    closer.stop();
    QCOMPARE(opened, menu ? QStringLiteral("mnuFile") : QString());
    // Only a left press on a surface drags; Frame5 neither drags nor opens the menu.
    const bool drags = !menu && target != p.Frame5;
    QCOMPARE(p.pos(), drags ? start + travel : start);
    // The Tools menu is no window's: opening it makes no About window.
    QVERIFY(!h.program->hasAbout());
}

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include supplies the
// meta-object for a QObject class defined in this .cpp.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
