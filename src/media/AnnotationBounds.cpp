/*
 * Limits what an annotation file can demand before its items are drawn. Single values that lie too
 * far out are moved to the nearest allowed value, while a file whose totals pass a bound is
 * refused as a whole. bound walks the items once, adding each one's cost to Totals, and pastBounds
 * turns the totals into a refusal text or an empty list. The loop asks pastBounds before each
 * item, so work stops soon after a bound is passed.
 */
#include "media/AnnotationBounds.h"

#include <QJsonObject>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <cmath>

namespace annotationbounds {

namespace {

// A number of the file within [low, high]; one that is not a number, 0 brought within.
double within(const QJsonValue& value, double low, double high, bool* changed) {
    // Text or a missing value reads as 0, so it counts as changed only when 0 lies outside the
    // range. The flag is only ever raised, which lets one flag gather all the values of an item.
    const double v = value.toDouble();
    const double bounded = std::isfinite(v) ? qBound(low, v, high) : qBound(low, 0.0, high);
    *changed = *changed || bounded != v;
    return bounded;
}

bool isBox(const QString& kind) {
    return kind == QLatin1String("rect") || kind == QLatin1String("ellipse") ||
           kind == QLatin1String("button");
}

// Named by exclusion, so an unknown kind is charged as a line and not let through free of cost.
bool hasLines(const QString& kind) {
    return kind != QLatin1String("text") && kind != QLatin1String("stamp") &&
           kind != QLatin1String("image");
}

// How long the lines of an item are, in the picture's pixels.
double drawnLength(const QString& kind, const QList<QPointF>& points) {
    if (points.size() < 2 || !hasLines(kind))
        return 0;
    if (isBox(kind)) {
        // The two points are opposite corners in any order, and normalizing keeps the sides
        // positive. Corners (40,30) and (10,10) give 30 by 20, so a length of 100. An ellipse is
        // charged the outline of its box.
        const QRectF rect = QRectF(points[0], points[1]).normalized();
        return 2 * (rect.width() + rect.height());
    }
    double length = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        length += QLineF(points[i - 1], points[i]).length();
    // A polygon also has its closing side: (0,0), (3,0), (3,4) give 3 + 4 + 5 = 12, where an open
    // line gives 7.
    if (kind == QLatin1String("polygon"))
        length += QLineF(points.last(), points.first()).length();
    return length;
}

// How many segments its lines have (an ellipse as the curves Qt draws it with).
qint64 segments(const QString& kind, qsizetype points) {
    if (points < 2 || !hasLines(kind))
        return 0;
    if (isBox(kind))
        return kind == QLatin1String("ellipse") ? 16 : 4;
    // Five points make 4 segments, or 5 for a polygon.
    return points - 1 + (kind == QLatin1String("polygon") ? 1 : 0);
}

// What a file's items have used so far, against the bounds.
struct Totals {
    qint64 items = 0;
    qint64 points = 0;
    qint64 textWork = 0;
    qint64 strokeWork = 0;
    double drawn = 0;
};

// Why a file that has used `used` is refused ({Greek, English, Turkish}), or
// nothing while it is within every bound.
QStringList pastBounds(const Totals& used, double maxDrawn) {
    // The Turkish place repeats the English text.
    const auto said = [](const QString& greek, const QString& english) {
        return QStringList{greek, english, english};
    };
    // The first bound passed gives the reason; a total exactly at its bound is still accepted.
    if (used.items > kMaxItems)
        return said(QStringLiteral("έχει πάνω από %1 σημειώσεις").arg(kMaxItems),
                    QStringLiteral("it holds more than %1 annotations").arg(kMaxItems));
    if (used.points > kMaxPoints)
        return said(QStringLiteral("έχει πάνω από %1 σημεία").arg(kMaxPoints),
                    QStringLiteral("it holds more than %1 points").arg(kMaxPoints));
    if (used.textWork > kMaxTextWork)
        return said(
            QStringLiteral(
                "τα κείμενά του, με το μέγεθός τους, είναι περισσότερα απ' όσα σχεδιάζονται "
                "χωρίς καθυστέρηση"),
            QStringLiteral(
                "its texts, with their sizes, are more than can be drawn without delay"));
    if (used.strokeWork > kMaxStrokeWork)
        return said(
            QStringLiteral(
                "οι γραμμές του, με το πάχος τους, είναι περισσότερες απ' όσες σχεδιάζονται "
                "χωρίς καθυστέρηση"),
            QStringLiteral(
                "its lines, with their widths, are more than can be drawn without delay"));
    if (used.drawn > maxDrawn)
        return said(QStringLiteral("οι γραμμές του είναι πάνω από %1 φορές το γύρο της εικόνας")
                        .arg(kMaxDrawnRounds),
                    QStringLiteral("its lines are longer than %1 times the way round the picture")
                        .arg(kMaxDrawnRounds));
    return {};
}

} // namespace

Bounded bound(const QJsonArray& items, const QSizeF& layer, const QSizeF& picture) {
    Bounded result;
    Totals used;
    // Counted before the loop, so a file with too many items is refused without reading one.
    used.items = items.size();
    // Positions are limited by the picture's size, or the layer's when the picture has no area.
    // The drawn length below is measured against the layer. Sizes under 1 are raised to 1, which
    // keeps the ranges valid.
    const QSizeF own = picture.isEmpty() ? layer : picture;
    const double width = qMax(1.0, own.width());
    const double height = qMax(1.0, own.height());
    const double maxDrawn =
        kMaxDrawnRounds * 2.0 * (qMax(1.0, layer.width()) + qMax(1.0, layer.height()));
    for (qsizetype i = 0; i < items.size() && pastBounds(used, maxDrawn).isEmpty(); ++i) {
        QJsonObject item = items.at(i).toObject();
        const QString kind = item.value(QLatin1String("kind")).toString();
        bool changed = false;
        const QJsonArray stated = item.value(QLatin1String("points")).toArray();
        used.points += stated.size();
        // The total already includes this item, so pastBounds after the loop words the refusal.
        if (used.points > kMaxPoints)
            break; // before the points are read
        QList<QPointF> kept;
        QJsonArray keptJson;
        for (const QJsonValue& p : stated) {
            // A point may lie one picture size outside on either side: with a width of 1000, x
            // stays within -1000 to 2000, and 2500 becomes 2000. A missing coordinate becomes 0.
            const QPointF at(within(p.toArray().at(0), -width, 2 * width, &changed),
                             within(p.toArray().at(1), -height, 2 * height, &changed));
            kept << at;
            keptJson.append(QJsonArray{at.x(), at.y()});
        }
        item.insert(QStringLiteral("points"), keptJson);
        for (const char* move : {"dx", "dy"})
            if (item.contains(QLatin1String(move))) {
                // Three sizes is the full breadth of the range allowed to points. The second
                // letter of the key picks the axis.
                const double span = 3 * (move[1] == 'x' ? width : height);
                item.insert(QLatin1String(move),
                            within(item.value(QLatin1String(move)), -span, span, &changed));
            }
        // The bounded values are written back before the sums below read them, so a negative width
        // cannot lower a total. Dropping the fraction does not count as a change: 2.7 becomes 2.
        if (item.contains(QLatin1String("width")))
            item.insert(QStringLiteral("width"),
                        int(within(item.value(QLatin1String("width")), 0, kMaxPenWidth, &changed)));
        if (item.contains(QLatin1String("size")))
            item.insert(QStringLiteral("size"),
                        int(within(item.value(QLatin1String("size")), 1, kMaxTextSize, &changed)));
        // A button's label is in the scene's own font.
        used.textWork +=
            item.value(QLatin1String("text")).toString().size() *
            qint64(kind == QLatin1String("button") ? 14
                                                   : item.value(QLatin1String("size")).toInt(14));
        // The cost is segments times width plus 2: a rectangle of width 3 costs 4 * 5 = 20, and
        // one without a width counts as 2 and costs 16.
        used.strokeWork +=
            segments(kind, kept.size()) * (item.value(QLatin1String("width")).toInt(2) + 2);
        used.drawn += drawnLength(kind, kept);
        // Counts items, not values: an item with several values moved adds 1.
        result.broughtWithin += changed ? 1 : 0;
        result.items.append(item);
    }
    result.refusal = pastBounds(used, maxDrawn);
    // A refused file gives no items at all, not the part read before the bound was passed.
    if (!result.refusal.isEmpty())
        result.items = QJsonArray();
    return result;
}

} // namespace annotationbounds
