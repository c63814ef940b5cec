// VELTOEXCEL: one workbook and its current worksheet, filled and formatted
// cell range by cell range and saved as an .xlsx file, which SHOW opens with
// the desktop's spreadsheet program. It stands where the system drove a
// running spreadsheet application; live automation of such a program is not
// offered. Addresses are A1 texts ("B3", "A1:F20").
//
//   VELTOEXCEL excel;
//   excel.INIT(QVariantList{workbookName, textFile}); // text mode
//   if (!excel.LEXCELOPENED) return;
//   excel.SETCELLFONTBOLD("A1:F1", true); excel.SAVE(); excel.SHOW();
//
// Every failure shows a message that says what failed and gives false.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/office/XlsxWorkbook.h"

// The delimiter and the format code of the text files a workbook is made from.
inline const QChar EXCEL_TEXT_DELIMITER = QLatin1Char('|');
inline constexpr int EXCEL_TEXT_FORMAT = 6;

class VELTOEXCEL {
public:
    VELTOEXCEL() = default;
    virtual ~VELTOEXCEL() = default;
    VELTOEXCEL(const VELTOEXCEL&) = delete;
    VELTOEXCEL& operator=(const VELTOEXCEL&) = delete;

    // No parameters (or anything not a list) or two: text mode; one: open a
    // workbook; three or more: a new workbook {file, sheet names, caption}.
    void INIT(const QVariant& params = QVariant());

    void SHOW();
    void HIDE();
    void MAXIMIZE();
    bool SAVE();
    void CLOSE();
    void DESTROY();
    bool ADDDEFAULTWORKBOOK();
    void SHOWGRIDLINES();
    void HIDEGRIDLINES();
    void SETPAGEORIENTATION(int orientation);
    void CHECKCOMPATIBILITY();
    void SETMAXRANGE(const QString& from, const QString& upTo);
    bool ISEXCELBIGGERTHAN2003() const;
    virtual bool SELECTWORKSHEET(int sheet);
    virtual bool SETWORKSHEETNAME(int sheet, const QString& name);

    virtual void GETCELLRANGE(const QString& address, QString* first, QString* last) const;
    virtual QVariant GETCELLVALUE(const QString& address);
    virtual QVariant GETCELLVALUEBYROWANDCOLUMN(int row, int column);
    virtual QVariant GETCVBYRC(int row, int column);
    virtual int COLUMNCOUNT(const QString& address);
    virtual int ROWCOUNT(const QString& address);

    virtual bool SETCELLVALUE(const QString& address, const QVariant& value);
    virtual bool SETCELLNUMBERFORMAT(const QString& address, const QString& format);
    virtual bool SETCELLFONTNAME(const QString& address, const QString& name);
    virtual bool SETCELLFONTSIZE(const QString& address, int size);
    virtual bool SETCELLFONTBOLD(const QString& address, bool on);
    virtual bool SETCELLFONTITALIC(const QString& address, bool on);
    virtual bool SETCELLFONTUNDERLINE(const QString& address, bool on);
    virtual bool SETCELLFOREGROUND(const QString& address, int color);
    virtual bool SETCELLBACKGROUND(const QString& address, int color);
    virtual bool SETCELLWRAPTEXT(const QString& address, bool on);
    virtual bool SETCELLMERGETEXT(const QString& address, bool on);
    virtual bool SETCELLORIENTATION(const QString& address, int orientation);
    virtual bool SETHORIZONTALALIGNMENT(const QString& address, int alignment);
    virtual bool SETVERTICALALIGNMENT(const QString& address, int alignment);
    virtual bool SETCOLUMNWIDTH(const QString& address, int width);
    virtual bool SETROWHEIGHT(const QString& address, int height);
    virtual bool SETCELLAUTOFIT(const QString& address);
    virtual bool SETCELLBORDER(const QString& address, int index, int lineStyle, int color,
                               int weight);
    virtual bool SETCELLFULLBORDER(const QString& address, int lineStyle, int color, int weight);
    virtual bool SETCELLFULLBORDERINSIDE(const QString& address, int lineStyle, int color,
                                         int weight);
    virtual bool SETCELLFULLCENTERED(const QString& address);
    // Rows of {address, value, column width, row height, horizontal and
    // vertical alignment, number format}; invalid entries 3 to 7 are skipped.
    virtual bool SETMULTIPLECELLSVALUES(const QList<QVariantList>& rows);

