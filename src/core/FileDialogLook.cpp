#include "core/FileDialogLook.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"

namespace {

constexpr int kDateColumn = 3;

// The file list's rows as the file system model gives them, with the date
// written in the program's form.
template <class Rows>
class ProgramDates : public Rows {
public:
    using Rows::Rows;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() != kDateColumn)
            return Rows::data(index, role);
        const QString path = Rows::data(index, QFileSystemModel::FilePathRole).toString();
        const QDateTime modified = inPracticeTime(QFileInfo(path).lastModified());
        if (path.isEmpty() || !modified.isValid())
            return Rows::data(index, role);
        return formatAppDate(modified.date()) + QLatin1Char(' ') + modified.time().toString(QStringLiteral("HH:mm"));
    }
};

// The same, with the files the caller does not show left out (folders stay,
// to move through); the file system model keeps its own order.
class ShownFiles : public ProgramDates<QSortFilterProxyModel> {
public:
    ShownFiles(std::function<bool(const QString&)> shown, QObject* parent)
        : ProgramDates<QSortFilterProxyModel>(parent), m_shown(std::move(shown))
    {
    }
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // By its path: the model may not have read the file's details yet.
        const QString path = sourceModel()->index(row, 0, parent).data(QFileSystemModel::FilePathRole).toString();
        return QFileInfo(path).isDir() || m_shown(path);
    }

private:
    std::function<bool(const QString&)> m_shown;
};

// Each column at least as wide as its caption and what it shows, and the
// dialog wide enough to show them all, within its screen.
void widenColumns(QTreeView* view)
{
    QHeaderView* header = view->header();
    for (int column = 0; column < header->count(); ++column) {
        // The item view's own measure of a column (QTreeView keeps it protected).
        const int contents = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
        const int wanted = qMax(contents, header->sectionSizeHint(column));
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
    QWidget* dialog = view->window();
    const int missing = header->length() - view->viewport()->width();
    if (missing <= 0 || !dialog)
        return;
    int width = dialog->width() + missing + view->frameWidth() * 2;
    if (const QScreen* screen = dialog->screen())
        width = qMin(width, screen->availableGeometry().width());
    if (width > dialog->width())
        dialog->resize(width, dialog->height());
}

// Qt makes the dialog's own widgets when it is first shown, unless asked
// for them before; the columns are fitted then, and after each folder read.
class FitWhenShown : public QObject {
public:
    explicit FitWhenShown(QFileDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && fit(static_cast<QFileDialog*>(watched)))
            deleteLater();
        return false;
    }

public:
    static bool fit(QFileDialog* dialog)
    {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view)
            return false; // the desktop's own dialog, or not made yet
        widenColumns(view);
        if (auto* files = dialog->findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] { widenColumns(view); });
        return true;
    }
};

} // namespace

void fitFileDialog(QFileDialog& dialog)
{
    if (dialog.property("programLook").toBool())
        return;
    dialog.setProperty("programLook", true);
    // A dialog that shows only some files has the program's dates already.
    if (!dynamic_cast<ShownFiles*>(dialog.proxyModel()))
        dialog.setProxyModel(new ProgramDates<QIdentityProxyModel>(&dialog));
    if (!FitWhenShown::fit(&dialog))
        new FitWhenShown(&dialog);
}

void showOnlyFiles(QFileDialog& dialog, std::function<bool(const QString& path)> shown)
{
    dialog.setProxyModel(new ShownFiles(std::move(shown), &dialog));
}

namespace {

QString& lastChosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void openInKnownFolder(QFileDialog& dialog)
{
    const QString shown = dialog.directory().absolutePath();
    if (shown != QDir::currentPath() && QFileInfo(shown).isDir())
        return;
    const QString last = lastChosenFolder();
    dialog.setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
}

void rememberChosenFolder(const QFileDialog& dialog)
{
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    lastChosenFolder() = dialog.fileMode() == QFileDialog::Directory && chosen.isDir() ? chosen.absoluteFilePath()
                                                                                        : chosen.absolutePath();
}
