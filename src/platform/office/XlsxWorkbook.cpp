/*
 * Builds worksheets in memory, from delimited text among other sources, and turns them into an
 * .xlsx file through the library functions reached by xlsxapi::fn(). Import runs from file bytes
 * to decoded text, to records, to values, and then to a new sheet placed before the existing ones.
 * Saving runs the other way: cells pass through writeValue and formatFor into a workbook of the
 * library, which is written under a temporary name and renamed at the end. The two splitting
 * functions share one set of quoting rules and have to be changed together. xlsxapi::load() must
 * have succeeded before the code here calls the library, and save() sees to that.
 */
#include "platform/office/XlsxWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/RegularFile.h"
#include "platform/office/XlsxLibrary.h"

namespace xlsx {

namespace {

// Decides what the import takes as a number: "-0.5" and "12" match, while "1e5", "+3", ".5" and
// "1,5" do not. Spaces are not allowed for, so callers trim first.
const QRegularExpression& numberPattern() {
    // Plain decimal numbers; "007" is a code and stays text.
    static const QRegularExpression pattern(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.([0-9]+))?$"));
    return pattern;
}

// Counts the characters after the point, trailing zeros included: "12.50" gives 2, "12" gives 0.
// It expects text that numberPattern() has matched.
int decimalsOf(const QString& number) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(number.size() - point - 1);
}

// Gives the text under which formatFor caches a look. A member added to CellStyle must be added
// here too, or two different looks would share one key and the second would get the format of the
// first. The two free texts end with a control character so that they do not run into each other,
// and an unset colour is -1, which no unsigned colour can equal.
QString styleKey(const CellStyle& s) {
    QString key = s.numberFormat + QLatin1Char('\x1f') + s.fontName + QLatin1Char('\x1f');
    key += QStringLiteral("%1|%2%3%4|%5|%6|%7|%8|%9|%10")
               .arg(s.fontSize)
               .arg(int(s.bold))
               .arg(int(s.italic))
               .arg(int(s.underline))
               .arg(s.fontColor ? qint64(*s.fontColor) : -1)
               .arg(s.fillColor ? qint64(*s.fillColor) : -1)
               .arg(int(s.wrap))
               .arg(s.rotation)
               .arg(s.hAlign)
               .arg(s.vAlign);
    for (const Border& b : s.borders)
        key += QStringLiteral("|%1/%2").arg(b.style).arg(b.color ? qint64(*b.color) : -1);
    return key;
}

// Returns the library format for a look, made once per workbook and shared by the cells that have
// it. The default look gives nullptr, meaning no format. The formats belong to `book`, so a cache
// must not be used with another workbook or after this one is closed.
lxw_format* formatFor(lxw_workbook* book, QMap<QString, lxw_format*>& cache, const CellStyle& s) {
    if (s == CellStyle())
        return nullptr;
    const QString key = styleKey(s);
    if (lxw_format* known = cache.value(key))
        return known;
    lxw_format* f = xlsxapi::fn().workbook_add_format(book);
    if (!s.numberFormat.isEmpty())
        xlsxapi::fn().format_set_num_format(f, s.numberFormat.toUtf8().constData());
    if (!s.fontName.isEmpty())
        xlsxapi::fn().format_set_font_name(f, s.fontName.toUtf8().constData());
    if (s.fontSize > 0)
        xlsxapi::fn().format_set_font_size(f, s.fontSize);
    if (s.bold)
        xlsxapi::fn().format_set_bold(f);
    if (s.italic)
        xlsxapi::fn().format_set_italic(f);
    if (s.underline)
        xlsxapi::fn().format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.fontColor)
        xlsxapi::fn().format_set_font_color(f, *s.fontColor);
    if (s.fillColor) {
        xlsxapi::fn().format_set_pattern(f, LXW_PATTERN_SOLID);
        xlsxapi::fn().format_set_bg_color(f, *s.fillColor);
    }
    if (s.wrap)
        xlsxapi::fn().format_set_text_wrap(f);
    if (s.rotation != 0)
        xlsxapi::fn().format_set_rotation(f, int16_t(s.rotation));
    // Both tables are indexed by the enums of the header, so their order must follow HAlign and
    // VAlign: HAlignCenter is 2, and horizontal[2] is LXW_ALIGN_CENTER.
    static const uint8_t horizontal[] = {
        LXW_ALIGN_NONE, LXW_ALIGN_LEFT,    LXW_ALIGN_CENTER,        LXW_ALIGN_RIGHT,
        LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY, LXW_ALIGN_CENTER_ACROSS, LXW_ALIGN_DISTRIBUTED};
    static const uint8_t vertical[] = {LXW_ALIGN_NONE,
                                       LXW_ALIGN_VERTICAL_TOP,
                                       LXW_ALIGN_VERTICAL_CENTER,
                                       LXW_ALIGN_VERTICAL_BOTTOM,
                                       LXW_ALIGN_VERTICAL_JUSTIFY,
                                       LXW_ALIGN_VERTICAL_DISTRIBUTED};
    // The alignments are plain ints in CellStyle, so the range test keeps a stray number from
    // reading past the table; such a number leaves the alignment unset.
    if (s.hAlign > HAlignNone && s.hAlign <= HAlignDistributed)
        xlsxapi::fn().format_set_align(f, horizontal[s.hAlign]);
    if (s.vAlign > VAlignNone && s.vAlign <= VAlignDistributed)
        xlsxapi::fn().format_set_align(f, vertical[s.vAlign]);
    using EdgeSetter = void (*)(lxw_format*, uint8_t);
    using ColorSetter = void (*)(lxw_format*, lxw_color_t);
    const xlsxapi::Functions& x = xlsxapi::fn();
    // The setters stand in the order of the Edge enum (top, right, bottom, left), because one
    // index picks the border, its line setter and its colour setter.
    const EdgeSetter edges[] = {x.format_set_top, x.format_set_right, x.format_set_bottom, x.format_set_left};
    const ColorSetter colors[] = {x.format_set_top_color, x.format_set_right_color, x.format_set_bottom_color,
                                  x.format_set_left_color};
    for (int edge = EdgeTop; edge <= EdgeLeft; ++edge) {
        const Border& border = s.borders[edge];
        // An edge without a line is skipped together with its colour.
        if (!border.style)
            continue;
        edges[edge](f, uint8_t(border.style));
        if (border.color)
            colors[edge](f, *border.color);
    }
    cache.insert(key, f);
    return f;
}

