// The program's file dialog: each filter reads as its label is given ("MP3 Playlists (*.M3U)", the pattern not
// repeated after it) and still matches names in any letter case; the chosen file comes back.

#include "base/CommonDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Keeps the items in their combo order, so the test sees the filter labels exactly as the dialog
// lists them.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Reads column 0 of each row directly under the view's root index and sorts the names without
// regard to letter case, so the result does not depend on the model's row order; for example,
// "a.m3u" comes before "B.M3U".
QStringList shownNames(const QAbstractItemView *view)
{
    QStringList names;
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

class TestCommonDialog : public QObject
{
    Q_OBJECT

private slots:
    void filtersReadAsGivenAndMatchAnyCase()
    {
        QTemporaryDir dir;
        // Four empty files: two that the first filter must match in different letter cases, one
        // for the second filter in mixed case, and one that neither filter takes.
        for (const char *name : {"a.m3u", "B.M3U", "c.Pls", "d.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FileChooser chooser;
        CommonDialog dialog(chooser);
        dialog.DialogTitle = QStringLiteral("Load Playlist");
        // Label and pattern alternate, separated by "|"; the combo must show only the labels.
        dialog.Filter = QStringLiteral("MP3 Playlists (*.M3U)|*.M3U|Playlists (*.PLS)|*.PLS");
        dialog.InitDir = dir.path();

        QStringList filters, firstShown, secondShown;
        // ShowOpen does not return until the modal dialog closes, so the checks run from a
        // zero-delay timer that fires inside its event loop and fill the captured lists for the
        // comparisons after it.
        QTimer::singleShot(0, this, [&] {
            // The child lookups below use object names of Qt's own dialog widgets; if the active
            // modal widget is not a QFileDialog, the QVERIFY leaves the lambda.
            auto *open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(open);
            // A failed check ends the dialog too, so that the test goes on to report it.
            const auto closed = qScopeGuard([open] {
                if (open->isVisible())
                    QMetaObject::invokeMethod(open, "reject");
            });
            auto *types = open->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *list = open->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            QVERIFY(types && list);
            filters = comboTexts(types);
            // The list fills after the dialog appears, so the count is polled; "*.M3U" must take
            // both "a.m3u" and "B.M3U".
            QTRY_COMPARE(shownNames(list).size(), 2);
            firstShown = shownNames(list);
            open->selectNameFilter(open->nameFilters().at(1));
            QTRY_COMPARE(shownNames(list).size(), 1);
            secondShown = shownNames(list);
            // Typing the name and accepting chooses "c.Pls", which ShowOpen must then return as a
            // full path inside the directory.
            open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("c.Pls"));
            QMetaObject::invokeMethod(open, "accept");
        });
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(filters, QStringList({QStringLiteral("MP3 Playlists (*.M3U)"), QStringLiteral("Playlists (*.PLS)")}));
        QCOMPARE(firstShown, QStringList({QStringLiteral("a.m3u"), QStringLiteral("B.M3U")}));
        QCOMPARE(secondShown, QStringList{QStringLiteral("c.Pls")});
        QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("c.Pls")));
    }
};

QTEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
