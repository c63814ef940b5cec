#include "gui/ElidedText.h"

#include <QFontMetrics>

QString elidedPathText(const QFontMetrics& metrics, int width, const QString& lead, const QString& path)
{
    const QString whole = lead + path;
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    // Two pixels spare: the two parts measured apart may be a pixel narrower
    // than shaped together.
    const int room = width - metrics.horizontalAdvance(lead) - 2;
    if (path.isEmpty() || room < metrics.horizontalAdvance(QStringLiteral("/…/…/")))
        return metrics.elidedText(whole, Qt::ElideMiddle, width);
    return lead + metrics.elidedText(path, Qt::ElideMiddle, room);
}