// Picks the library call by the type held in the variant, not by what a text looks like: the text
// "12" is written as text, and so is "=A1", which does not become a formula. Integers go through
// double, so beyond 2^53 they may be rounded.
lxw_error writeValue(lxw_worksheet* sheet, int row, int column, const QVariant& value,
                     lxw_format* format) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return xlsxapi::fn().worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(),
                                      format);
    case QMetaType::Bool:
        return xlsxapi::fn().worksheet_write_boolean(sheet, lxw_row_t(row), lxw_col_t(column), value.toBool(),
                                       format);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A plain date becomes the start of that day. Seconds are passed whole, without
        // milliseconds. The file stores a date as a serial number, so the cell's style needs a
        // date number format for it to show as a date.
        const QDateTime stamp = value.toDateTime();
        lxw_datetime when{stamp.date().year(),   stamp.date().month(),
                          stamp.date().day(),    stamp.time().hour(),
                          stamp.time().minute(), double(stamp.time().second())};
        return xlsxapi::fn().worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(column), &when, format);
    }
    default:
        // A cell without text is still written, as a blank, so that its fill and borders appear;
        // the library ignores a blank that has no format.
        if (value.isNull() || value.toString().isEmpty())
            return xlsxapi::fn().worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), format);
        return xlsxapi::fn().worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                      value.toString().toUtf8().constData(), format);
    }
}

} // namespace

