#include "app/FirstDraw.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{

// Watches the window's paint events; the work runs on the next turn of the event loop after the first of them,
// once that drawing has gone to the screen.
class FirstDrawWatch : public QObject
{
public:
    FirstDrawWatch(QWidget &window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
        // A window that is never drawn still gets its start.
        constexpr int LongestWaitMs = 300;
        QTimer::singleShot(LongestWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && work_) {
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run()
    {
        if (!work_) {
            return;
        }
        const std::function<void()> work = std::move(work_);
        work_ = nullptr;
        parent()->removeEventFilter(this);
        // The watch goes once the work is done; the work may itself spin the event loop.
        deleteLater();
        work();
    }

    std::function<void()> work_;
};

} // namespace

void WhenFirstDrawn(QWidget &window, std::function<void()> work)
{
    new FirstDrawWatch(window, std::move(work));
}
