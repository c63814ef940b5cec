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

    // The picture shown under the layer; an empty or unreadable name shows none.
    void setFileName(const QString& path);
    QString fileName() const { return m_fileName; }
    QImage picture() const { return m_picture; }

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

    // The annotations.
    int annotationCount() const;
    void Clear();
    bool RetrieveAnnotation(const QString& path);
    bool StoreAnnotation(const QString& path) const;
    QJsonObject toJson() const;
    // An image item of the document shows a picture of `pictureFolder` (its
    // own annotation file's folder) only; one named elsewhere, or with no
    // folder given, is left out.
    bool fromJson(const QJsonObject& document, const QString& pictureFolder = QString());

    // An image item is drawn at most kMaxPictureScale times its picture's own
    // size each way, and at most kMaxPicturePixels in all, whatever rectangle
    // its file states.
    static constexpr int kMaxPictureScale = 2;
    static constexpr qint64 kMaxPicturePixels = 16'000'000;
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
    QGraphicsItem* addAnnotation(const QJsonObject& item);
    QJsonObject describe(const QGraphicsItem* item) const;
    void finishPoints();

    QGraphicsScene* m_scene;
    QGraphicsPixmapItem* m_background = nullptr;
    QImage m_picture;
    QString m_fileName;
    QString m_stampPicture;
    int m_tool = NT_POINTER;
    QMap<int, QColor> m_penColor;
    QMap<int, int> m_penWidth;
    QList<QPointF> m_points; // the points of the drawing under way
    QGraphicsItem* m_preview = nullptr;
};
