// Fills a rectangle with a brush in bands of a few rows each. The raster
// engine hands a fill of many rows to worker threads and waits for them; on
// the start-up's first pictures that means waiting for threads to be made and
// scheduled. A band is below the engine's threshold, so it is filled on the
// painting thread; the pixels are the same, as a gradient or pattern keeps its
// own coordinates whatever the band.
#pragma once

class QBrush;
class QPainter;
class QRect;

void fillInRowBands(QPainter& painter, const QRect& rect, const QBrush& brush);
