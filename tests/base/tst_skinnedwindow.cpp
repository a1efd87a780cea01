// What every borderless skinned window shares: a press on its surface opens its Tools menu or drags it, a drag
// ends in the window's docking hook; and what screen readers find in it: image buttons that a press action
// clicks, and no element that a user cannot reach.

#include "base/SkinAccessibility.h"
#include "base/SkinImage.h"
#include "base/SkinnedWindow.h"
#include "base/SurfaceDrag.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace
{

// A minimal skinned window: `surface` fixes what onSurface answers for any point on the window
// itself, `ended` counts calls to the docking hook, and `strip` is a 12-pixel-high child
// registered as surface.
class Window : public SkinnedWindow
{
public:
    Window() : SkinnedWindow(QStringLiteral(":/skin/shade.svg"), Qt::black)
    {
        setObjectName(QStringLiteral("Window"));
        resize(300, 60);
        strip = new QWidget(this);
        strip->setGeometry(0, 0, 300, 12);
        // The data rows show that a press on a registered child acts as a surface press even when
        // onSurface answers false.
        addSurface(strip);
    }

    bool surface = true;
    int ended = 0;
    QWidget *strip;

protected:
    bool onSurface(QPoint) const override { return surface; }
    void dragEnded() override { ++ended; }
};

} // namespace

// A kind of image of its own, as the seek thumb is.
class ThumbImage : public SkinImage
{
    Q_OBJECT

public:
    using SkinImage::SkinImage;
};

class TestSkinnedWindow : public QObject
{
    Q_OBJECT

private slots:
    // The last three columns are what onSurface answers and the expected outcome. A right press
    // opens the Tools menu when one is set and otherwise drags like a left press; a press off the
    // surface does neither.
    void surfacePress_data()
    {
        QTest::addColumn<bool>("onStrip");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("toolsMenu");
        QTest::addColumn<bool>("onSurface");
        QTest::addColumn<bool>("opensMenu");
        QTest::addColumn<bool>("drags");
        QTest::newRow("left on the surface") << false << Qt::LeftButton << true << true << false << true;
        QTest::newRow("right on the surface") << false << Qt::RightButton << true << true << true << false;
        QTest::newRow("right, no Tools menu") << false << Qt::RightButton << false << true << false << true;
        QTest::newRow("left off the surface") << false << Qt::LeftButton << true << false << false << false;
        QTest::newRow("right off the surface") << false << Qt::RightButton << true << false << false << false;
        QTest::newRow("left on a surface child") << true << Qt::LeftButton << true << false << false << true;
        QTest::newRow("right on a surface child") << true << Qt::RightButton << true << false << true << false;
    }
    void surfacePress()
    {
        QFETCH(bool, onStrip);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, toolsMenu);
        QFETCH(bool, onSurface);
        QFETCH(bool, opensMenu);
        QFETCH(bool, drags);
        Window window;
        window.surface = onSurface;
        int menus = 0;
        if (toolsMenu) {
            window.setToolsMenu([&menus] { ++menus; });
        }
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The press goes to the chosen widget itself at local (40, 6), which lies inside the
        // strip's 12-pixel height.
        QWidget *target = onStrip ? window.strip : static_cast<QWidget *>(&window);
        const QPoint before = window.pos();

