/*
 * Keeps the clips as rows of a QStandardItemModel the view owns, one item per clip, so a clip's
 * number is its row. ADDCLIP, SETCLIPINFO and applyTheme fill a row through setClip, which sizes
 * the thumbnail from m_theme; a new theme must therefore be stored before rows are filled. Clicks
 * and popup requests leave as signals carrying the row. A drop runs from dropEvent through
 * dropFiles to ADDCLIP, and m_dropEnabled gates the drag and drop handlers.
 */
#include "media/MultimediaBrowser.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QStandardItemModel>
#include <QUrl>

#include "core/ClassRegistry.h"
#include "core/PictureLimits.h"
#include "gui/ThemeIcon.h"
#include "media/MediaFileTypes.h"

TOLVARIN_REGISTER_CLASS(VELTOMULTIMEDIABROWSER, QListView, QWidget)

namespace {

// The full path has its own role because the item's text holds the caption, which need not
// resemble the file name.
constexpr int kPathRole = Qt::UserRole + 1;

// A picture scaled into the box, or the icon of the file's type.
QPixmap thumbnailOf(const QString& path, const QSize& box) {
    if (isPhotoFile(path)) {
        allowScannedPictures();
        QImageReader reader(path);
        // Applies the orientation stored in the picture, so a photo taken sideways is shown
        // upright.
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Scaling is asked of the reader, before decoding, so a big photo need not be held at full
        // size: 4000x3000 in a 165x97 box is read as 129x97. When the size is not known in
        // advance, the picture is read unscaled.
        if (size.isValid())
            reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    // Reached by other files and also by a picture that could not be read, so a broken photo still
    // gets an icon.
    const QString icon = isMediaFile(path) ? QStringLiteral("video-x-generic") : QStringLiteral("text-x-generic");
    // The icon is at most 64 pixels each way and never exceeds the box: 165x97 gives 64x64, 165x16
    // gives 64x16.
    return themeIcon(icon).pixmap(box.boundedTo(QSize(64, 64)));
}

} // namespace

VELTOMULTIMEDIABROWSER::VELTOMULTIMEDIABROWSER(QWidget* parent)
    : QListView(parent), m_model(new QStandardItemModel(this)) {
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    // The user cannot move clips about, so the order seen stays the row order that the indexes
    // rely on.
    setMovement(QListView::Static);
    setWrapping(true);
    setUniformItemSizes(true);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { Q_EMIT clipClicked(index.row()); });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT clipDoubleClicked(index.row()); });
    // Comes after setModel and the view settings; the model is still empty, so only style, font
    // and sizes take effect here.
    applyTheme(ClipTheme{});
}

int VELTOMULTIMEDIABROWSER::CLIPCOUNT() const {
    return m_model->rowCount();
}

// The row must exist, as the item is used without a check: ADDCLIP appends it first, SETCLIPINFO
// tests the range and applyTheme loops over existing rows.
void VELTOMULTIMEDIABROWSER::setClip(int row, const QString& path, const QString& caption) {
    QStandardItem* item = m_model->item(row);
    item->setText(caption);
    item->setData(path, kPathRole);
    item->setToolTip(path);
    // The picture takes the space between the top margin and the caption: 107 - 10 = 97 by
    // default, and 16 at least when a theme leaves less.
    const int imageHeight = std::max(16, m_theme.fontTop - m_theme.topMargin);
    item->setIcon(QIcon(thumbnailOf(path, QSize(m_theme.clipWidth - 8, imageHeight))));
}

void VELTOMULTIMEDIABROWSER::ADDCLIP(const QString& path, const QString& caption) {
    // The model takes ownership of the empty item, which setClip then fills as the last row.
    m_model->appendRow(new QStandardItem);
    setClip(m_model->rowCount() - 1, path, caption);
}

