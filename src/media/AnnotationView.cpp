/*
 * Shows a picture under a layer of annotations, draws new ones with the mouse and turns the layer
 * to and from JSON. Drawing and file reading meet in addAnnotation: drawWith builds the same
 * object a file holds, and describe turns an item back into it. Extra parts, such as a ruler's
 * text, are children of their annotation, so counting, saving and clearing pass over items with a
 * parent. Points are in scene units, one to a pixel of the shown picture. setFileName comes before
 * fromJson, because it sets the scene size and the pixel budget the file is read within.
 */
#include "media/AnnotationView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCursor>
#include <cmath>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/PictureLimits.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "media/AnnotationBounds.h"
#include "platform/files/RegularFile.h"

TOLVARIN_REGISTER_CLASS(VELTONOTATE, QGraphicsView, QWidget)

namespace {

constexpr int kKindRole = 0; // item data: the annotation's kind
constexpr int kTextRole = 1; // its text
constexpr int kFileRole = 2; // an image annotation's picture, as its file names it

// The inverse of pointsOf: the points (10, 20) and (50, 40) become [[10, 20], [50, 40]].
QJsonArray pointsJson(const QList<QPointF>& points) {
    QJsonArray array;
    for (const QPointF& p : points)
        array.append(QJsonArray{p.x(), p.y()});
    return array;
}

// A coordinate of the file, kept within what a scene can draw.
double annotationCoordinate(const QJsonValue& value) {
    constexpr double kFar = 1e6;
    const double v = value.toDouble();
    // Infinity and NaN become 0 before the bound is applied, since NaN has no order. A value that
    // is not a number is 0 already, and 2500000 comes back as 1000000.
    return std::isfinite(v) ? qBound(-kFar, v, kFar) : 0.0;
}

// A malformed entry still gives a point, so the count stays that of the array: [5] becomes (5, 0)
// and a string becomes (0, 0). addAnnotation then accepts or rejects the item by that count.
QList<QPointF> pointsOf(const QJsonValue& value) {
    QList<QPointF> points;
    for (const QJsonValue& p : value.toArray())
        points << QPointF(annotationCoordinate(p.toArray().at(0)), annotationCoordinate(p.toArray().at(1)));
    return points;
}

QList<QPointF> pathPoints(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

// Measured in scene units, so the zoom does not change it: from (0, 0) to (30, 40) reads 50 px.
QString rulerText(const QPointF& a, const QPointF& b) {
    return QStringLiteral("%1 px").arg(std::lround(std::hypot(b.x() - a.x(), b.y() - a.y())));
}

// The picture of an image item, drawn into `rect` but never larger than the
// bounds allow: a small file may state any rectangle, and name one picture
// many times. Null when it cannot be read or is past what is left of the
// view's budget (`pixelsLeft`), which pays for the picture as read and as kept.
QPixmap boundedAnnotationPicture(const QString& file, const QRectF& rect, qint64* pixelsLeft) {
    allowScannedPictures();
    // A FIFO or a device in a picture's place is never opened to wait for data.
    if (!regularfile::isRegular(file))
        return {};
    QImageReader reader(file);
    // Asked before decoding, so that the cost is known first. A picture whose size cannot be told
    // is not read.
    const QSize own = reader.size();
    if (!own.isValid() || own.isEmpty())
        return {};
    const qint64 decoded = qint64(own.width()) * own.height();
    if (decoded > *pixelsLeft)
        return {};
    // A stated rectangle can enlarge the picture only up to the scale limit on each side, whatever
    // size the file gives.
    QSize target = rect.size().toSize().boundedTo(own * VELTONOTATE::kMaxPictureScale);
    const double pixels = double(target.width()) * target.height();
    if (pixels > double(VELTONOTATE::kMaxPicturePixels)) {
        // The square root spreads the cut over both sides: with four times too many pixels, width
        // and height are each halved.
        const double shrink = std::sqrt(double(VELTONOTATE::kMaxPicturePixels) / pixels);
        target = QSize(int(target.width() * shrink), int(target.height() * shrink));
    }
    // The picture keeps its own proportions inside the target: one of 200 x 100 in a 96 x 96
    // rectangle becomes 96 x 48.
    target = own.scaled(target, Qt::KeepAspectRatio);
    // That example costs 200 x 100 + 96 x 48 = 24608 pixels. The amount is taken off before the
    // read, so a picture that then fails to decode has still used its share.
    const qint64 kept = qint64(target.width()) * target.height();
    if (target.isEmpty() || decoded + kept > *pixelsLeft)
        return {};
    *pixelsLeft -= decoded + kept;
    // Formats that can (JPEG) decode straight at the size drawn; a picture
    // past Qt's allocation limit that cannot is not read at all.
    reader.setScaledSize(target);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image.size() == target ? image
                                                     : image.scaled(target, Qt::KeepAspectRatio));
}

// True when `file` (relative names taken in `folder`) is a picture inside `folder`.
bool annotationPictureInFolder(const QString& file, const QString& folder) {
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // The canonical path resolves links and "..", so a link inside the folder that leads out of it
    // does not count as inside. It is empty for a file that does not exist, which gives false. The
    // slash added to the base keeps /data/notes2/a.png from passing as part of /data/notes.
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString picture = QFileInfo(QDir(folder).filePath(file)).canonicalFilePath();
    return !base.isEmpty() && !picture.isEmpty() && picture.startsWith(base + QLatin1Char('/'));
}

// True when `file` names no file, at a place inside `folder` by its name alone.
bool annotationPictureMissingInFolder(const QString& file, const QString& folder) {
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // Nothing exists to resolve here, so the names are compared after cleanPath has folded any
    // "..". A link whose target is gone does not count as missing, as exists() alone would have
    // it.
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo picture(QDir::cleanPath(QDir(base).filePath(file)));
    return !picture.exists() && !picture.isSymLink() &&
           picture.filePath().startsWith(base + QLatin1Char('/'));
}

// The layer's place when there is no picture under it.
const QRectF kEmptyLayer(0, 0, 400, 300);

// The tools drawn by press, drag and release. Polygon and polyline gather one corner per press
// instead, and text, stamp and image are placed by a single press.
bool dragTool(int tool) {
    return tool == NT_RECTANGLE || tool == NT_ELLIPSE || tool == NT_LINE || tool == NT_RULER ||
           tool == NT_FREEHAND || tool == NT_BUTTON;
}

} // namespace

