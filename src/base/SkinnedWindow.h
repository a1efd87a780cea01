#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class Skin;
class SkinImage;
class SurfaceDrag;

// A borderless window drawn from a skin: the Player, the playlist window, the compact window, Preferences and the
// encoder/decoder. What stands in for the frame the window system would give is held here, once for all of them:
// the skin's background painted over the window's face colour, the drag by the window's surface, the hook that a
// window docks by when a drag ends, and the right-click entry to a Tools menu.
//
// A press that reaches the window itself (on its surface, or passed on by a child that does not take it, such as a
// caption) opens the Tools menu with the right button, where the window has one, and otherwise starts a drag.
class SkinnedWindow : public QWidget
{
    Q_OBJECT

public:
    // `face`: the colour painted under the skin's background; an invalid colour paints none, where the background
    // covers the whole window.
    SkinnedWindow(const QString &skinPath, const QColor &face, Qt::WindowFlags flags = {});
    ~SkinnedWindow() override;

    const Skin &skin() const { return *skin_; }
    SurfaceDrag &surfaceDrag() const { return *drag_; }

    // The window's Tools menu: `open` shows it and returns when it has closed. A window without one is dragged by
    // any button.
    void setToolsMenu(std::function<void()> open);
    bool hasToolsMenu() const { return bool(toolsMenu_); }
    // Opens the Tools menu where the window has one.
    void openToolsMenu();

    // An image element of this window's skin, with its tooltip, on `parent` (the window itself when null).
    SkinImage *makeImage(const QString &name, const QString &toolTip = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    // A child whose presses count as presses on the surface (a title strip, its caption), and whose moves and
    // release the drag follows.
    void addSurface(QWidget *child);
    // Whether a press at `position` that reached the window lands on its surface. Every press does, unless the
    // window says otherwise.
    virtual bool onSurface(QPoint position) const;
    // A drag of the window has ended and the window stands where it was let go: where a window docks to another.
    virtual void dragEnded() {}

private:
    void surfacePressed(QMouseEvent *event);

    std::unique_ptr<Skin> skin_;
    QColor face_;
    SurfaceDrag *drag_;
    std::function<void()> toolsMenu_;
    QObject *surfacePresses_ = nullptr;
};