// Accepts addresses with or without dollar signs, in either case, and with spaces around them: "
// $b$3 " gives row 2, column 1. Ranges and sheet prefixes do not match.
std::optional<CellRef> parseCell(const QString& address) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = pattern.match(address.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Letters count as digits 1 to 26 in base 26: "AB" is 1 * 26 + 2 = 28, hence zero-based column
    // 27.
    int column = 0;
    for (const QChar c : m.captured(1).toUpper())
        column = column * 26 + (c.unicode() - 'A' + 1);
    const int row = m.captured(2).toInt();
    // The pattern lets through up to "ZZZ" (18278) and 9999999, which fit an int but exceed the
    // sheet's limits of column XFD (16384) and row 1048576.
    if (column > 16384 || row > 1048576)
        return std::nullopt;
    return CellRef{row - 1, column - 1};
}

QString columnLetters(int column) {
    QString letters;
    // Reverses the sum in parseCell. There is no zero digit, hence the n - 1: column 27 starts
    // with n = 28, gives "B", goes on with n = 1 and gives "A", so "AB". Column 25 gives "Z" and
    // stops.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

// Cells that have a style but a null value do not count. A single value at row 4, column 2 gives
// {5, 3}, even though the cells before it are empty.
QPair<int, int> Sheet::usedSize() const {
    int rows = 0;
    int columns = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (!it->value.isNull()) {
            rows = std::max(rows, it.key().first + 1);
            columns = std::max(columns, it.key().second + 1);
        }
    return {rows, columns};
}

QString Sheet::displayText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 shows as
        // 0.3. From 1e15 on, such values show with an exponent; integer types take the default
        // branch and keep their digits.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value.toString();
    }
}

// Estimates widths from character counts. Each column goes through the whole cell map, so the cost
// is the block's columns times the sheet's cells. A column with nothing to show in the block keeps
// the width it had.
void Sheet::autoFitColumns(const CellBlock& block) {
    for (int column = block.first.column; column <= block.last.column; ++column) {
        double widest = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const int row = it.key().first;
            if (it.key().second != column || row < block.first.row || row > block.last.row)
                continue;
            // Characters of the default 11-point font; a bigger font takes more room.
            const double scale = it->style.fontSize > 0 ? it->style.fontSize / 11.0 : 1.0;
            double longest = 0;
            // A text of several lines needs room for its longest line only, not for their sum.
            for (const QString& line : displayText(it->value).split(QLatin1Char('\n')))
                longest = std::max(longest, double(line.size()));
            widest = std::max(widest, longest * scale * (it->style.bold ? 1.1 : 1.0));
        }
        // Ten bold characters at 22 points give 10 * 2 * 1.1 = 22, and 23.5 with the margin. 255
        // is the widest column Excel allows.
        if (widest > 0)
            columnWidths[column] = std::min(255.0, widest + 1.5);
    }
}

// The reference points into the list, so it must not be kept across another addSheet or import,
// which may move the sheets.
Sheet& Workbook::addSheet(const QString& name) {
    Sheet sheet;
    sheet.name = name;
    m_sheets.append(sheet);
    return m_sheets.last();
}

// Finds the record ends but leaves the quotes in place, since splitDelimitedLine needs them to
// find the values. A text ending in a line end yields a last empty record, and an empty text
// yields one empty record. A quote that is not closed draws the rest of the text into its record.
QStringList splitDelimitedRecords(const QString& text, QChar delimiter) {
    QStringList records;
    QString current;
    bool quoted = false;
    bool startOfValue = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote does not end the value. Both characters are kept, one here and one
            // by the append below the branches.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            }
            current += c;
            continue;
        }
        // A carriage return alone is not a line end; it stays in the value.
        const bool lineEnd = c == QLatin1Char('\n') || (c == QLatin1Char('\r') && i + 1 < text.size() &&
                                                       text.at(i + 1) == QLatin1Char('\n'));
        if (lineEnd) {
            if (c == QLatin1Char('\r'))
                ++i;
            records << current;
            current.clear();
            startOfValue = true;
            continue;
        }
        // A quote opens a quoted value only as its first character, so the one in 5" pipe is
        // ordinary text and does not swallow the line ends after it.
        if (c == QLatin1Char('"') && startOfValue)
            quoted = true;
        startOfValue = c == delimiter;
        current += c;
    }
    records << current;
    return records;
}