    virtual bool SEARCH(const QVariant& what);
    virtual void SEARCHANDREPLACETEXT(const QString& what, const QString& replacement);
    void SEARCHANDREPLACETEXT_TESTING(const QString& what, const QString& replacement);
    virtual bool SEARCHANDREPLACEIMAGE(const QString& alternativeText, const QString& pictureFile);

    void SHOWINITERRORMESSAGE(const QString& detail);
    // A merged value longer than 255 characters is cut to them.
    void SHOW255CHARSREPLACEMESSAGE();

    QString CPRINTTITLE;
    QString CFILENAME;
    unsigned NSHEETSINNEWBOOK = 0;
    int NFILETYPE = 0;
    QString CPASSWORD;
    QString CWRITEPASSWORD;
    bool LREADONLYRECOM = false;
    bool LCREATEBACKUP = false;
    int NACCESSMODE = 0;
    int NCONFLICTRESOL = 0;
    bool LADDTORECENT = false;
    bool LEXCELOPENED = false;
    QStringList ASHEETS;
    QString CMAXRANGEFROM = QStringLiteral("A1");
    QString CMAXRANGEUPTO = QStringLiteral("IV65536");
    // The version of the workbook format written (.xlsx of the 2007 format and later).
    QString CVERSION = QStringLiteral("16.0");
    // The range the last cell operation addressed.
    std::optional<xlsx::CellBlock> ORANGE;

    // The file SAVE writes and SHOW opens; after SHOW, the user's copy of a
    // workbook made here (empty when the user did not keep it).
    QString savedFile() const { return m_file; }
    xlsx::Workbook& workbook() { return m_book; }
    int currentSheet() const { return m_sheet; }

protected:
    virtual void INITCLASSVARIABLES(const QVariantList& params);
    void setSaveSettings();
    // Reads the text file into the workbook; false (after the message) when it cannot.
    bool openTextFile(const QString& textFile);
    // Saves the workbook under `file`, which becomes the file SAVE writes.
    bool saveAs(const QString& file);
    // The file name a workbook is written under: an ".xls" name becomes ".xlsx".
    static QString xlsxName(const QString& file);
    // The default names: the temporary folder, "TolvarTmp" and the extension.
    static QString defaultFile(const QString& extension);
    // Shows a failure of the workbook (what failed); always false.
    bool failure(const QString& english, const QString& greek,
                 const QString& detail = QString()) const;

    xlsx::Workbook m_book;
    int m_sheet = 0;
    QString m_file;
    // An opened workbook keeps its own file: SAVE carries the text replacements into it.
    bool m_opened = false;
    // A workbook made here from a text file, in a private file until SHOW hands it over.
    bool m_private = false;
    QList<QPair<QString, QString>> m_replacements;
    struct PictureChange {
        int sheet;
        QString key;
        QString file;
    };
    QList<PictureChange> m_pictureChanges;

private:
    std::optional<xlsx::CellBlock> block(const QString& address);
    // The block of a change; none (after the message) in an opened workbook.
    std::optional<xlsx::CellBlock> writableBlock(const QString& address);
    // Applies `change` to every cell of the addressed block.
    template <class Change> bool forEachCell(const QString& address, Change change);
    xlsx::Sheet* sheet();
    std::optional<xlsx::CellBlock> workingRange() const;
};

// The column letters of column n (1 A, 27 AA, 256 IV); above 256 a message and "".
QString GETEXCELCOLUMNID(int column);
