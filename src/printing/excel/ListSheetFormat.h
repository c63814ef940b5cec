// The look of a list exported to a sheet: a title in row 1 merged over the
// columns, the column captions in row 3 and the rows from row 4. One font over
// the whole list, the title larger, bold and centred, the captions bold on
// light grey, and optional light-grey cell borders from the captions down.
#pragma once

#include <QString>

class VELTOEXCEL;

struct ListSheetLook {
    QString fontName;
    int fontSize = 8;
    int titleFontSize = 10;
    int orientation = 1; // 1 portrait, 2 landscape
    QString lastColumn;  // letters of the last column ("C")
    int lastDataRow = 3; // 3 when there are no rows
    bool borders = false;
    bool insideBorders = false; // also the lines between the cells
};

// RGB(220, 220, 220) as the spreadsheet object takes colours.
inline constexpr int LIST_SHEET_GREY = 220 + 220 * 256 + 220 * 65536;

// Sets the working range A1 .. last data cell and formats it.
void formatListSheet(VELTOEXCEL& excel, const ListSheetLook& look);
