/*
 * Gives the widgets of a window names for assistive tools. NameElements walks every child widget
 * of the window that lacks a name and is of a kind worth naming, and asks NameFor for one. NameFor
 * tries the tooltip first, then the caption with its '&' markers removed, then a fixed table keyed
 * by the window's and the element's object names. It names only the widgets that exist when it is
 * called, and it keeps any name already set.
 */
#include "app/AccessibleNames.h"

#include "base/SkinImage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QWidget>

namespace accessiblenames
{

namespace
{

// Elements without a tooltip or a caption of their own, as "window/element".
const QHash<QString, QString> &untitled()
{
    // Built once, on first use; value() on a key that is missing gives an empty string, and
    // NameFor passes that on.
    static const QHash<QString, QString> names{
        {QStringLiteral("Player/imgPauseP"), QStringLiteral("Resume")},
        {QStringLiteral("Player/Shuffle2"), QStringLiteral("Shuffle")},
        {QStringLiteral("Player/Text1"), QStringLiteral("Now playing")},
        {QStringLiteral("Shade/PauseS2"), QStringLiteral("Resume")},
        {QStringLiteral("frmPlaylist/List2"), QStringLiteral("Playlist")},
        {QStringLiteral("frmPlaylist/List3"), QStringLiteral("Shuffled playlist")},
        {QStringLiteral("frmPlaylist/Drive1"), QStringLiteral("Drive")},
        {QStringLiteral("frmPlaylist/Dir1"), QStringLiteral("Folders")},
        {QStringLiteral("frmPlaylist/File1"), QStringLiteral("MP3 files")},
        {QStringLiteral("Preferences/prefclose"), QStringLiteral("Close")},
        {QStringLiteral("Preferences/prefclose2"), QStringLiteral("Close")},
        {QStringLiteral("Tags/Text1"), QStringLiteral("Title")},
        {QStringLiteral("Tags/Text2"), QStringLiteral("Artist")},
        {QStringLiteral("Tags/Text3"), QStringLiteral("Album")},
        {QStringLiteral("Tags/Text4"), QStringLiteral("Year")},
        {QStringLiteral("frmDecoder/List1"), QStringLiteral("Input files")},
        {QStringLiteral("frmDecoder/List2"), QStringLiteral("Output files")},
        {QStringLiteral("frmDecoder/Combo1"), QStringLiteral("Bit rate")},
        {QStringLiteral("frmDecoder/Combo2"), QStringLiteral("Sample rate")},
        {QStringLiteral("frmDecoder/txtFilename"), QStringLiteral("Input file")},
        {QStringLiteral("frmDecoder/txtOutname"), QStringLiteral("Output file")},
        {QStringLiteral("frmDecoder/encode2"), QStringLiteral("Start Encoding")},
        {QStringLiteral("frmDecoder/picDecode2"), QStringLiteral("Start Decoding")},
    };
    return names;
}

// Only buttons and group boxes have a caption here; any other widget gets its name from its
// tooltip or the table.
QString captionOf(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        return button->text();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        return group->title();
    }
    return {};
}

// The listed kinds of element, and any widget with a tooltip; labels and plain containers without
// one are skipped.
bool reachable(const QWidget *widget)
{
    return qobject_cast<const SkinImage *>(widget) || qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) || !widget->toolTip().isEmpty();
}

} // namespace

QString NameFor(const QString &windowName, const QString &elementName, const QString &toolTip, const QString &caption)
{
    // The tooltip takes precedence over the caption; a tooltip of only spaces counts as none.
    QString text = toolTip.trimmed();
    if (text.isEmpty()) {
        text = caption;
        // Drops the mnemonic markers, so "&Play " becomes "Play".
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
    }
    if (text.isEmpty()) {
        // For example, window "Tags" and element "Text1", with no tooltip or caption, give
        // "Title".
        text = untitled().value(windowName + QLatin1Char('/') + elementName);
    }
    return text;
}

void NameElements(QWidget *window)
{
    // A window whose title is left blank (the Player's) goes by the program's name.
    if (window->accessibleName().isEmpty() && window->windowTitle().trimmed().isEmpty()) {
        window->setAccessibleName(QStringLiteral("Velloro"));
    }
    // findChildren searches recursively, so widgets nested inside frames are named too.
    const QList<QWidget *> elements = window->findChildren<QWidget *>();
    for (QWidget *element : elements) {
        // A name that is already set is kept, so a second call changes nothing.
        if (!element->accessibleName().isEmpty() || !reachable(element)) {
            continue;
        }
        const QString name =
            NameFor(window->objectName(), element->objectName(), element->toolTip(), captionOf(element));
        // When nothing yields a name, the element is left unnamed rather than given an empty one.
        if (!name.isEmpty()) {
            element->setAccessibleName(name);
        }
    }
}

} // namespace accessiblenames
