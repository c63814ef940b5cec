// VELTONOTATE: a picture with a layer of annotations drawn over it (free-hand
// lines, text, shapes, stamps, rulers, ...), on a QGraphicsScene. The picture
// is the scene's background item and is never changed; the annotations are
// items above it, kept in a file of our own (AnnotationFile) in the
// picture's pixel coordinates. Printing renders the picture with the layer
// over it on the page; the layer is not merged into the picture.
#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QJsonObject>
#include <QMap>

#include "core/PictureLimits.h"

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QPrinter;

// The tools of the layer, by their codes.
enum NotateTool {
    NT_POINTER = 4096,
    NT_TEXT = 4097,
    NT_RECTANGLE = 4098,
    NT_ELLIPSE = 4099,
    NT_POLYGON = 4100,
    NT_POLYLINE = 4101,
    NT_LINE = 4102,
    NT_FREEHAND = 4103,
    NT_STAMP = 4104,
    NT_IMAGE = 4105,
    NT_BUTTON = 4106,
    NT_RULER = 4107,
};

// The annotation file: {"format": "tolvarin-annotations", "version": 1,
// "items": [...]}, one object per annotation with its "kind" ("rect",
// "ellipse", "line", "ruler", "path", "polygon", "polyline", "text", "stamp",
// "button", "image"), its place, points, text, pen colour and width.
namespace AnnotationFile {
inline constexpr const char* kFormat = "tolvarin-annotations";
}

class VELTONOTATE : public QGraphicsView {
    Q_OBJECT
public:
    explicit VELTONOTATE(QWidget* parent = nullptr);

    // The picture shown under the layer; an empty or unreadable name shows
    // none, and pictureRefusal() says why ({Greek, English, Turkish}, naming
    // the file; empty when it is shown or none was named).
    void setFileName(const QString& path);
    QString fileName() const { return m_fileName; }
    QImage picture() const;
    QStringList pictureRefusal() const { return m_pictureRefusal; }

    void SetTool(int tool);
    int tool() const { return m_tool; }
    void SetPenColor(int tool, const QColor& color) { m_penColor[tool] = color; }
    void SetPenWidth(int tool, int width) { m_penWidth[tool] = width; }
    // The picture an image annotation shows (asked for when the tool is used).
    void setStampPicture(const QString& path) { m_stampPicture = path; }

    // Fit-to-window and zoom factors.
    void ZoomToFit();
    void Zoom(double factor);
    double IPZoomF() const;

    // The annotations. A file is read within the bounds of AnnotationBounds.h:
    // one past them, or not an annotation file, is not read (false) and
    // readNotice() says why, naming the file; it also tells of items brought
    // within the picture.
    int annotationCount() const;
    void Clear();
    bool RetrieveAnnotation(const QString& path);
    QString readNotice() const { return m_readNotice; }
    bool StoreAnnotation(const QString& path) const;
    QJsonObject toJson() const;
    // An image item of the document shows a picture of `pictureFolder` (its
    // own annotation file's folder) only; one named elsewhere, or with no
    // folder given, is left out. One whose picture is missing there, or too
    // large to read, is kept as its frame, with its file and rectangle.
    bool fromJson(const QJsonObject& document, const QString& pictureFolder = QString());

    // An image item is drawn at most kMaxPictureScale times its picture's own
    // size each way, and at most kMaxPicturePixels in all, whatever rectangle
    // its file states. Every picture the view decodes comes out of one budget
    // of kMaxDecodedPixels (4 bytes each once decoded; Qt's own bound on one
    // picture, kMaxPictureMegabytes): the background's pixels first, then
    // each image item's picture as it is read and as it is kept. A
    // background past it is not read; an item past what is left shows its
    // frame. (With a budget per item kind, one picture of 185 KB named five
    // times took the editor to 396 MB.)
    static constexpr int kMaxPictureScale = 2;
    static constexpr qint64 kMaxPicturePixels = 16'000'000;
    static constexpr qint64 kMaxDecodedPixels = (qint64(kMaxPictureMegabytes) << 20) / 4;
    // The picture with the layer over it, at the picture's size.
    QImage composed() const;
    void printOn(QPrinter& printer) const;

    // Draws with the current tool from one point to another (a drag), or
    // through points (polygon, polyline, free hand), as the mouse does.
    void drawWith(int tool, const QList<QPointF>& points, const QString& text = QString());

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPen penFor(int tool) const;
    // `picturePath`: the file an image item shows (empty: only its frame).
    QGraphicsItem* addAnnotation(const QJsonObject& item, const QString& picturePath = QString());
    QJsonObject describe(const QGraphicsItem* item) const;
    void finishPoints();

    QGraphicsScene* m_scene;
    QGraphicsPixmapItem* m_background = nullptr;
    // The picture's own size, also when it is too large to read.
    QSize m_pictureSize;
    QString m_fileName;
    QString m_stampPicture;
    int m_tool = NT_POINTER;
    QMap<int, QColor> m_penColor;
    QMap<int, int> m_penWidth;
    QList<QPointF> m_points; // the points of the drawing under way
    QGraphicsItem* m_preview = nullptr;
    // The background's decoded pixels, and what the layer's image items may
    // still read and keep (reset by Clear to what the background leaves).
    qint64 m_backgroundPixels = 0;
    qint64 m_decodedPixelsLeft = kMaxDecodedPixels;
    QStringList m_pictureRefusal;
    // What the last fromJson refused ({Greek, English, Turkish}) or brought within.
    QStringList m_refusal;
    int m_broughtWithin = 0;
    QString m_readNotice;
};
