// One-line texts that must fit a control of fixed width and stay readable: the
// words before a path stay whole and the path loses its middle, so its start
// and its last folder or file still show.
#pragma once

#include <QString>

class QFontMetrics;

// `lead` followed by `path`, shortened to `width` pixels where it is wider.
QString elidedPathText(const QFontMetrics& metrics, int width, const QString& lead, const QString& path);