VELTONOTATE::VELTONOTATE(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this)) {
    setScene(m_scene);
    m_scene->setSceneRect(kEmptyLayer);
    setBackgroundBrush(QColor(192, 192, 192));
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    // Comes last because it works on the scene and the viewport's cursor.
    SetTool(NT_POINTER);
}

namespace {

// Why a background was not read, naming the file ({Greek, English, Turkish}).
QStringList pictureNotRead(const QString& path, const QString& greek, const QString& english) {
    // The two-argument arg fills both places in one pass, so a "%2" inside the path is left as it
    // is.
    return {QStringLiteral("Η φωτογραφία «%1» δεν διαβάζεται: %2.").arg(path, greek),
            QStringLiteral("The picture \"%1\" is not read: %2.").arg(path, english),
            QStringLiteral("The picture \"%1\" is not read: %2.").arg(path, english)};
}

} // namespace

void VELTONOTATE::setFileName(const QString& path) {
    m_fileName = path;
    m_pictureRefusal.clear();
    allowScannedPictures();
    QImage picture;
    QSize own;
    if (!path.isEmpty()) {
        // A FIFO or a device in the picture's place is never waited for.
        regularfile::Refusal refusal = regularfile::Refusal::None;
        // Opened only to learn whether this is a regular file that opens, and if not, why. The
        // reader opens the path again by itself.
        QFile file(path);
        const bool opened = regularfile::open(file, &refusal);
        file.close();
        QImageReader reader(path);
        // Turns the picture as its orientation mark says. reader.size() still gives the stored
        // sides, so a photo can be 4000 x 3000 here and 3000 x 4000 once read; the pixel count is
        // the same either way.
        reader.setAutoTransform(true);
        own = opened ? reader.size() : QSize();
        // A size that cannot be told counts as 0 pixels, so it does not refuse the picture by
        // itself; the read further down decides.
        const qint64 pixels = own.isValid() ? qint64(own.width()) * own.height() : 0;
        if (!opened)
            m_pictureRefusal = refusal == regularfile::Refusal::Missing
                                   ? pictureNotRead(path, QStringLiteral("δεν υπάρχει"), QStringLiteral("it does not exist"))
                                   : pictureNotRead(path, QStringLiteral("δεν είναι κανονικό αρχείο ή δεν ανοίγει"),
                                                    QStringLiteral("it is not a regular file or cannot be opened"));
        else if (pixels > kMaxDecodedPixels)
            m_pictureRefusal = pictureNotRead(
                path,
                QStringLiteral("έχει %1 x %2 εικονοστοιχεία, πάνω από τα %3 εκατομμύρια που διαβάζει η εφαρμογή")
                    .arg(own.width())
                    .arg(own.height())
                    .arg(kMaxDecodedPixels / 1'000'000),
                QStringLiteral("it has %1 x %2 pixels, more than the %3 million the program reads")
                    .arg(own.width())
                    .arg(own.height())
                    .arg(kMaxDecodedPixels / 1'000'000));
        else if ((picture = reader.read()).isNull())
            m_pictureRefusal = reader.error() == QImageReader::UnsupportedFormatError
                                   ? pictureNotRead(path, QStringLiteral("δεν είναι φωτογραφία μορφής που διαβάζεται"),
                                                    QStringLiteral("it is no picture of a format that can be read"))
                                   : pictureNotRead(path, QStringLiteral("είναι κατεστραμμένη (") + reader.errorString() +
                                                              QLatin1Char(')'),
                                                    QStringLiteral("it is damaged (") + reader.errorString() +
                                                        QLatin1Char(')'));
    }
    // Taken before the picture is moved into the pixmap, after which the image can no longer be
    // asked.
    const bool shown = !picture.isNull();
    // A picture refused for its size still leaves its stated size here, so fromJson can bound
    // annotations made for it although the scene is only the empty layer.
    m_pictureSize = shown ? picture.size() : own;
    m_backgroundPixels = shown ? qint64(picture.width()) * picture.height() : 0;
    // What image annotations may still use: the background is paid for first, and
    // boundedAnnotationPicture takes its share from the rest.
    m_decodedPixelsLeft = kMaxDecodedPixels - m_backgroundPixels;
    // The background item is made once and reused. Its z value of -1 puts it under the
    // annotations, which stay at 0. After a failed read it gets an empty pixmap, so the previous
    // picture does not stay on screen.
    if (!m_background) {
        m_background = m_scene->addPixmap(QPixmap());
        m_background->setZValue(-1);
    }
    // The picture is held once, as the pixmap shown (a scanned page is a
    // hundred MB and more).
    m_background->setPixmap(QPixmap::fromImage(std::move(picture)));
    m_scene->setSceneRect(shown ? QRectF(QPointF(0, 0), QSizeF(m_pictureSize)) : kEmptyLayer);
}

