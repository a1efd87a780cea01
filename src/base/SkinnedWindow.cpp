/*
 * A frameless top-level window that paints its face from its skin's background group and makes
 * skin images on itself. Presses on the window, or on children registered with addSurface, go to
 * surfacePressed: a right press opens the Tools menu set by setToolsMenu, and any other press
 * starts a SurfaceDrag move. onSurface decides which points of the window itself count as surface,
 * and the end of a move is handed to dragEnded.
 */
#include "base/SkinnedWindow.h"

#include "base/Skin.h"
#include "base/SkinAccessibility.h"
#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/XwaylandPlacement.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{

// Hands the presses on a surface child to the window, and keeps them from the child.
class SurfacePresses : public QObject
{
public:
    SurfacePresses(QObject *parent, std::function<void(QMouseEvent *)> pressed)
        : QObject(parent), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only presses are taken, so releases and moves still reach the child. The drag follows
        // the child on its own through followFrom.
        if (event->type() != QEvent::MouseButtonPress) {
            return false;
        }
        pressed_(static_cast<QMouseEvent *>(event));
        return true;
    }

private:
    std::function<void(QMouseEvent *)> pressed_;
};

} // namespace

SkinnedWindow::SkinnedWindow(const QString &skinPath, const QColor &face, Qt::WindowFlags flags)
    : QWidget(nullptr, Qt::FramelessWindowHint | flags), skin_(std::make_unique<Skin>(skinPath)), face_(face),
      drag_(new SurfaceDrag(this))
{
    setWindowIcon(ProgramIcon());
    // Called by every window, but the accessibility factory is installed only on the first call.
    UseSkinAccessibility();
    connect(drag_, &SurfaceDrag::moveEnded, this, [this] { dragEnded(); });
    RedrawUntilPlaced(this);
}

SkinnedWindow::~SkinnedWindow() = default;

void SkinnedWindow::setToolsMenu(std::function<void()> open)
{
    toolsMenu_ = std::move(open);
}

void SkinnedWindow::openToolsMenu()
{
    if (toolsMenu_) {
        toolsMenu_();
    }
}

SkinImage *SkinnedWindow::makeImage(const QString &name, const QString &toolTip, QWidget *parent)
{
    // A null parent puts the image on the window itself. The image keeps a reference to this
    // window's skin, so it must not outlive the window.
    auto *image = new SkinImage(*skin_, name, parent ? parent : this);
    image->setToolTip(toolTip);
    return image;
}

void SkinnedWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (face_.isValid()) {
        painter.fillRect(rect(), face_);
    }
    skin_->paint(painter, QStringLiteral("background"), rect());
}

bool SkinnedWindow::onSurface(QPoint) const
{
    // By default the whole window is surface. A press that fails this test is ignored.
    return true;
}

void SkinnedWindow::mousePressEvent(QMouseEvent *event)
{
    if (onSurface(event->position().toPoint())) {
        surfacePressed(event);
    }
}

void SkinnedWindow::addSurface(QWidget *child)
{
    // One filter is made the first time it is needed and shared by every surface child.
    if (!surfacePresses_) {
        surfacePresses_ = new SurfacePresses(this, [this](QMouseEvent *event) { surfacePressed(event); });
    }
    child->installEventFilter(surfacePresses_);
    drag_->followFrom(child);
}

// The window has no frame: the right button opens its Tools menu, and dragging its surface moves it.
void SkinnedWindow::surfacePressed(QMouseEvent *event)
{
    // With no Tools menu set, a right press drags the window as any other button does.
    if (event->button() == Qt::RightButton && toolsMenu_) {
        toolsMenu_();
        return;
    }
    drag_->press(event);
}