// Takes the quotes off while splitting: with a semicolon as delimiter, "a;b";c gives a;b and c.
// Text after a closing quote is added to the same value, so "a"b gives ab. Where a quote opens or
// closes must agree with splitDelimitedRecords, or records would be cut inside values.
QStringList splitDelimitedLine(const QString& line, QChar delimiter) {
    QStringList values;
    QString current;
    bool quoted = false;
    bool startOfValue = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() &&
                line.at(i + 1) == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') && startOfValue) {
            quoted = true;
            startOfValue = false;
        } else if (c == delimiter) {
            values << current;
            current.clear();
            startOfValue = true;
        } else {
            current += c;
            startOfValue = false;
        }
    }
    // The last value has no delimiter after it, so it is added here. An empty line therefore gives
    // one empty value, not an empty list, and the import relies on this to recognise empty lines.
    values << current;
    return values;
}

QString joinDelimitedLine(const QStringList& values, QChar delimiter) {
    QStringList parts;
    for (const QString& value : values) {
        // A lone carriage return is quoted too, because at the end of a line it would join the
        // line feed and be lost as part of the line end.
        if (value.contains(delimiter) || value.contains(QLatin1Char('"')) ||
            value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            QString quoted = value;
            // Inner quotes are doubled so that splitDelimitedLine turns them back into one: say
            // "hi" becomes "say ""hi""".
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            parts << value;
        }
    }
    return parts.join(delimiter);
}

