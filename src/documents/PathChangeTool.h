// DLGDOCPATHCHANGETOOL: rewrites the beginning of the stored paths of linked
// documents and templates when their folder moves. The user types the stored
// folder and the new one, chooses whether files in subfolders go too,
// confirms, and the tool rewrites every matching path of every table of the
// document table list (the patient documents first, then the template
// tables that the database holds) and says how many it changed.
//
// The SQL way runs as one transaction: either every matching path is
// rewritten or none is. A row is written only where it still holds the path
// that was read, and only rows really written are counted. The DBF way walks
// the template DBF tables with a test of our own over each record.
#pragma once

#include <QList>
#include <QString>

#include "framework/VeltoDialog.h"

class QLineEdit;
class QRadioButton;

// One table whose paths the tool rewrites.
struct DocumentTableInfo {
    QString caption;
    QString table;        // the SQL table, or the DBF file's base name
    QString masterCaption;
    QString keyColumn;
    QString masterColumn;
    QString dateColumn;
    QString pathColumn;
    QString commentColumn;
    int kind = 0;
    QString dateColumnAgain;
};

// The SQL tables with stored paths, built anew on each call.
QList<DocumentTableInfo> GETDOCUMENTSTABLESINFO();
// The DBF tables of the templates with stored paths.
QList<DocumentTableInfo> documentDbfTablesInfo();

class DLGDOCPATHCHANGETOOL : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(QString EXISTINGPATH READ EXISTINGPATH WRITE setEXISTINGPATH)
    Q_PROPERTY(QString DESIRABLEPATH READ DESIRABLEPATH WRITE setDESIRABLEPATH)
public:
    explicit DLGDOCPATHCHANGETOOL(QWidget* owner = nullptr);

    QString CEXISTINGPATH;
    QString CDESIRABLEPATH;
    bool LINCLUDESUBDIRECTORIES = true;
    int NEXISTINGPATHLENGTH = 0;
    int NCOUNTREPLACEDFILES = 0;
    // The templates are kept in DBF tables in this folder instead of the database.
    bool LDBFSTORAGE = false;
    QString CDBFFOLDER;

    QString EXISTINGPATH() const;
    void setEXISTINGPATH(const QString& path);
    QString DESIRABLEPATH() const;
    void setDESIRABLEPATH(const QString& path);

    void SETDEFAULTVALUES();
    void VELTOTRANSLATE();
    bool DATAVALIDATION();
    bool EXECUTECONFIRM();
    bool EXECUTE();
    bool EXECUTE_SQL();
    bool EXECUTE_DBF();
    void SHOWFINALUSERMESSAGE();

    // The folder trimmed and ending in its own separator: "/" for a path of
    // this system, a backslash for one written the Windows way ("C:" gives "C:\\").
    static QString ADJUSTPATH(const QString& path);
    // Whether the path may change: any below the stored folder, or only a
    // file right in it (no separator of either kind after the folder).
    bool CANEDITFILENAME(const QString& path) const;
    // The new folder and the rest of the path, with the new folder's separators.
    QString CREATENEWFILENAME(const QString& path) const;

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    QLineEdit* m_existing = nullptr;
    QLineEdit* m_desirable = nullptr;
    QRadioButton* m_include = nullptr;
    QRadioButton* m_notInclude = nullptr;
};
