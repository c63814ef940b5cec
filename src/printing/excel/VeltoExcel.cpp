/*
 * Answers calls in the style of driving Excel with an in-memory xlsx::Workbook that is written to
 * a file. INIT, by the number of parameters, imports a text file, opens a workbook or makes a new
 * one; a failure there clears LEXCELOPENED, and sheet() then gives null. Cell methods turn an
 * address into a block and change m_book, which SAVE writes out. A workbook opened from a file
 * works differently: its cells are closed to changes, and text and picture replacements are queued
 * until SAVE applies them to the file. SHOW hands the file to the user.
 */
#include "printing/excel/VeltoExcel.h"

#include <QFile>
#include <QFileInfo>
#include <set>

#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/UserOutputs.h"
#include "platform/office/XlsxPackage.h"
#include "platform/settings/AppPaths.h"

using xlsx::CellBlock;
using xlsx::CellRef;

namespace {

// Shared by the default text file, the default workbook name and the private workbook that
// INITCLASSVARIABLES makes, all in the temporary folder.
const QString kTempBaseName = QStringLiteral("TolvarTmp");

// The colour numbers of the system are blue * 65536 + green * 256 + red.
unsigned rgbOf(int color) {
    // The mask drops everything above 24 bits, then red and blue change places: 255, pure red,
    // becomes 0xFF0000, while a grey such as 0xDCDCDC stays the same.
    const unsigned c = unsigned(color) & 0xFFFFFF;
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int horizontalOf(int code) {
    // Several alignments are known by two codes, a small one and a negative one: 3 and -4108 both
    // centre. A code not listed sets no alignment instead of failing.
    switch (code) {
    case 2:
    case -4131:
        return xlsx::HAlignLeft;
    case 3:
    case -4108:
        return xlsx::HAlignCenter;
    case 4:
    case -4152:
        return xlsx::HAlignRight;
    case 5:
        return xlsx::HAlignFill;
    case 6:
    case -4130:
        return xlsx::HAlignJustify;
    case 7:
        return xlsx::HAlignCenterAcross;
    case -4117:
        return xlsx::HAlignDistributed;
    default:
        return xlsx::HAlignNone;
    }
}

int verticalOf(int code) {
    // The small numbers differ from the horizontal ones: 3 is bottom here and centre there, so the
    // two tables cannot be joined. -4108 is centre in both.
    switch (code) {
    case 1:
    case -4160:
        return xlsx::VAlignTop;
    case 2:
    case -4108:
        return xlsx::VAlignCenter;
    case 3:
    case -4107:
        return xlsx::VAlignBottom;
    case 4:
    case -4130:
        return xlsx::VAlignJustify;
    case 5:
    case -4117:
        return xlsx::VAlignDistributed;
    default:
        return xlsx::VAlignNone;
    }
}

// Line style and weight in the system's numbering to the line kind of the file.
int lineOf(int style, int weight) {
    // Dashed and dash-dot lines have only a normal and a medium kind, so medium and thick give the
    // same result there. Dotted, double and slanted lines ignore the weight.
    const bool medium = weight == -4138;
    const bool thick = weight == 4;
    switch (style) {
    case -4142:
        return xlsx::LineNone;
    case -4115:
        return medium || thick ? xlsx::LineMediumDashed : xlsx::LineDashed;
    case -4118:
        return xlsx::LineDotted;
    case -4119:
        return xlsx::LineDouble;
    case 4:
        return medium || thick ? xlsx::LineMediumDashDot : xlsx::LineDashDot;
    case 5:
        return medium || thick ? xlsx::LineMediumDashDotDot : xlsx::LineDashDotDot;
    case 13:
        return xlsx::LineSlantDashDot;
    // Style 1 as formatListSheet passes it lands here, and its weight 2 gives the thin line.
    default: // continuous
        return weight == 1 ? xlsx::LineHair
               : medium    ? xlsx::LineMedium
               : thick     ? xlsx::LineThick
                           : xlsx::LineThin;
    }
}

int rotationOf(int orientation) {
    // The special codes have to be caught before the clamp, which would turn -4171 into -90
    // instead of 90. Plain angles are held to the range: 120 gives 90.
    switch (orientation) {
    case -4171:
        return 90; // upward
    case -4170:
        return -90; // downward
    case -4166:
        return 270; // stacked
    case -4128:
        return 0; // horizontal
    default:
        return std::clamp(orientation, -90, 90);
    }
}

bool englishMessages() {
    return GLFORCEENGLISH;
}

// What the user is told about the workbook's file: why the Office layer
// refused it (naming the file), else the technical text.
QString fileDetail(office::Refusal refusal, const QString& file, const QString& error) {
    if (refusal == office::Refusal::None)
        return error;
    // The list holds the Greek text at 0 and the English one at 1.
    const QStringList texts = office::refusalTexts(refusal, file);
    return englishMessages() ? texts.value(1) : texts.value(0);
}

} // namespace

void VELTOEXCEL::INIT(const QVariant& params) {
    // The workbook layer is always at hand; only the opening itself can fail.
    LEXCELOPENED = true;
    // LEXCELOPENED is set before this call because sheet() needs it, and a failed start clears it
    // again. Anything but a list, even a single string, counts as no parameters.
    INITCLASSVARIABLES(params.typeId() == QMetaType::QVariantList ? params.toList()
                                                                  : QVariantList{});
}

QString VELTOEXCEL::defaultFile(const QString& extension) {
    return AppPaths::tempDir() + QLatin1Char('/') + kTempBaseName + QLatin1Char('.') + extension;
}

// Report.xls and Report both become Report.xlsx; a name with another extension, such as
// Report.csv, is kept.
QString VELTOEXCEL::xlsxName(const QString& file) {
    // The file is written in the .xlsx format and named so the desktop opens it as such.
    if (file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return file + QLatin1Char('x');
    if (QFileInfo(file).suffix().isEmpty())
        return file + QStringLiteral(".xlsx");
    return file;
}

void VELTOEXCEL::setSaveSettings() {
    NFILETYPE = 1;
    CPASSWORD.clear();
    CWRITEPASSWORD.clear();
    LREADONLYRECOM = false;
    LCREATEBACKUP = false;
    NACCESSMODE = 1;
    NCONFLICTRESOL = 1;
    LADDTORECENT = true;
}

// Shows the message in the language in use, with detail after it when there is one. It returns
// false so that a caller can report and leave with "return failure(...)".
bool VELTOEXCEL::failure(const QString& english, const QString& greek,
                         const QString& detail) const {
    const QString text =
        (englishMessages() ? english : greek) + (detail.isEmpty() ? QString() : CR + detail);
    MSGBOX(englishMessages() ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"), text,
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

void VELTOEXCEL::SHOWINITERRORMESSAGE(const QString& detail) {
    failure(QStringLiteral("Error starting Microsoft Excel"),
            QStringLiteral("Πρόβλημα στην εκκίνηση του Microsoft Excel"), detail);
}

bool VELTOEXCEL::openTextFile(const QString& textFile) {
    QString error;
    // Starts from a fresh book, so a failed import keeps nothing of an earlier workbook.
    m_book = xlsx::Workbook();
    bool tooLarge = false;
    if (!m_book.importDelimitedText(textFile, EXCEL_TEXT_DELIMITER, &error, &tooLarge)) {
        LEXCELOPENED = false;
        if (tooLarge) {
            // Fills the same five numbers into either language. The shift by 20 turns bytes into
            // MB, and the cell limit divided by 20 gives the rows of 20 columns that would just
            // reach it.
            const auto bounds = [&](const QString& text) {
                return text.arg(textFile)
                    .arg(xlsx::Workbook::MaxImportedBytes >> 20)
                    .arg(xlsx::Workbook::MaxImportedCells)
                    .arg(xlsx::Workbook::MaxImportedCells / 20)
                    .arg(20);
            };
            return failure(bounds(QStringLiteral("The text \"%1\" is larger than a workbook the program writes (at "
                                                 "most %2 MB and %3 values, such as %4 rows of %5 columns): it was "
                                                 "not turned into a workbook.")),
                           bounds(QStringLiteral("Το κείμενο «%1» είναι μεγαλύτερο από βιβλίο εργασίας που γράφει το "
                                                 "πρόγραμμα (το πολύ %2 MB και %3 τιμές, όπως %4 γραμμές των %5 "
                                                 "στηλών): δεν έγινε βιβλίο εργασίας.")));
        }
        SHOWINITERRORMESSAGE(error);
        return false;
    }
    m_sheet = 0;
    return true;
}

bool VELTOEXCEL::saveAs(const QString& file) {
    QString error;
    // Set before the save and kept even if that fails, so m_file names the place of the last
    // attempt.
    m_file = file;
    if (!m_book.save(file, AppPaths::tempDir(), &error))
        return failure(QStringLiteral("The workbook was not saved."),
                       QStringLiteral("Το βιβλίο εργασίας δεν αποθηκεύτηκε."), error);
    return true;
}

void VELTOEXCEL::INITCLASSVARIABLES(const QVariantList& params) {
    // The default search range is the whole old-style sheet: columns A to IV, which are 256, by
    // 65536 rows.
    SETMAXRANGE(QStringLiteral("A1"), QStringLiteral("IV65536"));
    // No parameters, or two, import a text file; one opens a workbook; three or more make a new
    // one. With two, an empty workbook name or text file name falls back to its default.
    if (params.isEmpty() || params.size() == 2) {
        const QString workbookName = params.value(0).toString().isEmpty()
                                         ? defaultFile(QStringLiteral("Xls"))
                                         : params.value(0).toString();
        const QString textFile = params.value(1).toString().isEmpty()
                                     ? defaultFile(QStringLiteral("Txt"))
                                     : params.value(1).toString();
        if (!openTextFile(textFile))
            return;
        // The workbook name only held a place: the empty file that the unique
        // temporary name left goes, anything with content stays.
        const QFileInfo placeholder(workbookName);
        // A symbolic link is left alone even when the file it leads to is empty, because size()
        // looks through the link.
        if (placeholder.isFile() && !placeholder.isSymLink() && placeholder.size() == 0)
            QFile::remove(workbookName);
        setSaveSettings();
        // A file of its own in the private folder; SHOW gives it to the user.
        const QString saveName = newExclusiveFile(AppPaths::tempDir() + QLatin1Char('/'), kTempBaseName,
                                                  QStringLiteral("xlsx"));
        // Tells SHOW that this file is a temporary one, to be copied out and deleted, and not a
        // name that the caller chose.
        m_private = !saveName.isEmpty();
        if (saveName.isEmpty()) {
            LEXCELOPENED = false;
            failure(QStringLiteral("No temporary file could be created for the workbook."),
                    QStringLiteral(
                        "Δεν ήταν δυνατή η δημιουργία προσωρινού αρχείου για το βιβλίο εργασίας."),
                    AppPaths::tempDir());
            return;
        }
        if (!saveAs(saveName))
            LEXCELOPENED = false;
        CHECKCOMPATIBILITY();
        return;
    }
    if (params.size() == 1) {
        CFILENAME = params.value(0).toString();
        m_file = CFILENAME;
        m_book = xlsx::Workbook();
        QString error;
        // From here writableBlock() refuses cell changes, and SAVE applies the queued replacements
        // to the file instead of writing m_book.
        m_opened = true;
        office::Refusal refusal = office::Refusal::None;
        if (!xlsx::readWorkbook(CFILENAME, &m_book, &error, &refusal)) {
            LEXCELOPENED = false;
            // A file at fault is named for what it is, not as Excel failing to start.
            if (refusal != office::Refusal::None) {
                const QStringList texts = office::refusalTexts(refusal, CFILENAME);
                failure(texts.value(1), texts.value(0));
            } else {
                SHOWINITERRORMESSAGE(error);
            }
            return;
        }
        m_sheet = 0;
        CHECKCOMPATIBILITY();
        return;
    }
    // The parameters are, in order, the file name, the list of sheet names and the title.
    // ADDDEFAULTWORKBOOK reads all three from the fields, so they are set before it runs.
    CFILENAME = params.value(0).toString();
    ASHEETS = params.value(1).toStringList();
    NSHEETSINNEWBOOK = unsigned(ASHEETS.size());
    CPRINTTITLE = params.value(2).toString();
    setSaveSettings();
    if (!ADDDEFAULTWORKBOOK()) {
        LEXCELOPENED = false;
        return;
    }
    // ADDDEFAULTWORKBOOK has already written the file with the names Sheet1, Sheet2 and so on, so
    // these names reach it with the next SAVE. An empty list leaves one sheet, which keeps the
    // name Sheet1.
    for (int i = 1; i <= int(NSHEETSINNEWBOOK); ++i)
        SETWORKSHEETNAME(i, ASHEETS.at(i - 1));
    CHECKCOMPATIBILITY();
}

void VELTOEXCEL::SHOW() {
    if (m_file.isEmpty())
        return;
    // A file under a name the caller gave is opened where it is; only a private one has to be
    // copied out first.
    if (!m_private) {
        VELTOOPENFILE(m_file);
        return;
    }
    // The workbook becomes the user's: a file of its own where the user says.
    const QString made = m_file;
    // Cleared before the user is asked. After a cancel or a failed copy the object no longer
    // points to the temporary file, which is deleted below, and a second SHOW does nothing.
    m_file.clear();
    m_private = false;
    const QString target = useroutputs::askNewFile(nullptr, QStringLiteral("Velto_Excel"), QStringLiteral("xlsx"),
                                                   QStringLiteral("Excel"));
    QFile from(made);
    QFile to(target);
    // The order of the tests matters: an empty target, from a cancelled question, stops before any
    // file is opened. A short write or a failed flush counts as not copied.
    const bool copied = !target.isEmpty() && from.open(QIODevice::ReadOnly) &&
                        to.open(QIODevice::WriteOnly | QIODevice::Truncate) && to.write(from.readAll()) == from.size() &&
                        to.flush();
    from.close();
    to.close();
    QFile::remove(made);
    if (target.isEmpty())
        return;
    if (!copied) {
        QFile::remove(target);
        failure(QStringLiteral("The workbook was not saved."), QStringLiteral("Το βιβλίο εργασίας δεν αποθηκεύτηκε."),
                target);
        return;
    }
    // A later SAVE now writes to the user's file.
    m_file = target;
    useroutputs::show(m_file);
}

void VELTOEXCEL::HIDE() {}

void VELTOEXCEL::MAXIMIZE() {}

bool VELTOEXCEL::SAVE() {
    if (!LEXCELOPENED)
        return false;
    if (m_file.isEmpty())
        return failure(QStringLiteral("The workbook has no file name."),
                       QStringLiteral("Το βιβλίο εργασίας δεν έχει όνομα αρχείου."));
    // A workbook built here is complete in m_book, so the whole file is written anew.
    if (!m_opened)
        return saveAs(m_file);
    QString error;
    office::Refusal refusal = office::Refusal::None;
    // An opened file is edited in place rather than rebuilt from m_book.
    if (!xlsx::replaceTexts(m_file, m_replacements, &error, &refusal))
        return failure(QStringLiteral("The workbook was not saved."),
                       QStringLiteral("Το βιβλίο εργασίας δεν αποθηκεύτηκε."), fileDetail(refusal, m_file, error));
    // Emptied before the pictures are handled, so that a failure there does not make the next SAVE
    // apply the same texts twice.
    m_replacements.clear();
    // The picture list is emptied only after the last change has gone through. After a failure the
    // next SAVE starts again from the first one.
    for (const PictureChange& change : std::as_const(m_pictureChanges))
        if (xlsx::replacePictures(m_file, change.sheet, change.key, change.file, true, &error, &refusal) < 0)
            return failure(QStringLiteral("The workbook was not saved."),
                           QStringLiteral("Το βιβλίο εργασίας δεν αποθηκεύτηκε."), fileDetail(refusal, m_file, error));
    m_pictureChanges.clear();
    return true;
}

// Saves nothing: changes made since the last SAVE are dropped with m_book. With LEXCELOPENED
// false, sheet() gives null, so later cell calls refuse and SAVE returns false.
void VELTOEXCEL::CLOSE() {
    m_book = xlsx::Workbook();
    ORANGE.reset();
    LEXCELOPENED = false;
}

void VELTOEXCEL::DESTROY() {
    CLOSE();
}

bool VELTOEXCEL::ADDDEFAULTWORKBOOK() {
    m_book = xlsx::Workbook();
    // The caption of the window the workbook was made in becomes its title.
    m_book.title = CPRINTTITLE;
    // With no names given, std::max still makes one sheet, so sheet() has something to return.
    for (unsigned i = 1; i <= std::max(1u, NSHEETSINNEWBOOK); ++i)
        m_book.addSheet(QStringLiteral("Sheet%1").arg(i));
    m_sheet = 0;
    return saveAs(xlsxName(CFILENAME));
}

void VELTOEXCEL::SHOWGRIDLINES() {
    if (xlsx::Sheet* s = sheet())
        s->gridLines = true;
}

void VELTOEXCEL::HIDEGRIDLINES() {
    if (xlsx::Sheet* s = sheet())
        s->gridLines = false;
}

void VELTOEXCEL::SETPAGEORIENTATION(int orientation) {
    // Only 2 means landscape; every other value gives portrait.
    if (xlsx::Sheet* s = sheet())
        s->landscape = orientation == 2;
}

void VELTOEXCEL::CHECKCOMPATIBILITY() {
    // An .xlsx file asks no compatibility question when it is opened.
}

// Kept as text and parsed at each search by workingRange(), so an address that cannot be read
// shows up only as a search that finds nothing.
void VELTOEXCEL::SETMAXRANGE(const QString& from, const QString& upTo) {
    CMAXRANGEFROM = from;
    CMAXRANGEUPTO = upTo;
}

bool VELTOEXCEL::ISEXCELBIGGERTHAN2003() const {
    // "12.0" gives 12 and true, "11.0" gives 11 and false. Without a point the first two
    // characters are read, and an empty version counts as 0.
    const qsizetype point = CVERSION.indexOf(QLatin1Char('.'));
    const int major = (point < 0 ? CVERSION.left(2) : CVERSION.left(point)).toInt();
    return major >= 12;
}

bool VELTOEXCEL::SELECTWORKSHEET(int number) {
    if (number < 1 || number > m_book.sheets().size())
        return failure(QStringLiteral("There is no worksheet %1.").arg(number),
                       QStringLiteral("Δεν υπάρχει φύλλο εργασίας %1.").arg(number));
    // Callers count sheets from 1, m_sheet from 0.
    m_sheet = number - 1;
    return true;
}

bool VELTOEXCEL::SETWORKSHEETNAME(int number, const QString& name) {
    if (number < 1 || number > m_book.sheets().size())
        return failure(QStringLiteral("There is no worksheet %1.").arg(number),
                       QStringLiteral("Δεν υπάρχει φύλλο εργασίας %1.").arg(number));
    m_book.sheets()[number - 1].name = name;
    return true;
}

// Gives null after a failed start, after CLOSE and when m_sheet is out of range, so callers have
// to test it. The pointer leads into m_book and must not be kept while the workbook or its list of
// sheets changes.
xlsx::Sheet* VELTOEXCEL::sheet() {
    if (!LEXCELOPENED || m_sheet < 0 || m_sheet >= m_book.sheets().size())
        return nullptr;
    return &m_book.sheets()[m_sheet];
}

// "A1:C3" gives A1 and C3; "B2" gives B2 twice, which makes a block of one cell.
void VELTOEXCEL::GETCELLRANGE(const QString& address, QString* first, QString* last) const {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    *first = colon < 0 ? address : address.left(colon);
    *last = colon < 0 ? address : address.mid(colon + 1);
}

std::optional<CellBlock> VELTOEXCEL::block(const QString& address) {
    QString first;
    QString last;
    GETCELLRANGE(address, &first, &last);
    const std::optional<CellRef> a = xlsx::parseCell(first);
    const std::optional<CellRef> b = xlsx::parseCell(last);
    // Tested before the address, so without a workbook the user hears about that and not about the
    // cell.
    if (!sheet()) {
        failure(QStringLiteral("No workbook is open."),
                QStringLiteral("Δεν είναι ανοικτό βιβλίο εργασίας."));
        return std::nullopt;
    }
    if (!a || !b) {
        failure(QStringLiteral("The cell address \"%1\" is not valid.").arg(address),
                QStringLiteral("Η διεύθυνση κελιών \"%1\" δεν είναι σωστή.").arg(address));
        return std::nullopt;
    }
    // The corners may come in any order: "C3:A1" gives rows 0 to 2 and columns 0 to 2. The block
    // is also kept in ORANGE as the current range.
    ORANGE = CellBlock{{std::min(a->row, b->row), std::min(a->column, b->column)},
                       {std::max(a->row, b->row), std::max(a->column, b->column)}};
    return ORANGE;
}

std::optional<CellBlock> VELTOEXCEL::writableBlock(const QString& address) {
    // SAVE does not write m_book for an opened workbook, so a cell changed here would read back as
    // changed and still never reach the file. Without a sheet the call goes on to block(), which
    // reports that no workbook is open.
    if (m_opened && sheet()) {
        failure(QStringLiteral(
                    "An opened workbook takes only text replacements; its cells stay as they are."),
                QStringLiteral("Σε ανοιγμένο βιβλίο εργασίας γίνονται μόνο αντικαταστάσεις "
                               "κειμένου· τα κελιά του μένουν ως "
                               "έχουν."),
                address);
        return std::nullopt;
    }
    return block(address);
}

// Runs change on the block row by row, with the 0-based position and the block itself, which lets
// SETCELLBORDER tell edge cells from inner ones. The work grows with the block: A1:IV65536 means
// 16,777,216 calls. False means the address was refused and no cell was touched.
template <class Change> bool VELTOEXCEL::forEachCell(const QString& address, Change change) {
    const std::optional<CellBlock> b = writableBlock(address);
    if (!b)
        return false;
    for (int row = b->first.row; row <= b->last.row; ++row)
        for (int column = b->first.column; column <= b->last.column; ++column)
            change(sheet()->cell(row, column), row, column, *b);
    return true;
}

QVariant VELTOEXCEL::GETCELLVALUE(const QString& address) {
    // A range gives the value of its top left cell alone.
    const std::optional<CellBlock> b = block(address);
    return b ? sheet()->value(b->first.row, b->first.column) : QVariant();
}

QVariant VELTOEXCEL::GETCELLVALUEBYROWANDCOLUMN(int row, int column) {
    xlsx::Sheet* s = sheet();
    // Takes row and column from 1. Numbers below 1, or no sheet, give an empty QVariant without a
    // message, unlike GETCELLVALUE.
    return s && row >= 1 && column >= 1 ? s->value(row - 1, column - 1) : QVariant();
}

QVariant VELTOEXCEL::GETCVBYRC(int row, int column) {
    return GETCELLVALUEBYROWANDCOLUMN(row, column);
}

namespace {

// The block of filled cells around a cell that empty rows and columns bound.
CellBlock currentRegion(const xlsx::Sheet& s, CellBlock region) {
    // Positions before row or column 0 count as empty, since the scans below start one step
    // outside the block.
    const auto filled = [&s](int row, int column) {
        return row >= 0 && column >= 0 && !s.value(row, column).isNull();
    };
    // Widens the block until a whole pass adds nothing. From B2 in a filled A1:C4 the first pass
    // reaches A1:C3, the second A1:C4, and the third ends the loop. The lambdas hold region by
    // reference, so each test already sees the edges moved before it in the same pass.
    for (bool grown = true; grown;) {
        grown = false;
        const auto rowHas = [&](int row) {
            // Going one column past both sides lets a filled cell that touches the block only at a
            // corner join it.
            for (int c = region.first.column - 1; c <= region.last.column + 1; ++c)
                if (filled(row, c))
                    return true;
            return false;
        };
        const auto columnHas = [&](int column) {
            for (int r = region.first.row - 1; r <= region.last.row + 1; ++r)
                if (filled(r, column))
                    return true;
            return false;
        };
        if (region.first.row > 0 && rowHas(region.first.row - 1)) {
            --region.first.row;
            grown = true;
        }
        if (rowHas(region.last.row + 1)) {
            ++region.last.row;
            grown = true;
        }
        if (region.first.column > 0 && columnHas(region.first.column - 1)) {
            --region.first.column;
            grown = true;
        }
        if (columnHas(region.last.column + 1)) {
            ++region.last.column;
            grown = true;
        }
    }
    return region;
}

} // namespace

// Measures the filled region around the address, not the address itself: B2 in a filled A1:C4
// gives 3. An empty cell with no filled neighbours gives 1, and an address that cannot be used
// gives 0.
int VELTOEXCEL::COLUMNCOUNT(const QString& address) {
    const std::optional<CellBlock> b = block(address);
    if (!b)
        return 0;
    const CellBlock region = currentRegion(*sheet(), *b);
    return region.last.column - region.first.column + 1;
}

// Works as COLUMNCOUNT does, by rows: B2 in a filled A1:C4 gives 4.
int VELTOEXCEL::ROWCOUNT(const QString& address) {
    const std::optional<CellBlock> b = block(address);
    if (!b)
        return 0;
    const CellBlock region = currentRegion(*sheet(), *b);
    return region.last.row - region.first.row + 1;
}

// Every cell of the range gets the same value; different values take one call for each cell.
bool VELTOEXCEL::SETCELLVALUE(const QString& address, const QVariant& value) {
    return forEachCell(address,
                       [&value](xlsx::Cell& c, int, int, const CellBlock&) { c.value = value; });
}

bool VELTOEXCEL::SETCELLNUMBERFORMAT(const QString& address, const QString& format) {
    return forEachCell(address, [&format](xlsx::Cell& c, int, int, const CellBlock&) {
        c.style.numberFormat = format;
    });
}

bool VELTOEXCEL::SETCELLFONTNAME(const QString& address, const QString& name) {
    return forEachCell(
        address, [&name](xlsx::Cell& c, int, int, const CellBlock&) { c.style.fontName = name; });
}

bool VELTOEXCEL::SETCELLFONTSIZE(const QString& address, int size) {
    return forEachCell(
        address, [size](xlsx::Cell& c, int, int, const CellBlock&) { c.style.fontSize = size; });
}

bool VELTOEXCEL::SETCELLFONTBOLD(const QString& address, bool on) {
    return forEachCell(address,
                       [on](xlsx::Cell& c, int, int, const CellBlock&) { c.style.bold = on; });
}

bool VELTOEXCEL::SETCELLFONTITALIC(const QString& address, bool on) {
    return forEachCell(address,
                       [on](xlsx::Cell& c, int, int, const CellBlock&) { c.style.italic = on; });
}

bool VELTOEXCEL::SETCELLFONTUNDERLINE(const QString& address, bool on) {
    return forEachCell(address,
                       [on](xlsx::Cell& c, int, int, const CellBlock&) { c.style.underline = on; });
}

bool VELTOEXCEL::SETCELLFOREGROUND(const QString& address, int color) {
    return forEachCell(address, [color](xlsx::Cell& c, int, int, const CellBlock&) {
        c.style.fontColor = rgbOf(color);
    });
}

bool VELTOEXCEL::SETCELLBACKGROUND(const QString& address, int color) {
    // The number comes in the system's blue-first order and is turned round before it is stored,
    // as for the font colour.
    return forEachCell(address, [color](xlsx::Cell& c, int, int, const CellBlock&) {
        c.style.fillColor = rgbOf(color);
    });
}

bool VELTOEXCEL::SETCELLWRAPTEXT(const QString& address, bool on) {
    return forEachCell(address,
                       [on](xlsx::Cell& c, int, int, const CellBlock&) { c.style.wrap = on; });
}

bool VELTOEXCEL::SETCELLMERGETEXT(const QString& address, bool on) {
    const std::optional<CellBlock> b = writableBlock(address);
    if (!b)
        return false;
    QList<CellBlock>& merges = sheet()->merges;
    // Two blocks overlap when they share at least one row and one column: A1:C1 and B1:D1 share B1
    // and C1.
    const auto overlaps = [&b](const CellBlock& m) {
        return m.first.row <= b->last.row && b->first.row <= m.last.row &&
               m.first.column <= b->last.column && b->first.column <= m.last.column;
    };
    // Merges that overlap the block go first whether on is true or false, so a new merge never
    // crosses an old one, and false simply unmerges. An old merge goes as a whole, even when the
    // block covers only part of it.
    merges.removeIf(overlaps);
    // A block of one cell has nothing to merge, so no entry is added and the call still succeeds.
    if (on && (b->first.row != b->last.row || b->first.column != b->last.column))
        merges.append(*b);
    return true;
}

bool VELTOEXCEL::SETCELLORIENTATION(const QString& address, int orientation) {
    // The code is translated once here, so each cell gets a plain angle.
    const int rotation = rotationOf(orientation);
    return forEachCell(address, [rotation](xlsx::Cell& c, int, int, const CellBlock&) {
        c.style.rotation = rotation;
    });
}

bool VELTOEXCEL::SETHORIZONTALALIGNMENT(const QString& address, int alignment) {
    const int h = horizontalOf(alignment);
    return forEachCell(address,
                       [h](xlsx::Cell& c, int, int, const CellBlock&) { c.style.hAlign = h; });
}

bool VELTOEXCEL::SETVERTICALALIGNMENT(const QString& address, int alignment) {
    const int v = verticalOf(alignment);
    return forEachCell(address,
                       [v](xlsx::Cell& c, int, int, const CellBlock&) { c.style.vAlign = v; });
}

bool VELTOEXCEL::SETCOLUMNWIDTH(const QString& address, int width) {
    const std::optional<CellBlock> b = writableBlock(address);
    if (!b)
        return false;
    // A width belongs to the whole column, so the rows of the address play no part: B2:C5 sets
    // columns 1 and 2, counted from 0.
    for (int column = b->first.column; column <= b->last.column; ++column)
        sheet()->columnWidths[column] = width;
    return true;
}

bool VELTOEXCEL::SETROWHEIGHT(const QString& address, int height) {
    const std::optional<CellBlock> b = writableBlock(address);
    if (!b)
        return false;
    // Heights go by row alone: B2:C5 sets rows 1 to 4, counted from 0.
    for (int row = b->first.row; row <= b->last.row; ++row)
        sheet()->rowHeights[row] = height;
    return true;
}

bool VELTOEXCEL::SETCELLAUTOFIT(const QString& address) {
    const std::optional<CellBlock> b = writableBlock(address);
    if (!b)
        return false;
    sheet()->autoFitColumns(*b);
    return true;
}

bool VELTOEXCEL::SETCELLBORDER(const QString& address, int index, int lineStyle, int color,
                               int weight) {
    const xlsx::Border border{lineOf(lineStyle, weight), rgbOf(color)};
    return forEachCell(address, [&](xlsx::Cell& c, int row, int column, const CellBlock& b) {
        xlsx::Border* edges = c.style.borders;
        // index chooses lines of the block, not of each cell: 7 to 10 draw its outer edges, 11 and
        // 12 the lines inside. Any other index changes nothing, and the call still returns true.
        switch (index) {
        case 7: // left edge of the block
            if (column == b.first.column)
                edges[xlsx::EdgeLeft] = border;
            break;
        case 8: // top edge
            if (row == b.first.row)
                edges[xlsx::EdgeTop] = border;
            break;
        case 9: // bottom edge
            if (row == b.last.row)
                edges[xlsx::EdgeBottom] = border;
            break;
        case 10: // right edge
            if (column == b.last.column)
                edges[xlsx::EdgeRight] = border;
            break;
        case 11: // lines between the columns
            // A line between two cells is stored on both of them, so the neighbours agree. Over
            // A1:C1, A1 gets its right edge, B1 both and C1 its left.
            if (column < b.last.column)
                edges[xlsx::EdgeRight] = border;
            if (column > b.first.column)
                edges[xlsx::EdgeLeft] = border;
            break;
        case 12: // lines between the rows
            if (row < b.last.row)
                edges[xlsx::EdgeBottom] = border;
            if (row > b.first.row)
                edges[xlsx::EdgeTop] = border;
            break;
        default:
            break;
        }
    });
}

bool VELTOEXCEL::SETCELLFULLBORDER(const QString& address, int lineStyle, int color, int weight) {
    // Top, right, bottom, left. Stopping at the first failure reports a bad address once and not
    // four times.
    for (const int index : {8, 10, 9, 7})
        if (!SETCELLBORDER(address, index, lineStyle, color, weight))
            return false;
    return true;
}

bool VELTOEXCEL::SETCELLFULLBORDERINSIDE(const QString& address, int lineStyle, int color,
                                         int weight) {
    // The outer edges come first, then the lines between columns and between rows. For a single
    // cell the last two calls draw nothing.
    if (!SETCELLFULLBORDER(address, lineStyle, color, weight))
        return false;
    return SETCELLBORDER(address, 11, lineStyle, color, weight) &&
           SETCELLBORDER(address, 12, lineStyle, color, weight);
}

bool VELTOEXCEL::SETCELLFULLCENTERED(const QString& address) {
    // Centre is 3 in horizontalOf but 2 in verticalOf.
    return SETHORIZONTALALIGNMENT(address, 3) && SETVERTICALALIGNMENT(address, 2);
}

bool VELTOEXCEL::SETMULTIPLECELLSVALUES(const QList<QVariantList>& rows) {
    // Each row holds the address, value, column width, row height, horizontal alignment, vertical
    // alignment and number format, in that order. A short row is allowed: value() past the end
    // gives an invalid QVariant, and that setting is skipped. When a row fails, the rows before it
    // stay written.
    for (const QVariantList& row : rows) {
        const QString address = row.value(0).toString();
        if (row.value(6).isValid() && !SETCELLNUMBERFORMAT(address, row.value(6).toString()))
            return false;
        if (!SETCELLVALUE(address, row.value(1)))
            return false;
        // The results are not tested from here on, because the same address has just passed in
        // SETCELLVALUE.
        if (row.value(2).isValid())
            SETCOLUMNWIDTH(address, row.value(2).toInt());
        if (row.value(3).isValid())
            SETROWHEIGHT(address, row.value(3).toInt());
        if (row.value(4).isValid())
            SETHORIZONTALALIGNMENT(address, row.value(4).toInt());
        if (row.value(5).isValid())
            SETVERTICALALIGNMENT(address, row.value(5).toInt());
    }
    return true;
}

std::optional<CellBlock> VELTOEXCEL::workingRange() const {
    const std::optional<CellRef> a = xlsx::parseCell(CMAXRANGEFROM);
    const std::optional<CellRef> b = xlsx::parseCell(CMAXRANGEUPTO);
    if (!a || !b)
        return std::nullopt;
    // The corners are not put in order as in block(), so SETMAXRANGE has to be given the top left
    // one first.
    return CellBlock{*a, *b};
}

// Compares texts as displayText gives them, ignoring case and matching inside longer ones, so
// values that are not text can be found too. A hit becomes the current range in ORANGE; a miss
// leaves ORANGE as it was.
bool VELTOEXCEL::SEARCH(const QVariant& what) {
    xlsx::Sheet* s = sheet();
    const std::optional<CellBlock> range = workingRange();
    const QString needle = xlsx::Sheet::displayText(what);
    if (!s || !range || needle.isEmpty())
        return false;
    // Walks the cells the sheet holds and not the range, so the default range of 256 by 65536
    // costs nothing for places without a cell.
    for (auto it = s->cells.cbegin(); it != s->cells.cend(); ++it) {
        const auto [row, column] = it.key();
        if (row < range->first.row || row > range->last.row || column < range->first.column ||
            column > range->last.column)
            continue;
        if (xlsx::Sheet::displayText(it->value).contains(needle, Qt::CaseInsensitive)) {
            ORANGE = CellBlock{{row, column}, {row, column}};
            return true;
        }
    }
    return false;
}

void VELTOEXCEL::SEARCHANDREPLACETEXT(const QString& what, const QString& replacement) {
    // Searching first means the warning about length appears only when there is something to
    // replace.
    if (!SEARCH(what))
        return;
    // A merged value is at most 255 characters, as Excel's replace takes it; the user is told.
    if (replacement.size() > 255) {
        SHOW255CHARSREPLACEMESSAGE();
        // Of a text of 300 characters the last 45 are lost.
        SEARCHANDREPLACETEXT_TESTING(what, replacement.left(255));
        return;
    }
    SEARCHANDREPLACETEXT_TESTING(what, replacement);
}

void VELTOEXCEL::SHOW255CHARSREPLACEMESSAGE() {
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("The information content for the replacement, has more than 255 characters. "
                                       "The first 255 characters will be used.")
                      : QStringLiteral("Το περιεχόμενο της πληροφορίας προς αντικατάσταση, έχει περισσότερους από 255 "
                                       "χαρακτήρες. Θα χρησιμοποιηθούν οι πρώτοι 255 χαρακτήρες."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// Replaces every occurrence in each text cell of the working range, ignoring case. Cells of other
// types keep their value, even if SEARCH found the text in one of them.
void VELTOEXCEL::SEARCHANDREPLACETEXT_TESTING(const QString& what, const QString& replacement) {
    xlsx::Sheet* s = sheet();
    const std::optional<CellBlock> range = workingRange();
    if (!s || !range || what.isEmpty())
        return;
    for (auto it = s->cells.begin(); it != s->cells.end(); ++it) {
        const auto [row, column] = it.key();
        if (row < range->first.row || row > range->last.row || column < range->first.column ||
            column > range->last.column || it->value.typeId() != QMetaType::QString)
            continue;
        QString text = it->value.toString();
        if (text.contains(what, Qt::CaseInsensitive))
            it->value = text.replace(what, replacement, Qt::CaseInsensitive);
    }
    // Changing m_book lets later searches see the new text, but SAVE does not write m_book for an
    // opened workbook. The pair is queued so that SAVE can apply it to the file.
    if (m_opened)
        m_replacements.append(qMakePair(what, replacement));
}

bool VELTOEXCEL::SEARCHANDREPLACEIMAGE(const QString& alternativeText, const QString& pictureFile) {
    xlsx::Sheet* s = sheet();
    if (!s)
        return false;
    const QString key = alternativeText.trimmed();
    // In a workbook built here the matching pictures only need their new file name, and the next
    // SAVE writes them. The key is compared whole, without outer blanks and ignoring case.
    if (!m_opened) {
        int matched = 0;
        for (xlsx::Picture& picture : s->pictures)
            if (picture.description.trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                picture.file = pictureFile;
                ++matched;
            }
        return matched > 0;
    }
    QString error;
    office::Refusal refusal = office::Refusal::None;
    const int matched = xlsx::replacePictures(m_file, m_sheet, key, pictureFile, false, &error, &refusal);
    if (matched < 0)
        return failure(QStringLiteral("The pictures of the workbook could not be read."),
                       QStringLiteral("Δεν ήταν δυνατή η ανάγνωση των εικόνων του βιβλίου εργασίας."),
                       fileDetail(refusal, m_file, error));
    // The sheet is stored with the change, since another one may be selected before SAVE applies
    // it. Without a match nothing is queued and the caller gets false.
    if (matched > 0)
        m_pictureChanges.append({m_sheet, key, pictureFile});
    return matched > 0;
}

// Counts columns from 1: 1 gives A, 27 gives AA and 256 gives IV, the last one allowed. Above that
// the user is told and the text comes back empty; below 1 it comes back empty without a message.
QString GETEXCELCOLUMNID(int column) {
    if (column > 256) {
        if (GLFORCEENGLISH)
            MSGBOX(QStringLiteral("Caution"),
                   QStringLiteral("You have passed a column index with value : ") +
                       QString::number(column) + CR +
                       QStringLiteral("Microsoft Excel supports up to 256 columns"),
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
        else
            MSGBOX(QStringLiteral("Προσοχή"),
                   QStringLiteral("Εχετε περάσει δείκτη κολώνας με τιμή : ") +
                       QString::number(column) + CR +
                       QStringLiteral("Το Microsoft Excel υποστηρίζει μέχρι 256 κολώνες"),
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return {};
    }
    if (column < 1)
        return {};
    return xlsx::columnLetters(column - 1);
}
