// Rows as high as the text of one column needs (notes that wrap), up to a
// height: the heights are set once each time the rows or that column's width
// change, measuring only the rows whose text does not fit one line. Qt's
// ResizeToContents measured every cell of every row at every layout pass,
// most of the time a list of a day's appointments took to show.
#pragma once

#include <functional>

class QTableView;

// `column` gives the model column of the text (asked each time: a column
// the user moved stays the column meant).
void fitRowsToColumnText(QTableView* view, std::function<int()> column, int maxHeight);
