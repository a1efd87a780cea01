/*
 * Calls a given function on a window each time it gets a Show event, through an event filter that
 * the window owns.
 */
#include "base/BeforeMap.h"

#include <QEvent>
#include <QWidget>

namespace
{

class ShowFilter : public QObject
{
public:
    ShowFilter(QWidget *window, void (*ask)(QWidget *)) : QObject(window), ask_(ask) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ask_(static_cast<QWidget *>(watched));
        // Returning false lets the Show event reach the window as usual.
        return false;
    }

private:
    void (*ask_)(QWidget *);
};

} // namespace

void AskBeforeEachMap(QWidget *window, void (*ask)(QWidget *window))
{
    window->installEventFilter(new ShowFilter(window, ask));
}