// Converted from the pixmap at each call, since no image copy is kept; null before setFileName or
// when the picture was not read.
QImage VELTONOTATE::picture() const {
    return m_background ? m_background->pixmap().toImage() : QImage();
}

// Annotations can be selected and dragged under the pointer alone. The flags sit on the items, so
// each change of tool has to set them again on those already in the scene.
void VELTONOTATE::SetTool(int tool) {
    m_tool = tool;
    finishPoints();
    const bool pointer = tool == NT_POINTER;
    setDragMode(pointer ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
    for (QGraphicsItem* item : m_scene->items())
        if (item != m_background) {
            item->setFlag(QGraphicsItem::ItemIsMovable, pointer);
            item->setFlag(QGraphicsItem::ItemIsSelectable, pointer);
        }
    viewport()->setCursor(pointer ? Qt::ArrowCursor : Qt::CrossCursor);
}

void VELTONOTATE::ZoomToFit() {
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
}

void VELTONOTATE::Zoom(double factor) {
    // Replaces the whole transform instead of multiplying it, so the factor is absolute: 1.5 means
    // 1.5 screen units to a scene unit, whatever the zoom was before.
    setTransform(QTransform::fromScale(factor, factor));
}

double VELTONOTATE::IPZoomF() const {
    // The horizontal scale alone is enough, because ZoomToFit and Zoom both scale the two axes
    // alike.
    return transform().m11();
}

// Counts whole annotations: a ruler with its text or a stamp with its frame is one. The shape
// still being drawn is not counted.
int VELTONOTATE::annotationCount() const {
    int count = 0;
    for (const QGraphicsItem* item : m_scene->items())
        if (item != m_background && item->parentItem() == nullptr && item != m_preview)
            ++count;
    return count;
}

void VELTONOTATE::Clear() {
    // Drops the preview through its own pointer first. The loop below would delete it as an
    // ordinary item and leave m_preview dangling.
    finishPoints();
    // The image annotations are about to go, so their pixels are given back and only the
    // background stays charged.
    m_decodedPixelsLeft = kMaxDecodedPixels - m_backgroundPixels;
    // The list runs from the topmost item down, so a child comes before the parent it lies on. It
    // is therefore looked at while it still exists, and is deleted later together with its parent.
    for (QGraphicsItem* item : m_scene->items())
        if (item != m_background && item->parentItem() == nullptr) {
            m_scene->removeItem(item);
            delete item;
        }
}

// A tool that was given no colour or width draws in red, two wide, the same defaults addAnnotation
// uses for a file without them. A pen that is not cosmetic has its width in scene units, so lines
// grow with the zoom like the picture.
QPen VELTONOTATE::penFor(int tool) const {
    QPen pen(m_penColor.value(tool, QColor(255, 0, 0)));
    pen.setWidth(m_penWidth.value(tool, 2));
    pen.setCosmetic(false);
    return pen;
}

// Makes one scene item from its JSON form, for the mouse as well as for a file. The kind and the
// number of points must fit together: a "rect" with three points or an unknown kind adds nothing
// and returns null. The scene owns the result. picturePath is the place an image is read from,
// while the item's "file" is only kept for saving.
QGraphicsItem* VELTONOTATE::addAnnotation(const QJsonObject& item, const QString& picturePath) {
    const QString kind = item.value(QLatin1String("kind")).toString();
    QPen pen(QColor(item.value(QLatin1String("pen")).toString(QStringLiteral("#ff0000"))));
    pen.setWidth(
        qBound(0, item.value(QLatin1String("width")).toInt(2), annotationbounds::kMaxPenWidth));
    const QList<QPointF> points = pointsOf(item.value(QLatin1String("points")));
    const QString text = item.value(QLatin1String("text")).toString();
    QGraphicsItem* made = nullptr;
    if ((kind == QLatin1String("rect") || kind == QLatin1String("ellipse") || kind == QLatin1String("button")) &&
        points.size() == 2) {
        // The two points may be any opposite corners: (50, 40) and (10, 10) give the rectangle at
        // (10, 10), 40 wide and 30 high.
        const QRectF rect = QRectF(points[0], points[1]).normalized();
        if (kind == QLatin1String("ellipse")) {
            made = m_scene->addEllipse(rect, pen);
        } else {
            auto* box = m_scene->addRect(rect, pen);
            if (kind == QLatin1String("button")) {
                box->setBrush(QColor(230, 230, 230));
                // As a child of the box the caption moves and is deleted with it, and its position
                // is relative to the box.
                auto* label = new QGraphicsTextItem(text, box);
                label->setPos(rect.topLeft() + QPointF(4, 2));
            }
            made = box;
        }
    } else if ((kind == QLatin1String("line") || kind == QLatin1String("ruler")) && points.size() == 2) {
        auto* line = m_scene->addLine(QLineF(points[0], points[1]), pen);
        if (kind == QLatin1String("ruler")) {
            // The length is worked out from the points each time, so a file does not need to state
            // it.
            auto* label = new QGraphicsTextItem(rulerText(points[0], points[1]), line);
            label->setDefaultTextColor(pen.color());
            label->setPos((points[0] + points[1]) / 2);
        }
        made = line;
    } else if ((kind == QLatin1String("path") || kind == QLatin1String("polygon") ||
                kind == QLatin1String("polyline")) &&
               points.size() >= 2) {
        QPainterPath path(points[0]);
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        // Adds a line back to the first point when the last one differs; describe takes that
        // repeated point off again.
        if (kind == QLatin1String("polygon"))
            path.closeSubpath();
        made = m_scene->addPath(path, pen);
    } else if ((kind == QLatin1String("text") || kind == QLatin1String("stamp")) && points.size() == 1) {
        auto* label = m_scene->addText(text);
        label->setDefaultTextColor(pen.color());
        label->setPos(points[0]);
        QFont font = label->font();
        font.setPointSize(
            qBound(1, item.value(QLatin1String("size")).toInt(14), annotationbounds::kMaxTextSize));
        font.setBold(kind == QLatin1String("stamp"));
        label->setFont(font);
        // The frame takes its size from the text, so it has to come after the font is set.
        if (kind == QLatin1String("stamp")) {
            auto* frame = new QGraphicsRectItem(label->boundingRect(), label);
            frame->setPen(pen);
        }
        made = label;
    } else if (kind == QLatin1String("image") && points.size() == 2) {
        const QRectF rect = QRectF(points[0], points[1]).normalized();
        // No path means no attempt to read, and nothing is taken from the pixel budget.
        const QPixmap shown =
            picturePath.isEmpty()
                ? QPixmap()
                : boundedAnnotationPicture(picturePath, rect, &m_decodedPixelsLeft);
        if (!shown.isNull()) {
            auto* picture = m_scene->addPixmap(shown);
            picture->setPos(rect.topLeft());
            made = picture;
        } else {
            // A picture missing or too large to read: its frame keeps the
            // item, its file and its rectangle until the picture is there.
            made = m_scene->addRect(rect, QPen(QColor(128, 128, 128), 0, Qt::DashLine));
        }
        // Kept as the file names it, not as the resolved path, so that saving writes the same name
        // back.
        made->setData(kFileRole, item.value(QLatin1String("file")).toString());
    }
    if (!made)
        return nullptr;
    made->setData(kKindRole, kind);
    made->setData(kTextRole, text);
    // The move of a shape is stored apart from its points. Text, stamps and images have their
    // place in the points themselves, so a move stated for one of them is ignored.
    const QPointF offset(annotationCoordinate(item.value(QLatin1String("dx"))), annotationCoordinate(item.value(QLatin1String("dy"))));
    if (!offset.isNull() && kind != QLatin1String("text") && kind != QLatin1String("stamp") &&
        kind != QLatin1String("image"))
        made->setPos(offset);
    // An item made while a drawing tool is active starts fixed; SetTool frees it when the pointer
    // is chosen.
    const bool pointer = m_tool == NT_POINTER;
    made->setFlag(QGraphicsItem::ItemIsMovable, pointer);
    made->setFlag(QGraphicsItem::ItemIsSelectable, pointer);
    return made;
}

// The reverse of addAnnotation: the object returned here builds the same annotation again. The C++
// type of the item tells where its points are, and the stored kind tells apart kinds that share a
// type, such as polygon and polyline.
QJsonObject VELTONOTATE::describe(const QGraphicsItem* item) const {
    QJsonObject object;
    const QString kind = item->data(kKindRole).toString();
    object.insert(QStringLiteral("kind"), kind);
    QPen pen;
    QList<QPointF> points;
    const bool image = kind == QLatin1String("image");
    if (auto* shape = dynamic_cast<const QAbstractGraphicsShapeItem*>(item); shape && !image)
        pen = shape->pen();
    if (image) {
        // Where it is now: a picture at its place, a frame moved with it.
        QRectF rect;
        if (auto* picture = dynamic_cast<const QGraphicsPixmapItem*>(item))
            rect = QRectF(picture->pos(), QSizeF(picture->pixmap().size()));
        else if (auto* frame = dynamic_cast<const QGraphicsRectItem*>(item))
            rect = frame->rect().translated(frame->pos());
        // A picture is written at the size it is held in, so a 96 x 96 rectangle filled by a 2:1
        // picture is saved as 96 x 48.
        points << rect.topLeft() << rect.bottomRight();
        object.insert(QStringLiteral("file"), item->data(kFileRole).toString());
    } else if (auto* rect = dynamic_cast<const QGraphicsRectItem*>(item)) {
        points << rect->rect().topLeft() << rect->rect().bottomRight();
    } else if (auto* ellipse = dynamic_cast<const QGraphicsEllipseItem*>(item)) {
        points << ellipse->rect().topLeft() << ellipse->rect().bottomRight();
    } else if (auto* line = dynamic_cast<const QGraphicsLineItem*>(item)) {
        pen = line->pen();
        points << line->line().p1() << line->line().p2();
    } else if (auto* path = dynamic_cast<const QGraphicsPathItem*>(item)) {
        points = pathPoints(path->path());
        // The closing line made the first point appear twice: corners A, B, C are held as A, B, C,
        // A and saved as A, B, C.
        if (kind == QLatin1String("polygon") && points.size() > 1 && points.first() == points.last())
            points.removeLast();
    } else if (auto* label = dynamic_cast<const QGraphicsTextItem*>(item)) {
        pen = QPen(label->defaultTextColor());
        // A stamp's only child is its frame, which has the real pen width. Plain text has no child
        // and keeps the colour with the default width.
        if (!label->childItems().isEmpty())
            if (auto* frame = dynamic_cast<const QGraphicsRectItem*>(label->childItems().first()))
                pen = frame->pen();
        points << label->pos();
        object.insert(QStringLiteral("size"), label->font().pointSize());
        // Read from the item and not from kTextRole, because the user may have typed over the text
        // since it was made.
        object.insert(QStringLiteral("text"), label->toPlainText());
    }
    // A button's caption sits in a child, so its text comes from the item's data.
    if (!object.contains(QLatin1String("text")) && !item->data(kTextRole).toString().isEmpty())
        object.insert(QStringLiteral("text"), item->data(kTextRole).toString());
    // A shape moved by the pointer keeps its points and its move.
    if (!dynamic_cast<const QGraphicsTextItem*>(item) && !image) {
        // A rectangle from (10, 10) to (50, 40) dragged 5 to the right keeps those points and gets
        // dx 5, dy 0.
        object.insert(QStringLiteral("dx"), item->pos().x());
        object.insert(QStringLiteral("dy"), item->pos().y());
    }
    object.insert(QStringLiteral("points"), pointsJson(points));
    object.insert(QStringLiteral("pen"), pen.color().name());
    object.insert(QStringLiteral("width"), pen.width());
    return object;
}

QJsonObject VELTONOTATE::toJson() const {
    QJsonArray items;
    // Written from the bottom up, because addAnnotation puts each new item on top: reading the
    // list back in order restores which annotation covers which.
    QList<QGraphicsItem*> all = m_scene->items(Qt::AscendingOrder);
    for (const QGraphicsItem* item : all)
        if (item != m_background && item != m_preview && item->parentItem() == nullptr)
            items.append(describe(item));
    return QJsonObject{{QStringLiteral("format"), QString::fromLatin1(AnnotationFile::kFormat)},
                       {QStringLiteral("version"), 1},
                       {QStringLiteral("items"), items}};
}

// Replaces the layer by the document's items. The checks come first: when the format, the version
// or the bounds refuse it, the result is false and the layer on screen is untouched.
bool VELTONOTATE::fromJson(const QJsonObject& document, const QString& pictureFolder) {
    m_refusal.clear();
    m_broughtWithin = 0;
    if (document.value(QLatin1String("format")).toString() != QLatin1String(AnnotationFile::kFormat) ||
        document.value(QLatin1String("version")).toInt() != 1)
        return false;
    // The bounds follow from the current scene and picture, so the same document can come out
    // differently under another background.
    const annotationbounds::Bounded bounded =
        annotationbounds::bound(document.value(QLatin1String("items")).toArray(),
                                m_scene->sceneRect().size(), QSizeF(m_pictureSize));
    if (!bounded.refusal.isEmpty()) {
        m_refusal = bounded.refusal;
        return false;
    }
    // Also resets the pixel budget, so the images of the new document do not pay for those of the
    // old one.
    Clear();
    for (const QJsonValue& value : bounded.items) {
        const QJsonObject item = value.toObject();
        QString picturePath;
        if (item.value(QLatin1String("kind")).toString() == QLatin1String("image")) {
            const QString file = item.value(QLatin1String("file")).toString();
            // An image inside the folder is drawn. One that is merely absent there is added
            // without a path and shows as a frame. An image that fits neither case is left out of
            // the layer.
            if (annotationPictureInFolder(file, pictureFolder))
                picturePath = QDir(pictureFolder).filePath(file);
            else if (!annotationPictureMissingInFolder(file, pictureFolder))
                continue;
        }
        addAnnotation(item, picturePath);
    }
    m_broughtWithin = bounded.broughtWithin;
    return true;
}

// Returns false when the file is not taken, with the reason in m_readNotice. A true result can
// also leave a notice, when items were brought within bounds, so callers look at both.
bool VELTONOTATE::RetrieveAnnotation(const QString& path) {
    m_readNotice.clear();
    const auto notRead = [&](const QString& greek, const QString& english) {
        m_readNotice = greekOrEnglish(
            QStringLiteral("Το αρχείο σημειώσεων «%1» δεν διαβάστηκε: %2.").arg(path, greek),
            QStringLiteral("The annotation file \"%1\" was not read: %2.").arg(path, english));
        return false;
    };
    QFile file(path);
    regularfile::Refusal why = regularfile::Refusal::None;
    if (!regularfile::open(file, &why))
        return why == regularfile::Refusal::NotRegular
                   ? notRead(QStringLiteral("δεν είναι κανονικό αρχείο (είναι FIFO, συσκευή ή φάκελος)"),
                             QStringLiteral("it is not a regular file (a FIFO, a device or a folder)"))
                   : notRead(QStringLiteral("δεν ανοίγει"), QStringLiteral("it cannot be opened"));
    // Read to one byte past the bound, so a file that grows meanwhile is refused as well.
    const QByteArray bytes = file.read(annotationbounds::kMaxFileBytes + 1);
    // A file of exactly 8388608 bytes passes and one byte more is refused. The shift by 20 turns
    // the bound into the 8 MB named in the message.
    if (bytes.size() > annotationbounds::kMaxFileBytes)
        return notRead(
            QStringLiteral("είναι μεγαλύτερο από %1 MB").arg(annotationbounds::kMaxFileBytes >> 20),
            QStringLiteral("it is larger than %1 MB").arg(annotationbounds::kMaxFileBytes >> 20));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || !fromJson(document.object(), QFileInfo(path).absolutePath())) {
        if (!m_refusal.isEmpty())
            return notRead(m_refusal.value(0), m_refusal.value(1));
        return notRead(QStringLiteral("δεν είναι αρχείο σημειώσεων ή είναι κατεστραμμένο"),
                       QStringLiteral("it is not an annotation file or it is damaged"));
    }
    if (m_broughtWithin > 0)
        m_readNotice = greekOrEnglish(
            QStringLiteral(
                "Στο αρχείο σημειώσεων «%1» %2 σημειώσεις έβγαιναν έξω από την εικόνα ή είχαν "
                "υπερβολικό πάχος γραμμής ή μέγεθος κειμένου: φέρθηκαν μέσα στα όρια της εικόνας.")
                .arg(path)
                .arg(m_broughtWithin),
            QStringLiteral(
                "In the annotation file \"%1\", %2 annotations lay outside the picture or had too "
                "wide "
                "a pen or too large a text: they were brought within the picture's bounds.")
                .arg(path)
                .arg(m_broughtWithin));
    return true;
}