// Works on local data and touches the workbook only in its last step, so a refused file leaves the
// sheets as they were. `error` must point to a string. `tooLarge` is set to true for the two
// limits but not reset otherwise, so the caller has to start it at false.
bool Workbook::importDelimitedText(const QString& path, QChar delimiter, QString* error, bool* tooLarge) {
    const auto refuse = [&](const QString& why) {
        if (tooLarge)
            *tooLarge = true;
        *error = QStringLiteral("the text file %1 %2").arg(path, why);
        return false;
    };
    const regularfile::Contents contents = regularfile::read(path, MaxImportedBytes);
    if (contents.refusal == regularfile::Refusal::TooLarge)
        return refuse(QStringLiteral("is larger than %1 MB").arg(MaxImportedBytes >> 20));
    if (!contents.ok()) {
        *error = regularfile::refusalTexts(path, contents.refusal, contents.errorNumber).value(1);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(contents.data);
    // The error state is known only once the text has been decoded, which the assignment to a
    // QString brings about; the test must stay after it.
    if (decoder.hasError()) {
        *error = QStringLiteral("the text file %1 is not UTF-8 text").arg(path);
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    qint64 cells = 0;
    for (const QString& line : splitDelimitedRecords(text, delimiter)) {
        // The count is checked line by line, so splitting into values stops at the line that
        // passes the limit. Empty values between delimiters count as well: a line with two
        // delimiters adds three, although fewer cells may come of it.
        rows << splitDelimitedLine(line, delimiter);
        // An empty line (the text's last ends one) holds no value.
        if ((cells += line.isEmpty() ? 0 : rows.last().size()) > MaxImportedCells)
            return refuse(QStringLiteral("holds more than %1 values").arg(MaxImportedCells));
    }
    // Drops empty lines at the end of the text. Those in the middle stay, so that later lines keep
    // their row numbers. A line of delimiters alone has several empty values and is kept.
    while (!rows.isEmpty() && rows.last() == QStringList{QString()})
        rows.removeLast();

    int columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, int(row.size()));
    // A column is numeric when every value below the first line is a number.
    QList<int> decimals(columns, -1);
    for (int c = 0; c < columns; ++c) {
        bool numeric = false;
        int places = 0;
        for (int r = 1; r < rows.size(); ++r) {
            // Rows may be shorter than the widest one; value() then gives an empty text, which is
            // skipped and decides nothing. A column with nothing below its first line thus stays
            // at -1, text.
            const QString value = rows[r].value(c).trimmed();
            if (value.isEmpty())
                continue;
            if (!numberPattern().match(value).hasMatch()) {
                // One value that is not a number makes the whole column text, whatever came before
                // it.
                numeric = false;
                break;
            }
            numeric = true;
            // The longest fraction sets the format for the column: 1.5 and 2.25 give 2 places,
            // hence "0.00", and 1.5 shows as 1.50.
            places = std::max(places, decimalsOf(value));
        }
        if (numeric)
            decimals[c] = places;
    }

    Sheet sheet;
    // Excel allows at most 31 characters in a worksheet name.
    sheet.name = QFileInfo(path).completeBaseName().left(31);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString value = rows[r][c];
            if (value.isEmpty())
                continue;
            Cell& cell = sheet.cell(r, c);
            // The first line was not examined above, so each value is matched again: a heading
            // such as "Price" stays text over a column of numbers, while "2024" there becomes a
            // number in the column's format. Text values keep their outer spaces; numbers are
            // trimmed.
            if (decimals[c] >= 0 && numberPattern().match(value.trimmed()).hasMatch()) {
                cell.value = value.trimmed().toDouble();
                cell.style.numberFormat =
                    decimals[c] == 0
                        ? QStringLiteral("0")
                        : QStringLiteral("0.") + QString(decimals[c], QLatin1Char('0'));
            } else {
                cell.value = value;
            }
        }
    m_sheets.prepend(sheet);
    return true;
}

