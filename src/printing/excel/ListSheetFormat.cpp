/*
 * Lays out an exported list through the cell calls of VELTOEXCEL, from the whole range down to
 * title, captions and borders.
 */
#include "printing/excel/ListSheetFormat.h"

#include "printing/excel/VeltoExcel.h"

void formatListSheet(VELTOEXCEL& excel, const ListSheetLook& look) {
    // Column "C" and last row 10 give "C10".
    const QString lastCell = look.lastColumn + QString::number(look.lastDataRow);
    const QString all = QStringLiteral("A1:") + lastCell;
    excel.SETMAXRANGE(QStringLiteral("A1"), lastCell);
    excel.SETCELLFONTNAME(all, look.fontName);
    excel.SETCELLFONTSIZE(all, look.fontSize);
    excel.SETPAGEORIENTATION(look.orientation);

    excel.SETCELLMERGETEXT(QStringLiteral("A1:") + look.lastColumn + QStringLiteral("1"), true);
    // Has to follow the size set over the whole range, which includes A1 and would undo it.
    excel.SETCELLFONTSIZE(QStringLiteral("A1"), look.titleFontSize);
    excel.SETCELLFONTBOLD(QStringLiteral("A1"), true);
    excel.SETCELLFULLCENTERED(QStringLiteral("A1"));

    const QString captions = QStringLiteral("A3:") + look.lastColumn + QStringLiteral("3");
    excel.SETCELLFONTBOLD(captions, true);
    excel.SETCELLBACKGROUND(captions, LIST_SHEET_GREY);

    // The grid starts at the captions in row 3, so the title stays without lines.
    if (look.borders) {
        const QString grid = QStringLiteral("A3:") + lastCell;
        if (look.insideBorders)
            excel.SETCELLFULLBORDERINSIDE(grid, 1, LIST_SHEET_GREY, 2);
        else
            excel.SETCELLFULLBORDER(grid, 1, LIST_SHEET_GREY, 2);
    }
}