bool VELTONOTATE::StoreAnnotation(const QString& path) const {
    // The data goes to a temporary file that takes the real name only at commit. When a write
    // fails, commit returns false and the earlier file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    return file.commit();
}

QImage VELTONOTATE::composed() const {
    const QRectF area = m_scene->sceneRect();
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The grey around the picture belongs to the view and not
    // to the scene, so an empty layer comes out white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

void VELTONOTATE::printOn(QPrinter& printer) const {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const QRectF area = m_scene->sceneRect();
    // The largest size of the same proportions that fits the page: a 400 x 300 layer on a page of
    // 800 x 1000 prints as 800 x 600, from the top left corner.
    const QSizeF size = area.size().scaled(page.size(), Qt::KeepAspectRatio);
    m_scene->render(&painter, QRectF(page.topLeft(), size), area);
}

// Turns a finished mouse action into the object a file would hold and lets addAnnotation build it.
// Without text, buttons and texts get a placeholder and a stamp gets the current date. Nothing is
// drawn for no points or for a tool not listed.
void VELTONOTATE::drawWith(int tool, const QList<QPointF>& points, const QString& text) {
    if (points.isEmpty())
        return;
    QJsonObject item;
    const QPen pen = penFor(tool);
    item.insert(QStringLiteral("pen"), pen.color().name());
    item.insert(QStringLiteral("width"), pen.width());
    QList<QPointF> used = points;
    switch (tool) {
    case NT_RECTANGLE: item.insert(QStringLiteral("kind"), QStringLiteral("rect")); break;
    case NT_ELLIPSE: item.insert(QStringLiteral("kind"), QStringLiteral("ellipse")); break;
    case NT_LINE: item.insert(QStringLiteral("kind"), QStringLiteral("line")); break;
    case NT_RULER: item.insert(QStringLiteral("kind"), QStringLiteral("ruler")); break;
    case NT_FREEHAND: item.insert(QStringLiteral("kind"), QStringLiteral("path")); break;
    case NT_POLYGON: item.insert(QStringLiteral("kind"), QStringLiteral("polygon")); break;
    case NT_POLYLINE: item.insert(QStringLiteral("kind"), QStringLiteral("polyline")); break;
    case NT_BUTTON:
        item.insert(QStringLiteral("kind"), QStringLiteral("button"));
        item.insert(QStringLiteral("text"), text.isEmpty() ? QStringLiteral("Button") : text);
        break;
    case NT_TEXT:
        item.insert(QStringLiteral("kind"), QStringLiteral("text"));
        item.insert(QStringLiteral("text"), text.isEmpty() ? QStringLiteral("Text") : text);
        used = {points.first()};
        break;
    case NT_STAMP:
        item.insert(QStringLiteral("kind"), QStringLiteral("stamp"));
        item.insert(QStringLiteral("text"), text.isEmpty() ? formatAppDate(practiceNow().date()) : text);
        used = {points.first()};
        break;
    case NT_IMAGE:
        item.insert(QStringLiteral("kind"), QStringLiteral("image"));
        item.insert(QStringLiteral("file"), m_stampPicture);
        // One press gives one point, while an image needs two corners, so the second is set 96
        // units right and down.
        used = {points.first(), points.first() + QPointF(96, 96)};
        break;
    default:
        return;
    }
    // A drag can bring three points: the press, the last move and the release. addAnnotation takes
    // exactly two for these kinds, so {a, m, r} becomes {a, r}.
    if ((tool == NT_RECTANGLE || tool == NT_ELLIPSE || tool == NT_LINE || tool == NT_RULER || tool == NT_BUTTON) &&
        used.size() >= 2)
        used = {used.first(), used.last()};
    item.insert(QStringLiteral("points"), pointsJson(used));
    // For a placed image the chosen picture is both the name that is saved and the path that is
    // read.
    QGraphicsItem* made = addAnnotation(item, tool == NT_IMAGE ? m_stampPicture : QString());
    if (auto* label = dynamic_cast<QGraphicsTextItem*>(made); label && tool == NT_TEXT && text.isEmpty()) {
        // A text placed by the mouse is typed in at once, over its placeholder.
        label->setTextInteractionFlags(Qt::TextEditorInteraction);
        label->setFocus();
        // With the whole placeholder selected, the first key typed replaces it.
        QTextCursor cursor = label->textCursor();
        cursor.select(QTextCursor::Document);
        label->setTextCursor(cursor);
    }
}

// Ends a shape in progress: the preview goes, and a polygon or polyline of at least two points
// becomes an annotation. A single corner is dropped.
void VELTONOTATE::finishPoints() {
    if (m_preview) {
        m_scene->removeItem(m_preview);
        delete m_preview;
        m_preview = nullptr;
    }
    if ((m_tool == NT_POLYGON || m_tool == NT_POLYLINE) && m_points.size() >= 2) {
        // The points are copied and the member emptied first, so the corners are no longer pending
        // while the annotation is made.
        const QList<QPointF> points = m_points;
        m_points.clear();
        drawWith(m_tool, points);
    }
    m_points.clear();
}

void VELTONOTATE::mousePressEvent(QMouseEvent* event) {
    // The pointer and the other mouse buttons keep Qt's own handling, which does the selecting and
    // dragging of items.
    if (m_tool == NT_POINTER || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // In scene coordinates, so the point stays on the same spot of the picture at any zoom or
    // scroll position.
    const QPointF at = mapToScene(event->position().toPoint());
    if (dragTool(m_tool)) {
        m_points = {at};
    } else if (m_tool == NT_POLYGON || m_tool == NT_POLYLINE) {
        // Each press adds a corner until a double click ends the shape. The preview is built anew
        // from all corners and left open, also for a polygon, which is closed only when it is
        // finished.
        m_points << at;
        if (m_preview) {
            m_scene->removeItem(m_preview);
            delete m_preview;
        }
        QPainterPath path(m_points.first());
        for (const QPointF& p : m_points)
            path.lineTo(p);
        m_preview = m_scene->addPath(path, penFor(m_tool));
    } else {
        drawWith(m_tool, {at});
    }
    event->accept();
}

void VELTONOTATE::mouseMoveEvent(QMouseEvent* event) {
    if (m_tool == NT_POINTER || m_points.isEmpty() || !dragTool(m_tool)) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->position().toPoint());
    // Free hand keeps every position. The other drag tools keep the press and the latest position:
    // after a press at a and moves to b and c the list is {a, c}.
    if (m_tool == NT_FREEHAND)
        m_points << at;
    else if (m_points.size() == 1)
        m_points << at;
    else
        m_points.last() = at;
    if (m_preview) {
        m_scene->removeItem(m_preview);
        delete m_preview;
    }
    // The preview is the plain line through the points, so a rectangle or ellipse shows as its
    // diagonal until the button is released.
    QPainterPath path(m_points.first());
    for (const QPointF& p : m_points)
        path.lineTo(p);
    m_preview = m_scene->addPath(path, penFor(m_tool));
    event->accept();
}

void VELTONOTATE::mouseReleaseEvent(QMouseEvent* event) {
    if (m_tool == NT_POINTER || !dragTool(m_tool) || m_points.isEmpty()) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->position().toPoint());
    // Free hand already has its last move and needs the release only when there was none. A click
    // without a move gives the same point twice, and such a pair draws nothing.
    if (m_points.size() == 1 || m_tool != NT_FREEHAND)
        m_points << at;
    QList<QPointF> points = m_points;
    // Emptied before drawing, so later mouse moves without a new press are not taken for part of
    // this drag.
    m_points.clear();
    if (m_preview) {
        m_scene->removeItem(m_preview);
        delete m_preview;
        m_preview = nullptr;
    }
    if (points.first() != points.last())
        drawWith(m_tool, points);
    event->accept();
}

void VELTONOTATE::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has already added its corner as an ordinary press, so the double
    // click adds none and only finishes the shape.
    if (m_tool == NT_POLYGON || m_tool == NT_POLYLINE) {
        finishPoints();
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}
