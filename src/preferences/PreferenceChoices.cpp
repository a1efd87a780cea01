/*
 * Keeps each preference group's selected option and hidden text, and runs the handlers that apply
 * a choice to other windows and write its text back to the settings. The constructor sets the
 * designed selections straight into the state, then load reads the store and selects from it;
 * select runs a handler only on a change, while click always does. Each handler uses the traits
 * table for the store key and, in colour groups, the effect function. Every change to a selection
 * or a text emits changed.
 */
#include "preferences/PreferenceChoices.h"

#include "app/Program.h"
#include "preferences/ColourTable.h"
#include "preferences/PreferenceEffects.h"
#include "preferences/PriorityTable.h"
#include "settings/StoredValues.h"

namespace
{

using Group = PreferenceChoices::Group;

// The options of the Load Directory group.
constexpr int NewList = 0;
// Option numbers follow the window: 0 loads to a new list, 1 adds to the current one.
constexpr int AddToList = 1;

// What each group stores its text under and, for a colour group, what its colour applies to; in the order of
// PreferenceChoices::Group.
struct GroupTraits {
    const stored::TextValue &value;
    // Null for LoadDirectory and Priority; only the colour groups call it.
    void (*applyColour)(Program &, const QColor &);
};

// The table below is indexed by the enum's value, so Shuffled must be the last group.
static_assert(int(Group::Shuffled) + 1 == PreferenceChoices::GroupCount, "one row of traits per group, in order");

const GroupTraits &traits(Group group)
{
    static const GroupTraits table[PreferenceChoices::GroupCount] = {
        {stored::LoadDirectory, nullptr},
        {stored::Priority, nullptr},
        {stored::FColor, &preference::setPlayerFontColour},
        {stored::VUcolor, &preference::setLevelColour},
        {stored::PColor, &preference::setPlaylistColour},
        {stored::SPColor, &preference::setShuffledColour},
    };
    return table[static_cast<std::size_t>(group)];
}

int colourOption(Group group, const QString &caption)
{
    // Level's captions end with White, so White is option 5 there; a caption not in the list gives
    // -1.
    return int(PreferenceChoices::colourCaptions(group).indexOf(caption));
}

void applyColour(Program &program, Group group, const QString &caption)
{
    traits(group).applyColour(program, colours::colourOf(caption));
}

// The captions a stored colour text selects, in the order they are selected.
QStringList colourSelections(Group group, const QString &stored)
{
    return group == Group::Level ? colours::levelSelections(stored) : colours::textSelections(stored);
}

} // namespace

QStringList PreferenceChoices::colourCaptions(Group group)
{
    return group == Group::Level ? colours::textTexts() + QStringList{QStringLiteral("White")} : colours::textTexts();
}

PreferenceChoices::PreferenceChoices(Program &program) : program_(program)
{
    // The selections the window is designed with; the level colour has none.
    state(Group::LoadDirectory).selected = AddToList;
    state(Group::Priority).selected = prioritySelection(QStringLiteral("highest"));
    state(Group::Font).selected = colourOption(Group::Font, QStringLiteral("Purple"));
    state(Group::Playlist).selected = colourOption(Group::Playlist, QStringLiteral("Red"));
    state(Group::Shuffled).selected = colourOption(Group::Shuffled, QStringLiteral("Blue"));
    load();
}

// Runs each time the window is loaded. Each selection that changes an option runs that option's handler, which
// applies the choice and stores it again.
void PreferenceChoices::load()
{
    General &store = program_.settings();
    setText(Group::LoadDirectory, store.read(stored::LoadDirectory));
    // Any text but "Yes", nothing stored included, selects AddToList, which is already selected,
    // so no handler runs and the store is not rewritten.
    select(Group::LoadDirectory, text(Group::LoadDirectory) == QLatin1String("Yes") ? NewList : AddToList);

    setText(Group::Priority, store.read(stored::Priority));
    const int row = prioritySelection(text(Group::Priority));
    // An unknown priority text leaves the designed selection in place but still sits in the hidden
    // field.
    if (row >= 0) {
        select(Group::Priority, row);
    }

    selectStoredColour(Group::Level, store.read(stored::VUcolor));
    selectStoredColour(Group::Playlist, store.read(stored::PColor));
    selectStoredColour(Group::Shuffled, store.read(stored::SPColor));
    selectStoredColour(Group::Font, store.read(stored::FColor));
}

void PreferenceChoices::click(Group group, int option)
{
    state(group).selected = option;
    emit changed();
    runHandler(group, option);
}

void PreferenceChoices::select(Group group, int option)
{
    // Selecting the option already selected neither signals nor runs the handler.
    if (state(group).selected == option) {
        return;
    }
    state(group).selected = option;
    emit changed();
    runHandler(group, option);
}

void PreferenceChoices::setText(Group group, const QString &text)
{
    state(group).text = text;
    emit changed();
}

// Each handler applies its choice, puts its text into the group's field and stores that text.
void PreferenceChoices::runHandler(Group group, int option)
{
    switch (group) {
    case Group::LoadDirectory:
        setText(group, option == NewList ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case Group::Priority: {
        // option is a row of the priority table.
        const PriorityOption &chosen = priorityOptions()[std::size_t(option)];
        preference::setEnginePriority(program_, chosen.priority);
        setText(group, chosen.text);
        break;
    }
    case Group::Font:
    case Group::Level:
    case Group::Playlist:
    case Group::Shuffled: {
        const QString caption = colourCaptions(group).at(option);
        applyColour(program_, group, caption);
        setText(group, caption);
        break;
    }
    }
    // The store gets the group's text as the handler left it.
    program_.settings().write(traits(group).value, text(group));
}

void PreferenceChoices::selectStoredColour(Group group, const QString &stored)
{
    setText(group, stored);
    // For the level display with nothing stored this selects White, then Green: two changes, two
    // handler runs, and Green is stored last.
    for (const QString &caption : colourSelections(group, stored)) {
        select(group, colourOption(group, caption));
    }
}

void PreferenceChoices::applyStoredColour(Group group, const QString &text)
{
    setText(group, text);
    // The colour is applied even when its option is already selected; if the selection changes,
    // the handler applies it again and stores the caption.
    for (const QString &caption : colourSelections(group, text)) {
        applyColour(program_, group, caption);
        select(group, colourOption(group, caption));
    }
}

void PreferenceChoices::ApplyStoredPriority(const QString &text)
{
    setText(Group::Priority, text);
    const int row = prioritySelection(text);
    if (row < 0) {
        return;
    }
    // Applied directly, so the priority takes effect even when the row is already selected.
    preference::setEnginePriority(program_, priorityOptions()[std::size_t(row)].priority);
    select(Group::Priority, row);
}

void PreferenceChoices::ApplyStoredVUcolor(const QString &text)
{
    applyStoredColour(Group::Level, text);
}

void PreferenceChoices::ApplyStoredPColor(const QString &text)
{
    applyStoredColour(Group::Playlist, text);
}

void PreferenceChoices::ApplyStoredSPColor(const QString &text)
{
    applyStoredColour(Group::Shuffled, text);
}

void PreferenceChoices::ApplyStoredFColor(const QString &text)
{
    applyStoredColour(Group::Font, text);
}

void PreferenceChoices::clearOptLoad2()
{
    if (state(Group::LoadDirectory).selected != AddToList) {
        return;
    }
    // No handler runs and nothing is stored; the group just shows no selection.
    state(Group::LoadDirectory).selected = NoOption;
    emit changed();
}
