#pragma once

#include <QColor>
#include <QWidget>

class Skin;

// An image element of a skinned window: paints the unlit picture of one element from the window's skin.
//
// Its "shown" state is the element's visibility as the program speaks of it. A hidden image paints nothing,
// so the lit button drawn in the window's background shows through, and lets the mouse through to what lies
// beneath; but the widget itself stays alive, so a button that hides itself on mouse down still receives
// its mouse up, as pressed-image buttons need.
class SkinImage : public QWidget
{
    Q_OBJECT

public:
    SkinImage(const Skin &skin, const QString &name, QWidget *parent);

    // Makes the image a pressed-image button: the press hides the picture, so the lit button of the window's
    // background shows; the release shows it again and runs `action` (in `context`, the window it acts for).
    template <typename Action> void actOnRelease(QObject *context, Action action)
    {
        connect(this, &SkinImage::mouseDown, context, [this] { setShown(false); });
        connect(this, &SkinImage::mouseUp, context, [this, action] {
            setShown(true);
            action();
        });
    }

    bool isShown() const { return shown_; }
    void setShown(bool shown);

    // A press and release of the left button in the middle of the image, as a screen reader's press action asks
    // for: mouseDown, mouseUp and clicked, then assistivePress. It runs from the event loop, so that the caller
    // has its answer before whatever the press opens (a menu runs until it is closed). An image that lets the
    // mouse through, or is disabled, takes no press.
    void press();

    // For a key whose lit form is still a key: while hidden it keeps taking the mouse instead of letting it
    // through, as the compact window's play key does (lit while a song plays, it plays the song again).
    void setTakesMouseWhenHidden(bool takes);

    // A face colour painted under the picture (pictures with a background colour, such as Shuffle2).
    void setFaceColor(const QColor &color);

    // The element's text colour, as the Player's font colour sets it on its buttons. The picture keeps the
    // skin's own colours; the colour is held for whatever draws text on the element.
    QColor foregroundColor() const { return foreground_; }
    void setForegroundColor(const QColor &color) { foreground_ = color; }

signals:
    void mouseDown(Qt::MouseButton button, QPoint position);
    void mouseUp(Qt::MouseButton button, QPoint position);
    void mouseMove(Qt::MouseButtons buttons, QPoint position);
    // A press and release of the left button over the image, as a click is.
    void clicked();
    // Comes last in a press(): a key that acts for as long as it is held down acts once.
    void assistivePress();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Says to assistive tools that the image came or went, when whether it lets the mouse through has changed.
    void setLetsMouseThrough(bool through);

    const Skin &skin_;
    bool shown_ = true;
    bool takesMouseWhenHidden_ = false;
    bool leftPressed_ = false;
    QColor face_;
    QColor foreground_;
};
