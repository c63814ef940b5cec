// An existing .xlsx file read and changed in place: the values of its
// worksheets (texts, numbers, logicals) for reading and searching, and text
// replacements carried into its shared and inline texts, everything else of
// the file (formats, pictures, layout) left as it is.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/office/OfficePackage.h"
#include "platform/office/XlsxWorkbook.h"

namespace xlsx {

// Reads the worksheets' names and values into `book` (replacing its sheets);
// a file refused also says why in `refusal`: as the merge refuses it
// (office::OfficeDocument::open), and a zip without a readable workbook in it
// as damaged. The three calls open the file as the merge does.
bool readWorkbook(const QString& path, Workbook* book, QString* error,
                  office::Refusal* refusal = nullptr);

// Replaces every occurrence of each pair's first text (without regard to case)
// by its second in the texts of the file, all in one pass (see
// office::OfficeDocument); the file is rewritten as a whole.
bool replaceTexts(const QString& path, const QList<QPair<QString, QString>>& replacements,
                  QString* error, office::Refusal* refusal = nullptr);

// Gives every picture of worksheet `sheet` (zero-based) whose alternative
// text, trimmed, equals `key` without regard to case the picture of
// `pictureFile`; with `apply` false only counts them. How many pictures match;
// -1 (and `error`) on a failure.
int replacePictures(const QString& path, int sheet, const QString& key, const QString& pictureFile,
                    bool apply, QString* error, office::Refusal* refusal = nullptr);

} // namespace xlsx
