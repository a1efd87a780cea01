// Every image button, list and field of every window carries an accessible name, so that screen readers and UI
// automation find it: its tooltip, its caption, or a name given for the few that have neither.

#include "AppHarness.h"

#include "base/SkinImage.h"
#include "codec/frmDecoder.h"
#include "playback/About.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "shade/Shade.h"
#include "tags/Tags.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyElementNamed()
    {
        AppHarness h;
        QList<QWidget *> windows{&h.player(),         &h.program->playlistWindow(),
                                 &h.program->shade(), &h.program->preferences(),
                                 &h.program->tags(),  &h.program->decoder()};
        // The playlist window's directory panel is made on its first use.
        QVERIFY(h.program->directoryPanel());
        QStringList unnamed;
        int seen = 0;
        for (QWidget *window : windows) {
            for (QWidget *element : window->findChildren<QWidget *>()) {
                const bool field = qobject_cast<QLineEdit *>(element);
                // Hidden fields hold values as text; no one ever sees or reaches them.
                if (field && element->isHidden()) {
                    continue;
                }
                if (!(field || qobject_cast<SkinImage *>(element) || qobject_cast<QAbstractItemView *>(element) ||
                      qobject_cast<QComboBox *>(element) || qobject_cast<QAbstractButton *>(element))) {
                    continue;
                }
                // Parts of another element (a combo box's line edit and drop-down list, a list's header) are
                // reached through that element.
                if (qobject_cast<QComboBox *>(element->parentWidget()) || qobject_cast<QHeaderView *>(element) ||
                    element->inherits("QComboBoxListView") || element->objectName().startsWith(QLatin1String("qt_"))) {
                    continue;
                }
                ++seen;
                if (element->accessibleName().trimmed().isEmpty()) {
                    unnamed << window->objectName() + QLatin1Char('/') + element->objectName() + QLatin1Char(' ') +
                                   QString::fromLatin1(element->metaObject()->className());
                }
            }
        }
        QVERIFY(seen > 50);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    }

    void names_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("name");
        QTest::newRow("tooltip") << "Player"
                                 << "imgSeek1"
                                 << "Next Song";
        QTest::newRow("no tooltip") << "Player"
                                    << "imgPauseP"
                                    << "Resume";
        QTest::newRow("list") << "frmPlaylist"
                              << "List2"
                              << "Playlist";
        QTest::newRow("caption") << "frmPlaylist"
                                 << "Command1"
                                 << "Load Directory";
    }
    void names()
    {
        QFETCH(QString, window);
        QFETCH(QString, element);
        QFETCH(QString, name);
        AppHarness h;
        QWidget *top =
            window == QLatin1String("Player") ? static_cast<QWidget *>(&h.player()) : &h.program->playlistWindow();
        QVERIFY(h.program->directoryPanel());
        auto *found = top->findChild<QWidget *>(element);
        QVERIFY(found);
        QCOMPARE(found->accessibleName(), name);
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
