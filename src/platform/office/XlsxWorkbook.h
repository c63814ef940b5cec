// A workbook kept in memory and written as an .xlsx file through
// libxlsxwriter: worksheets of cells (a value and its look), column widths,
// row heights, merged blocks, page orientation and grid lines. Column widths
// for "fit to contents" are computed here, since the writer cannot measure.
// Failures come back as texts that say what failed.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace xlsx {

// Line kinds of a cell edge, numbered as the .xlsx format numbers them.
enum LineKind {
    LineNone,
    LineThin,
    LineMedium,
    LineDashed,
    LineDotted,
    LineThick,
    LineDouble,
    LineHair,
    LineMediumDashed,
    LineDashDot,
    LineMediumDashDot,
    LineDashDotDot,
    LineMediumDashDotDot,
    LineSlantDashDot
};
enum HAlign {
    HAlignNone,
    HAlignLeft,
    HAlignCenter,
    HAlignRight,
    HAlignFill,
    HAlignJustify,
    HAlignCenterAcross,
    HAlignDistributed
};
enum VAlign { VAlignNone, VAlignTop, VAlignCenter, VAlignBottom, VAlignJustify, VAlignDistributed };

// Border of one cell edge: a line kind and an RGB colour.
struct Border {
    int style = LineNone;
    std::optional<unsigned> color;
    bool operator==(const Border&) const = default;
};

enum Edge { EdgeTop, EdgeRight, EdgeBottom, EdgeLeft };

// How a cell looks; unset members keep the workbook default.
struct CellStyle {
    QString numberFormat;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<unsigned> fontColor; // RGB
    std::optional<unsigned> fillColor; // RGB
    bool wrap = false;
    int rotation = 0; // degrees -90..90, 270 stacked
    int hAlign = HAlignNone;
    int vAlign = VAlignNone;
    Border borders[4];
    bool operator==(const CellStyle&) const = default;
};

struct Cell {
    QVariant value; // text, number, bool, date; null = blank
    CellStyle style;
};

// Zero-based row and column of one cell.
struct CellRef {
    int row = 0;
    int column = 0;
};

// A block of cells, both corners included.
struct CellBlock {
    CellRef first;
    CellRef last;
};

// "B3" → row 2, column 1 (zero-based); none for anything else. Columns up to XFD.
std::optional<CellRef> parseCell(const QString& address);
// The column letters of a zero-based column.
QString columnLetters(int column);

// A picture file placed at a cell, with its alternative text.
struct Picture {
    CellRef at;
    QString file;
    QString description;
};

struct Sheet {
    QString name;
    QList<Picture> pictures;
    QMap<QPair<int, int>, Cell> cells;
    QMap<int, double> columnWidths; // characters
    QMap<int, double> rowHeights;   // points
    QList<CellBlock> merges;
    bool landscape = false;
    bool gridLines = true;

    Cell& cell(int row, int column) { return cells[qMakePair(row, column)]; }
    QVariant value(int row, int column) const { return cells.value(qMakePair(row, column)).value; }
    // The extent of the cells that hold a value (rows, columns; 0 when empty).
    QPair<int, int> usedSize() const;
    // The text shown for a value (numbers without needless zeros, dates as dd/mm/yyyy).
    static QString displayText(const QVariant& value);
    // Sets each column of the block as wide as its longest shown value in the block.
    void autoFitColumns(const CellBlock& block);
};

class Workbook {
public:
    Workbook() = default;

    QList<Sheet>& sheets() { return m_sheets; }
    const QList<Sheet>& sheets() const { return m_sheets; }
    Sheet& addSheet(const QString& name);
    // The document title kept in the file's properties.
    QString title;

    // Reads a delimited text file (UTF-8) into a new first sheet. Values in
    // double quotes may hold the delimiter ("" is a quote). A column whose
    // values below the first line are all numbers holds numbers, with a number
    // format of as many decimals as the column's values have.
    //
    // Bounded: a workbook's cells are held in memory with their styles (some
    // 5 µs and 375 bytes a cell: 100,000 rows of 20 columns took 10 s and
    // 750 MB, a gigabyte of text ended in std::bad_alloc), so a file of more
    // than MaxImportedBytes, or whose records come to more than
    // MaxImportedCells, is refused (`tooLarge` set) before any cell is made.
    static constexpr qint64 MaxImportedBytes = qint64(4) << 20;
    static constexpr qint64 MaxImportedCells = 200'000;
    bool importDelimitedText(const QString& path, QChar delimiter, QString* error, bool* tooLarge = nullptr);

    // Writes the .xlsx file (replacing an older file of that name only once the
    // new one is complete); temporary files of the writer go to `tempFolder`.
    bool save(const QString& path, const QString& tempFolder, QString* error) const;

private:
    QList<Sheet> m_sheets;
};

// Splits a delimited text into its lines at LF or CR LF; a line end inside a
// quoted value belongs to the value.
QStringList splitDelimitedRecords(const QString& text, QChar delimiter);
// Splits one line of a delimited text file (quotes as above).
QStringList splitDelimitedLine(const QString& line, QChar delimiter);
// The line for values: a value holding the delimiter, a quote or a line end is quoted.
QString joinDelimitedLine(const QStringList& values, QChar delimiter);

} // namespace xlsx