// Builds the file under a temporary name and moves it into place at the end. On a failure before
// that, `partial` deletes the unfinished file as it goes out of scope and an older file at `path`
// stays untouched. `error` must point to a string.
bool Workbook::save(const QString& path, const QString& tempFolder, QString* error) const {
    const QFileInfo target(path);
    // The temporary file lies in the target's own folder, because a rename cannot cross file
    // systems.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        *error = QStringLiteral("cannot create a file in %1: %2")
                     .arg(target.absolutePath(), partial.errorString());
        return false;
    }
    // Only the reserved name is needed from here on, since the library opens the file itself.
    // Closing does not give up the automatic removal.
    partial.close();
    const QByteArray partialName = QFile::encodeName(partial.fileName());
    // Kept in a named variable because `options` holds a bare pointer to its bytes; a temporary
    // would be gone before the library reads it. The title text below is kept for the same reason.
    const QByteArray tempDir =
        QFile::encodeName(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    if (!xlsxapi::load()) {
        *error = xlsxapi::loadError();
        return false;
    }
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tempDir.constData());
    lxw_workbook* book = xlsxapi::fn().workbook_new_opt(partialName.constData(), &options);
    if (!book) {
        *error = QStringLiteral("cannot start the workbook %1").arg(path);
        return false;
    }
    const QByteArray titleText = title.toUtf8();
    lxw_doc_properties properties{};
    if (!title.isEmpty()) {
        properties.title = const_cast<char*>(titleText.constData());
        xlsxapi::fn().workbook_set_properties(book, &properties);
    }
    // One cache serves the whole workbook, so sheets share formats. It must not outlive `book`.
    QMap<QString, lxw_format*> formats;
    QList<Sheet> sheets = m_sheets;
    // A workbook file needs at least one worksheet, so an empty one is added to the copy; the
    // object itself is not changed.
    if (sheets.isEmpty()) {
        sheets.append(Sheet());
        sheets.last().name = QStringLiteral("Sheet1");
    }
    QString failure;
    for (const Sheet& s : sheets) {
        lxw_worksheet* sheet =
            xlsxapi::fn().workbook_add_worksheet(book, s.name.isEmpty() ? nullptr : s.name.toUtf8().constData());
        if (!sheet) {
            // Leaves the loop instead of returning, so that workbook_close below still runs and
            // frees the library's workbook.
            failure = QStringLiteral("the worksheet name \"%1\" is not allowed").arg(s.name);
            break;
        }
        if (s.landscape)
            xlsxapi::fn().worksheet_set_landscape(sheet);
        if (!s.gridLines)
            xlsxapi::fn().worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
        for (auto it = s.columnWidths.cbegin(); it != s.columnWidths.cend(); ++it)
            xlsxapi::fn().worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(),
                                 nullptr);
        for (auto it = s.rowHeights.cbegin(); it != s.rowHeights.cend(); ++it)
            xlsxapi::fn().worksheet_set_row(sheet, lxw_row_t(it.key()), it.value(), nullptr);
        // Stops at the first cell that fails, so the message names that cell, by letters and
        // one-based row as a user sees it.
        for (auto it = s.cells.cbegin(); it != s.cells.cend() && failure.isEmpty(); ++it) {
            const lxw_error result = writeValue(sheet, it.key().first, it.key().second, it->value,
                                                formatFor(book, formats, it->style));
            if (result != LXW_NO_ERROR && !(result == LXW_ERROR_NULL_PARAMETER_IGNORED))
                failure = QStringLiteral("cell %1%2 of \"%3\": %4")
                              .arg(columnLetters(it.key().second))
                              .arg(it.key().first + 1)
                              .arg(s.name, QString::fromUtf8(xlsxapi::fn().lxw_strerror(result)));
        }
        for (const Picture& picture : s.pictures) {
            const QByteArray file = QFile::encodeName(picture.file);
            QByteArray description = picture.description.toUtf8();
            lxw_image_options imageOptions{};
            imageOptions.description = description.data();
            if (xlsxapi::fn().worksheet_insert_image_opt(sheet, lxw_row_t(picture.at.row),
                                           lxw_col_t(picture.at.column), file.constData(),
                                           &imageOptions) != LXW_NO_ERROR) {
                failure = QStringLiteral("the picture %1 cannot be placed").arg(picture.file);
                break;
            }
        }
        // Merges come after the cells because merging writes the block's first cell itself, here
        // with an empty text. Its real value is therefore written once more, in the same format. A
        // block whose first cell is not in the map gets a blank one in the default look.
        for (const CellBlock& m : s.merges) {
            const Cell first = s.cells.value(qMakePair(m.first.row, m.first.column));
            lxw_format* format = formatFor(book, formats, first.style);
            xlsxapi::fn().worksheet_merge_range(sheet, lxw_row_t(m.first.row), lxw_col_t(m.first.column),
                                  lxw_row_t(m.last.row), lxw_col_t(m.last.column), "", format);
            writeValue(sheet, m.first.row, m.first.column, first.value, format);
        }
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so none of them
    // may be used after this. It runs after a failure too, and an earlier message is kept because
    // it says more precisely what went wrong.
    const lxw_error closed = xlsxapi::fn().workbook_close(book);
    if (failure.isEmpty() && closed != LXW_NO_ERROR)
        failure = QString::fromUtf8(xlsxapi::fn().lxw_strerror(closed));
    if (!failure.isEmpty()) {
        *error = QStringLiteral("cannot write the workbook %1: %2").arg(path, failure);
        return false;
    }
    if (std::rename(partialName.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("cannot write the workbook %1: %2")
                     .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // After the rename the temporary name no longer belongs to this object, so the destructor must
    // not try to delete it.
    partial.setAutoRemove(false);
    return true;
}

} // namespace xlsx
