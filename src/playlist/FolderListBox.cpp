/*
 * A tree widget rebuilt whole on each `setPath`: one chain of nested items from "/" to `path_`,
 * with the subfolders as children of the last. Each item holds its absolute path in `PathRole`,
 * and the activation handler feeds that back to `setPath`. `OpenRole` picks each item's icon; the
 * icons are set in `showFolderIcons`, called from `fill` once the list is visible and from
 * `showEvent`.
 */
#include "playlist/FolderListBox.h"

#include "core/FileName.h"
#include "playlist/FolderListing.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace
{

constexpr int PathRole = Qt::UserRole;
// True for the folders from "/" down to the current one, drawn open.
constexpr int OpenRole = Qt::UserRole + 1;

} // namespace

FolderListBox::FolderListBox(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // Users cannot fold anything; `expandAll` in `fill` keeps every level open.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(8);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // A folder removed since it was listed cannot be entered; the list then shows what is there now.
        if (!setPath(item->data(0, PathRole).toString()))
            fill();
    });
}

bool FolderListBox::setPath(const QString &path)
{
    const QString clean = folderlisting::cleanFolderPath(path);
    if (!folderlisting::isEnterableFolder(clean))
        return false;
    // The list is refilled even for the same folder, so entering it again shows its current
    // contents; only the signal waits for a change.
    const bool changed = clean != path_;
    path_ = clean;
    fill();
    if (changed)
        emit pathChanged(path_);
    return true;
}

void FolderListBox::fill()
{
    clear();
    QTreeWidgetItem *parent = nullptr;
    for (const QString &folder : folderlisting::folderChain(path_)) {
        // Only the last part is shown ("ann" for "/home/ann"), with "/" kept whole.
        const QString name = folder == QLatin1String("/") ? folder : folder.mid(folder.lastIndexOf(u'/') + 1);
        const QStringList shown{filename::shown(name)};
        // Each chain item is the child of the one before, so the chain nests down to `path_`.
        auto *item = parent ? new QTreeWidgetItem(parent, shown) : new QTreeWidgetItem(this, shown);
        item->setData(0, PathRole, folder);
        item->setData(0, OpenRole, true);
        parent = item;
    }
    // At "/" the stem is empty, so children become "/bin" rather than "//bin".
    const QString stem = path_ == QLatin1String("/") ? QString() : path_;
    for (const QString &name : folderlisting::subfolders(path_)) {
        // `parent` is never null here, since the chain always starts with "/".
        auto *item = new QTreeWidgetItem(parent, {filename::shown(name)});
        item->setData(0, PathRole, stem + u'/' + name);
        item->setData(0, OpenRole, false);
    }
    // A hidden list skips the icon lookup; `showEvent` adds the icons later.
    if (isVisible())
        showFolderIcons();
    expandAll();
    // The highlighted item is the current folder itself, scrolled into view.
    setCurrentItem(parent);
    scrollToItem(parent);
}

void FolderListBox::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    showFolderIcons();
}

void FolderListBox::showFolderIcons()
{
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem *item = *it;
        // Only items without an icon are set, so the calls from `fill` and `showEvent` do not redo
        // each other's work.
        if (item->icon(0).isNull())
            item->setIcon(0, item->data(0, OpenRole).toBool() ? open : closed);
    }
}