        QTest::mousePress(target, button, {}, QPoint(40, 6));
        QCOMPARE(menus, opensMenu ? 1 : 0);
        QCOMPARE(window.surfaceDrag().dragging(), drags);
        // Offscreen there is no window manager to take the move: the window follows the pointer itself.
        QTest::mouseMove(target, QPoint(65, 21));
        // The pointer moved from (40, 6) to (65, 21), so a dragging window must have moved by (25,
        // 15).
        QCOMPARE(window.pos(), drags ? before + QPoint(25, 15) : before);
        QTest::mouseRelease(target, button, {}, QPoint(65, 21));
        QVERIFY(!window.surfaceDrag().dragging());
        // The hook runs once when the release ends a drag, and not at all when no drag began.
        QCOMPARE(window.ended, drags ? 1 : 0);
    }

    void imagePressAction()
    {
        Window window;
        SkinImage *image = window.makeImage(QStringLiteral("NextS"), QStringLiteral("Next Song"));
        // The action itself does nothing; the test follows the image's signals instead.
        image->actOnRelease(&window, [] {});
        QStringList heard;
        connect(image, &SkinImage::mouseDown, this, [&] { heard << QStringLiteral("down"); });
        connect(image, &SkinImage::mouseUp, this, [&] { heard << QStringLiteral("up"); });
        connect(image, &SkinImage::clicked, this, [&] { heard << QStringLiteral("clicked"); });
        connect(image, &SkinImage::assistivePress, this, [&] { heard << QStringLiteral("assistive"); });

        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(image);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QAccessibleActionInterface *actions = button->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The caller has its answer before the press runs.
        QVERIFY(heard.isEmpty());
        // The queued press sends its signals in this order: down, up, clicked, then the assistive
        // notice; QTRY_COMPARE runs the event loop until they arrive.
        QTRY_COMPARE(heard, (QStringList{QStringLiteral("down"), QStringLiteral("up"), QStringLiteral("clicked"),
                                         QStringLiteral("assistive")}));
        QVERIFY(image->isShown());

        // An image that lets the mouse through, or a disabled one, takes no press.
        heard.clear();
        image->setShown(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        image->setShown(true);
        image->setEnabled(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Lets any press that was queued run before the test checks that none was heard.
        QCoreApplication::processEvents();
        QVERIFY(heard.isEmpty());

        // A kind of image of its own is no button.
        auto *thumb = new ThumbImage(window.skin(), QStringLiteral("PlayS"), &window);
        // A subclass with its own Q_OBJECT class is not given the Button role, even though it is
        // made from the same skin.
        QVERIFY(QAccessible::queryAccessibleInterface(thumb)->role() != QAccessible::Button);
    }

    // The window lists the elements a user reaches, and follows an image that comes and goes.
    void onlyReachableElementsAreChildren()
    {
        Window window;
        SkinImage *play = window.makeImage(QStringLiteral("PlayS"), QStringLiteral("Play"));
        // Hidden and not taking the mouse, so the window must not list it.
        SkinImage *resume = window.makeImage(QStringLiteral("PauseS2"));
        resume->setShown(false);
        SkinImage *replay = window.makeImage(QStringLiteral("StopS"));
        replay->setShown(false);
        // Hidden, but it still takes the mouse, so a user can reach it and the window must list
        // it.
        replay->setTakesMouseWhenHidden(true);
        auto *field = new QLineEdit(&window);
        field->hide();
        SkinImage *onStrip = window.makeImage(QStringLiteral("LoadS"), {}, window.strip);
        onStrip->setShown(false);

        // Lists an object's accessible children. If indexOfChild disagrees with the position a
        // child was fetched from, the lambda returns only the parent, so the comparison fails and
        // shows where.
        const auto children = [](QObject *object) {
            QList<QObject *> found;
            QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(object);
            for (int i = 0; i < parent->childCount(); ++i) {
                QAccessibleInterface *child = parent->child(i);
                if (parent->indexOfChild(child) != i) {
                    return QList<QObject *>{parent->object()};
                }
                found << child->object();
            }
            return found;
        };
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
        // The hidden resume image, the hidden field and the hidden image on the strip are all left
        // out.
        QCOMPARE(children(&window), (QList<QObject *>{window.strip, play, replay}));
        QVERIFY(children(window.strip).isEmpty());
        QCOMPARE(
            QAccessible::queryAccessibleInterface(&window)->indexOfChild(QAccessible::queryAccessibleInterface(resume)),
            -1);

        resume->setShown(true);
        play->setShown(false);
        field->show();
        onStrip->setShown(true);
        // After the images are swapped and the field is shown, the lists follow the new state; the
        // strip stays first and the others keep their creation order.
        QCOMPARE(children(&window), (QList<QObject *>{window.strip, resume, replay, field}));
        QCOMPARE(children(window.strip), QList<QObject *>{onStrip});
        QVERIFY(skinaccessibility::exposed(resume) && !skinaccessibility::exposed(play));
    }
};

QTEST_MAIN(TestSkinnedWindow)
#include "tst_skinnedwindow.moc"