int VELTOMULTIMEDIABROWSER::GETCURSEL() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void VELTOMULTIMEDIABROWSER::SELECTCLIP(int index) {
    // An index outside the rows gives an invalid model index, so the call leaves the selection as
    // it was.
    const QModelIndex item = m_model->index(index, 0);
    if (!item.isValid())
        return;
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

bool VELTOMULTIMEDIABROWSER::GETSELECT(int index) const {
    const QModelIndex item = m_model->index(index, 0);
    return item.isValid() && selectionModel()->isSelected(item);
}

void VELTOMULTIMEDIABROWSER::SETCLIPINFO(int index, const QString& path, const QString& caption) {
    if (index >= 0 && index < m_model->rowCount())
        setClip(index, path, caption);
}

QString VELTOMULTIMEDIABROWSER::GETCLIPFILEPATH(int index) const {
    // Outside the rows the model returns null, and the caller gets an empty string.
    const QStandardItem* item = m_model->item(index);
    return item ? item->data(kPathRole).toString() : QString();
}

QString VELTOMULTIMEDIABROWSER::GETCLIPCAPTION(int index) const {
    const QStandardItem* item = m_model->item(index);
    return item ? item->text() : QString();
}

void VELTOMULTIMEDIABROWSER::DELETECLIPBYINDEX(int index) {
    // Later clips move up by one: after deleting 2, the former 3 is 2. To delete several by index,
    // go from the highest down.
    if (index >= 0 && index < m_model->rowCount())
        m_model->removeRow(index);
}

void VELTOMULTIMEDIABROWSER::ENABLEDRAGFILE(bool on) {
    setDragEnabled(on);
}

void VELTOMULTIMEDIABROWSER::ENABLEDROPFILE(bool on) {
    m_dropEnabled = on;
    setAcceptDrops(on);
    // A scroll area receives its drops through the viewport, so the viewport has to accept them as
    // well as the view.
    viewport()->setAcceptDrops(on);
}

void VELTOMULTIMEDIABROWSER::applyTheme(const ClipTheme& theme) {
    // Stored before anything else because setClip, called at the end, reads its sizes from
    // m_theme.
    m_theme = theme;
    QString style;
    auto colour = [](const QColor& c) { return c.name(); };
    // An invalid colour adds no rule, which leaves that part to the system's colours.
    if (theme.background.isValid())
        style += QStringLiteral("QListView { background: %1; }").arg(colour(theme.background));
    QString item;
    if (theme.clip.isValid())
        item += QStringLiteral("background: %1;").arg(colour(theme.clip));
    if (theme.text.isValid())
        item += QStringLiteral("color: %1;").arg(colour(theme.text));
    if (theme.border.isValid())
        item += QStringLiteral("border: 1px solid %1;").arg(colour(theme.border));
    item += QStringLiteral("padding-top: %1px; padding-bottom: %2px;").arg(theme.topMargin).arg(theme.bottomMargin);
    style += QStringLiteral("QListView::item { %1 }").arg(item);
    if (theme.highlight.isValid())
        style += QStringLiteral("QListView::item:selected { background: %1; color: %2; }")
                     .arg(colour(theme.highlight), colour(theme.text.isValid() ? theme.text : QColor(Qt::black)));
    setStyleSheet(style);
    QFont font = this->font();
    if (!theme.fontName.isEmpty())
        font.setFamily(theme.fontName);
    font.setPointSize(theme.fontSize);
    font.setBold(theme.bold);
    font.setItalic(theme.italic);
    setFont(font);
    // The grid leaves 6 pixels around a clip: 173x130 becomes cells of 179x136.
    setGridSize(QSize(theme.clipWidth + 6, theme.clipHeight + 6));
    // Must stay the same formula as in setClip, or thumbnails are made for one size and shown at
    // another; the defaults give 165x97.
    setIconSize(QSize(theme.clipWidth - 8, std::max(16, theme.fontTop - theme.topMargin)));
    // Refilling the rows reads each file again, so a theme change costs more the more clips there
    // are.
    for (int row = 0; row < m_model->rowCount(); ++row)
        setClip(row, GETCLIPFILEPATH(row), GETCLIPCAPTION(row));
}

int VELTOMULTIMEDIABROWSER::clipAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void VELTOMULTIMEDIABROWSER::dropFiles(const QStringList& paths) {
    for (const QString& path : paths)
        ADDCLIP(path, QFileInfo(path).fileName());
    // Sent once all rows exist, so a receiver finds the new clips at the end: 3 files dropped on 5
    // clips are rows 5 to 7.
    Q_EMIT filesDropped(int(paths.size()));
}

void VELTOMULTIMEDIABROWSER::dragEnterEvent(QDragEnterEvent* event) {
    if (m_dropEnabled && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void VELTOMULTIMEDIABROWSER::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dropEnabled && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void VELTOMULTIMEDIABROWSER::dropEvent(QDropEvent* event) {
    if (!m_dropEnabled || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    // Web addresses and other non-local URLs are skipped; if nothing remains, no clip is added and
    // no signal is sent.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    if (!paths.isEmpty())
        dropFiles(paths);
}

void VELTOMULTIMEDIABROWSER::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the menu key) the popup is the current clip's.
    const int clip = event->reason() == QContextMenuEvent::Keyboard ? GETCURSEL() : clipAt(event->pos());
    // The number is -1 over empty space or with no current clip, so receivers must expect it.
    Q_EMIT clipRightClicked(clip);
    event->accept();
}
