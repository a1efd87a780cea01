/*
 * Builds the look of what the toolkit draws itself: a font, a dark palette, and style sheets for
 * keys, menus and message boxes, with helpers that apply them to tooltips and lists. palette() is
 * the base: styleToolTips and styleList start from it, and messageBoxStyleSheet adds
 * keyStyleSheet, so message box buttons look like keys. Each function returns a fresh value, so a
 * caller may change what it gets without touching other widgets. The only state is the file's own
 * colour constants.
 */
#include "base/SkinStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QToolTip>
#include <QWidget>

namespace
{

// Named colours used by palette(). The style sheets and the shade roles write the same hex values
// out as text, so a change here does not reach them.
const QColor Chassis(0x33, 0x37, 0x3e);
const QColor ChassisDark(0x26, 0x29, 0x2f);
const QColor Glass(0x0a, 0x0c, 0x0f);
const QColor GlassTop(0x13, 0x16, 0x1b);
const QColor Glyph(0xe8, 0xeb, 0xef);
const QColor Caption(0xc0, 0xc0, 0xc0);
const QColor Engraved(0x6c, 0x73, 0x7e);
const QColor EmberDeep(0xc2, 0x41, 0x0c);
const QColor KeyFace(0x4a, 0x50, 0x5a);

} // namespace

namespace skinstyle
{

QFont font()
{
    QFont face;
    // Families are tried in order, so DejaVu Sans is used where Liberation Sans is not installed.
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPointSizeF(8.25);
    return face;
}

QPalette palette()
{
    QPalette colours;
    // All three groups get the same colours except for text: only Disabled uses the engraved grey
    // for Text, ButtonText and WindowText. Losing focus therefore never changes the look, while
    // disabled widgets dim.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? Engraved : Glyph;
        colours.setColor(group, QPalette::Window, Chassis);
        // When enabled, window texts take the dimmer Caption grey, and field and button texts take
        // Glyph.
        colours.setColor(group, QPalette::WindowText, disabled ? Engraved : Caption);
        colours.setColor(group, QPalette::Base, Glass);
        colours.setColor(group, QPalette::AlternateBase, GlassTop);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Button, KeyFace);
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::BrightText, Glyph);
        colours.setColor(group, QPalette::Highlight, EmberDeep);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
        colours.setColor(group, QPalette::ToolTipBase, ChassisDark);
        colours.setColor(group, QPalette::ToolTipText, Glyph);
        colours.setColor(group, QPalette::PlaceholderText, Engraved);
        // These four shades are the key style sheet's top edge, gradient stops and border, so the
        // bevels the toolkit draws match the keys the sheet draws.
        colours.setColor(group, QPalette::Light, QColor(0x8a, 0x92, 0x9e));
        colours.setColor(group, QPalette::Midlight, QColor(0x59, 0x60, 0x6b));
        colours.setColor(group, QPalette::Mid, QColor(0x34, 0x39, 0x40));
        colours.setColor(group, QPalette::Dark, QColor(0x0e, 0x10, 0x13));
        colours.setColor(group, QPalette::Shadow, Qt::black);
        colours.setColor(group, QPalette::Link, QColor(0xff, 0xa3, 0x71));
    }
    return colours;
}

QString keyStyleSheet()
{
    // A pressed key drops its light top edge and takes darker gradient stops. The focus outline is
    // removed, and the default button is marked only by an ember border.
    return QStringLiteral(
        "QPushButton { color: #E8EBEF; border: 1px solid #0E1013; border-radius: 2px; padding: 0px 1px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #59606B, stop:1 #343940);"
        " border-top-color: #8A929E; }"
        "QPushButton:pressed { color: #FF6A2B; border-top-color: #0E1013;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #16181C, stop:1 #262A30); }"
        "QPushButton:focus { outline: none; }"
        "QPushButton:default { border-color: #C2410C; }");
}

QString menuStyleSheet()
{
    return QStringLiteral("QMenu { background: #26292F; color: #E8EBEF; border: 1px solid #08090B; padding: 3px 0px; }"
                          "QMenu::item { padding: 3px 22px 3px 14px; background: transparent; }"
                          "QMenu::item:selected { background: #C2410C; color: #FFFFFF; }"
                          "QMenu::item:disabled { color: #6C737E; }"
                          "QMenu::separator { height: 1px; background: #464B54; margin: 3px 6px; }"
                          "QMenu::right-arrow { width: 8px; height: 8px; }");
}

QString messageBoxStyleSheet()
{
    // The key rules are added in, then a more specific rule makes the message box's buttons at
    // least 64 x 20.
    return QStringLiteral("QMessageBox { background: #33373E; }"
                          "QMessageBox QLabel { color: #E8EBEF; }") +
           keyStyleSheet() + QStringLiteral("QMessageBox QPushButton { min-width: 64px; min-height: 20px; }");
}

void styleToolTips()
{
    // Set on QToolTip for the whole program, so one call covers every tooltip shown after it.
    QToolTip::setPalette(palette());
    QToolTip::setFont(font());
}

void styleList(QWidget *list)
{
    // Starts from the shared palette and darkens only the list's inside (Base black) and its
    // Window.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, QColor(0x1b, 0x1e, 0x23));
    if (auto *combo = qobject_cast<QComboBox *>(list)) {
        // The box's face is the glass too, not a key: it is a field to choose in.
        colours.setColor(QPalette::Button, QColor(0x1b, 0x1e, 0x23));
        combo->setPalette(colours);
        // The popup list is a view widget of its own, so it needs the palette as well. Returning
        // here keeps the plain-list palette, which lacks the glass Button colour, from being set
        // over it below.
        combo->view()->setPalette(colours);
        return;
    }
    list->setPalette(colours);
}

} // namespace skinstyle
