#pragma once

#include "base/SkinnedWindow.h"
#include "preferences/PreferenceChoices.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <initializer_list>
#include <utility>

class Program;
class SkinImage;

// The preferences window: six groups of options for the playing thread's priority, the level display's colour,
// the Player's font colour, the colours of the normal and the shuffled playlist, and what Load Directory does.
// The widgets show the choices of the window's load (PreferenceChoices), which the start-up loads long before
// anyone opens the window: a click on an option goes to them, and every change of them shows here at once.
class Preferences : public SkinnedWindow
{
    Q_OBJECT

public:
    // Builds the window, places it and shows the choices as they stand.
    Preferences(Program &program, PreferenceChoices &choices);
    ~Preferences() override;

    // Elements.
    QWidget *Picture1;
    QLabel *Label2;
    SkinImage *prefclose, *prefclose2;
    QGroupBox *Frame3, *frmPriority, *Frame5, *Frame6, *Frame1, *Frame2;
    QRadioButton *OptLoad, *OptLoad2;
    QRadioButton *optIdle, *optLowest, *optBelowNormal, *optNormal, *optAboveNormal, *optHighest, *optTimeCritical;
    QRadioButton *FColorR, *FColorB, *FColorP, *FColorG, *FColorY;
    QRadioButton *optVUr, *optVUb, *optVUp, *optVUg, *optVUy, *optVUw;
    QRadioButton *PColorR, *PcolorB, *PcolorP, *PcolorG, *PcolorY;
    QRadioButton *SPcolorR, *SPcolorB, *SPcolorP, *SPcolorG, *SPcolorY;
    // Hidden fields holding each group's current text.
    QLineEdit *txtpriority, *txtVUcolor, *txtFColor, *txtpcolor, *txtspcolor, *txtpref;

private:
    using Group = PreferenceChoices::Group;

    void buildElements();
    void place();

    QGroupBox *frame(const QString &name, const QString &caption, int left, int top, int width, int height);
    // The group's next option.
    QRadioButton *option(QGroupBox *frame, Group group, const QString &name, const QString &caption, int left, int top);
    // One option per (name, member) in order, captioned with the group's colours, each made into `*member`.
    void colourOptions(Group group, QGroupBox *frame, int left, int firstTop,
                       std::initializer_list<std::pair<QString, QRadioButton **>> options);
    QLineEdit *hiddenField(Group group, const QString &name, int top);

    void showChoices();

    void closeDown();
    void closeUp();

    QList<QRadioButton *> &options(Group group) { return options_[static_cast<std::size_t>(group)]; }

    Program &program_;
    PreferenceChoices &choices_;
    std::array<QList<QRadioButton *>, PreferenceChoices::GroupCount> options_;
    std::array<QLineEdit *, PreferenceChoices::GroupCount> fields_{};
};
