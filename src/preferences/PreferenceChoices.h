#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class Program;

// What the preferences window holds while it is loaded, whether or not its widgets have been made: the selected
// option of each of its six groups and each group's hidden text, with the handlers that apply a choice to the
// other windows and store it. The start-up applies the stored choices here without making the window; the
// window, made when it is first shown, shows these choices and passes its clicks here.
//
// Handler rule: a click on an option runs its handler; selecting an option from code runs the handler only
// when that option was not selected before.
class PreferenceChoices : public QObject
{
    Q_OBJECT

public:
    // The groups and, within each, its options in the order they stand on the window: Load Directory (to a new
    // list, add to the current list), the priority table's rows, and the colour captions (colours::textTexts,
    // for the level display followed by "White").
    enum class Group { LoadDirectory, Priority, Font, Level, Playlist, Shuffled };
    static constexpr int GroupCount = 6;
    static constexpr int NoOption = -1;

    // The selections the window is designed with, then its load procedure, which reads the store and selects
    // the stored choices; each selection that changes an option runs that option's handler.
    explicit PreferenceChoices(Program &program);

    // The captions of a colour group's options, in their order.
    static QStringList colourCaptions(Group group);

    // The selected option of a group, or NoOption.
    int selected(Group group) const { return state(group).selected; }
    // The group's hidden field: a single blank until the store or a handler gives it a text.
    QString text(Group group) const { return state(group).text; }

    // The user's click on an option: it is selected and its handler runs, selected before or not.
    void click(Group group, int option);

    // The start-up's application of the stored texts (the Player's load). The text goes into the group's hidden
    // field; a known text (or "Error", meaning nothing stored: the default) applies its effect and selects its
    // option, whose handler runs only if the selection changes. Any other text changes nothing more.
    void ApplyStoredPriority(const QString &text);
    // "Error" applies White and then Green, so the level display ends green with Green selected.
    void ApplyStoredVUcolor(const QString &text);
    void ApplyStoredPColor(const QString &text);
    void ApplyStoredSPColor(const QString &text);
    void ApplyStoredFColor(const QString &text);

    // Load Directory replaced the list: OptLoad2 loses its selection without OptLoad gaining it and without a
    // handler, so the group shows nothing selected until the window is loaded again or an option is clicked.
    void clearOptLoad2();

signals:
    // A selection or a hidden text changed.
    void changed();

private:
    struct GroupState {
        int selected = NoOption;
        QString text = QStringLiteral(" ");
    };

    void load();
    void select(Group group, int option);
    void runHandler(Group group, int option);
    void setText(Group group, const QString &text);
    void chooseColour(Group group, const QString &caption);
    void selectStoredColour(Group group, const QString &stored);
    void applyStoredColour(Group group, const QString &text);

    GroupState &state(Group group) { return groups_[static_cast<std::size_t>(group)]; }
    const GroupState &state(Group group) const { return groups_[static_cast<std::size_t>(group)]; }

    Program &program_;
    std::array<GroupState, GroupCount> groups_;
};
