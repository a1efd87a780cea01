// The windows of fixed size ask the window manager of the test desktop for a frame without maximise, resize or
// minimise, and the window manager offers neither maximise nor resize: About, Tag Info and a message box.

#include "AppHarness.h"

#include "support/DesktopRig.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

namespace
{

QString xprop(const QWidget *window, const char *property)
{
    QProcess process;
    process.start(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(property)});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The frame hints' functions word: _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, ...
uint frameFunctions(const QWidget *window)
{
    const QString hints = xprop(window, "_MOTIF_WM_HINTS");
    const QStringList words = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return words.size() >= 2 ? words.at(1).trimmed().toUInt(nullptr, 16) : ~0u;
}

// What the window asks of its frame, and what the window manager then offers.
void expectFixedFrame(const QWidget *window)
{
    constexpr uint Resize = 1u << 1, Minimize = 1u << 3, Maximize = 1u << 4, All = 1u << 0;
    const uint functions = frameFunctions(window);
    QVERIFY2(!(functions & (All | Resize | Minimize | Maximize)), qPrintable(xprop(window, "_MOTIF_WM_HINTS")));
    QTRY_VERIFY(xprop(window, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("_NET_WM_ACTION_CLOSE")));
    // Openbox offers minimise and full screen to every window whatever its hints; maximise and resize it takes
    // from them.
    const QString allowed = xprop(window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char *action : {"MAXIMIZE", "RESIZE"})
        QVERIFY2(!allowed.contains(QLatin1String(action)), qPrintable(allowed));
}

} // namespace

class TestFixedFrames : public QObject
{
    Q_OBJECT

private slots:
    void aboutAndTagInfo()
    {
        AppHarness h;
        for (QWidget *window :
             {static_cast<QWidget *>(&h.program->about()), static_cast<QWidget *>(&h.program->tags())}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            expectFixedFrame(window);
            desktop::screenshot(window->objectName() + QStringLiteral("-frame"));
            window->hide();
        }
    }

    void messageBox()
    {
        MessageSeam messages;
        bool looked = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(QTest::qWaitForWindowExposed(box));
            expectFixedFrame(box);
            looked = true;
            qobject_cast<QMessageBox *>(box)->accept();
        });
        messages.showOk(QStringLiteral("A message"));
        QVERIFY(looked);
    }
};

VELLORO_DESKTOP_MAIN(TestFixedFrames)
#include "tst_fixedframes.moc"
