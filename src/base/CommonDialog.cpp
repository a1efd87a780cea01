/*
 * Turns a dialog element's properties into a FileRequest and puts it to the chooser. show() splits
 * the "label|pattern" filter string into pairs, and choose() builds a QFileDialog from them with
 * patterns that match any letter case. When the user accepts, the chosen path goes back into
 * FileName. A cancelled dialog leaves FileName as it was.
 */
#include "base/CommonDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// "*.M3U" -> "*.[mM][3][uU]", so a filter matches names in any letter case.
QString caseless(const QString &pattern)
{
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

std::optional<QString> FileChooser::choose(const FileRequest &request)
{
    QFileDialog dialog;
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.mode == FileRequest::Mode::Open ? QFileDialog::AcceptOpen
                                                                 : QFileDialog::AcceptSave);
    dialog.setFileMode(request.mode == FileRequest::Mode::Open ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    // The dialog itself asks nothing about replacing an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Each filter shows its label as given ("MP3 Playlists (*.M3U)"); the patterns that match names in any letter
    // case are added after it for the dialog to match with, and not shown.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (int i = 0; i < request.labels.size(); ++i) {
        QStringList globs;
        // A label with no pattern gives an empty string and so a filter with empty parentheses;
        // "*.m3u;*.pls" gives two globs.
        for (const QString &glob : request.patterns.value(i).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            globs << caseless(glob.trimmed());
        }
        filters << request.labels.at(i) + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based, and an index outside the list, such as 0, selects the first
        // filter.
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    if (!request.initDir.isEmpty()) {
        dialog.setDirectory(request.initDir);
    }
    if (!request.fileName.isEmpty()) {
        const QFileInfo previous(request.fileName);
        // An absolute previous name opens its own folder unless InitDir names one; only its file
        // name goes into the name field.
        if (request.initDir.isEmpty() && previous.isAbsolute()) {
            dialog.setDirectory(previous.absolutePath());
        }
        dialog.selectFile(previous.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

bool CommonDialog::ShowOpen()
{
    return show(FileRequest::Mode::Open);
}

bool CommonDialog::ShowSave()
{
    return show(FileRequest::Mode::Save);
}

bool CommonDialog::show(FileRequest::Mode mode)
{
    FileRequest request;
    request.mode = mode;
    request.title = DialogTitle;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Only whole pairs are taken: a trailing label with no pattern is dropped, so "A|*.a|B" gives
    // one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        request.labels << parts.at(i);
        request.patterns << parts.at(i + 1);
    }
    request.filterIndex = FilterIndex;
    request.fileName = FileName;
    request.initDir = InitDir;
    const std::optional<QString> chosen = chooser_.choose(request);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}
