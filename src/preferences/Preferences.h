#pragma once

#include "settings/StoredValues.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class Program;
class Skin;
class SkinImage;
class SurfaceDrag;

// The preferences window: six groups of options for the playing thread's priority, the level display's colour,
// the Player's font colour, the colours of the normal and the shuffled playlist, and what Load Directory does.
// A choice takes effect on the other windows at once and is stored under its value name.
//
// Handler rule: a click on an option runs its handler; selecting an option from code runs the handler only
// when that option was not selected before. Handlers are therefore called here, never from toggled signals.
class Preferences : public QWidget
{
    Q_OBJECT

public:
    // Builds the window with its design-time selections, then runs its load procedure, which reads the store
    // and selects the stored choices.
    explicit Preferences(Program &program);
    ~Preferences() override;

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Colours { Level, Playlist, Shuffled, Font };

    struct ColourGroup {
        QLineEdit *field = nullptr;
        stored::TextValue value;
        QHash<QString, QRadioButton *> options; // by caption
        void (*effect)(Program &, const QColor &) = nullptr;
    };

    void buildElements();
    void load();

    QGroupBox *frame(const QString &name, const QString &caption, int left, int top, int width, int height);
    QRadioButton *option(QGroupBox *frame, const QString &name, const QString &caption, int left, int top,
                         std::function<void()> handler);
    // One option per (name, member) in order, captioned from `captions`, each made into `*member`.
    void colourOptions(Colours colours, QGroupBox *frame, const QStringList &captions, int left, int firstTop,
                       std::initializer_list<std::pair<QString, QRadioButton **>> options);
    QLineEdit *hiddenField(const QString &name, int top);

    void selectOption(QRadioButton *option);
    static void clearOption(QRadioButton *option);
    void runHandler(QRadioButton *option);

    void priorityChosen(int row);
    void colourChosen(Colours colours, const QString &caption);
    void loadDirectoryChosen(bool newList);

    void selectStoredColour(Colours colours, const QString &stored);
    void applyStoredColour(Colours colours, const QString &text);

    void closeDown();
    void closeUp();
    void surfaceMouseDown(QMouseEvent *event);

    ColourGroup &group(Colours colours) { return colourGroups_[static_cast<int>(colours)]; }

    Program &program_;
    std::unique_ptr<Skin> skin_;
    SurfaceDrag *drag_;
    QHash<QRadioButton *, std::function<void()>> handlers_;
    std::array<ColourGroup, 4> colourGroups_;
    std::array<QRadioButton *, 7> priorityOptions_{};
};
