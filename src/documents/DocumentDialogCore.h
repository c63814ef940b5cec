// VELTODOCDIALOGCORE: everything of the document record dialog that does not
// depend on its layout. A document link is a row of a document table (for
// the patient: Documents) holding the full path of a file or folder, its date,
// doctor, category and comment, against one master record. The core finds
// the owner kind (from the application identifier and the opening window's
// class), asks the application object for users, categories, rights and the
// master's name, checks and saves the row, and runs the ways of linking a
// file. It reaches its controls only through the references the form hands
// it (OCONTROL_...).
//
// Opening (the page windows' row editors): OPEN(mode, master, key, key column),
// or INIT(extra) with the extra of the callers:
//   an integer: the owner kind, opened as a tool (mode 1, the master picked inside);
//   {mode, master id, document id or 0, key column[, owner class]}.
// A dialog that finds no owner kind says so and is not shown (INIT false).
// Afterwards LOKPRESSED tells whether OK saved, NMASTERID and NDETAILID
// the master and the row saved.
//
// Saving: a new document is one INSERT with every column, in one transaction
// with its activity-log entry, its key from its own insert; an edit writes
// the changed columns only while the stored row is as read; view mode never
// writes. Rights fail closed: an application object that does not answer
// the rights question gives no right to save.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "documents/LinkWays.h"
#include "framework/RecordRow.h"
#include "framework/VeltoDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RIGHTSLE;

class VELTODOCDIALOGCORE : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(QVariant NMASTERID READ masterIdValue)
    Q_PROPERTY(QVariant NDETAILID READ detailIdValue)
    Q_PROPERTY(int NUSERACTION MEMBER NUSERACTION)
public:
    // --- the data model
    int NUSERACTION = 0;
    qint64 NMASTERID = 0;
    QString CRELFIELDNAME;
    qint64 NDETAILID = 0;
    int NDETAILRECNO = 0;
    QString CKEYFIELDNAME;
    int NKEYFIELDORDER = 0;
    QString SVELTODOCDIALOGOWNER;
    bool LCALLEDASTOOL = false;
    int NMASTERLINK = 0;
    QVariantList AARRAY_USERS;
    QVariantList AARRAY_CATEGORIES;
    qint64 NCURRENTUSERID = 0;
    bool LSHOWCREATEFOLLOWUP = false;
    bool LSHOWGENERATEBUTTON = false;
    QString CTEXT_DATE, CTEXT_USER, CTEXT_CATEGORY, CTEXT_MASTER, CTEXT_FILE, CTEXT_COMMENTS;
    QString CTABLENAME;
    QString CFIELD_ID, CFIELD_MASTERID, CFIELD_DATE, CFIELD_USERID, CFIELD_CATEGORYID, CFIELD_FILE,
        CFIELD_COMMENTS;
    int NUDP_TABLEID = 0;
    QString CFIELD_PERSONAL;
    QString CAUTOFILENAME;
    QString CINSERTINTO;
    bool LOKPRESSED = false;
    QString SAPPMETHODINFOUSER, SAPPMETHODINFOCATEG, SAPPMETHODINFOSECURITY, SAPPMETHODINFOSUGGEST,
        SAPPMETHODGETMASTERNAME;
    bool LCANSEEONLYSELFDOCS = false;
    bool LCANNOTEDITDOCS = false;
    bool LSUGGESTOPENEDDOCUMENT = false;
    int NFLDLEN_FILENAME = 200;
    int NFLDLEN_COMMENTS = 80;
    bool LONLYMEDIAFILES = false;
    SearchFolders m_searchFolders;
    QString& CSEARCHDOCUMENTSDIRECTORY = m_searchFolders.documents;
    QString& CSEARCHEMAILSDIRECTORY = m_searchFolders.emails;
    QString& CSEARCHSCANNEDDOCUMENTSDIRECTORY = m_searchFolders.scanned;
    QString CSEARCHFILETYPE = QStringLiteral("*.*");
    QWidget* ODOCUMENTSDIALOG = nullptr;

    // --- the form's controls, handed over by the form
    QWidget* OCONTROL_GROUPBOX1 = nullptr;
    QCheckBox* OCONTROL_CREATEFOLLOWUP = nullptr;
    QPushButton* OCONTROL_GENERATEBUTTON = nullptr;
    RIGHTSLE* OCONTROL_DOCDATE = nullptr;
    QComboBox* OCONTROL_DOCUSERID = nullptr;
    QLineEdit* OCONTROL_DOCFILE = nullptr;
    QComboBox* OCONTROL_DOCCATEGORYID = nullptr;
    QLineEdit* OCONTROL_DOCCOMMENTS = nullptr;
    RIGHTSLE* OCONTROL_DOCMASTERID = nullptr;
    QLineEdit* OCONTROL_DOCMASTERNAME = nullptr;
    QPushButton* OCONTROL_DOCMASTERBUTTON = nullptr;
    QCheckBox* OCONTROL_PERSONAL = nullptr;
    QPushButton* OCONTROL_DOCMASTERBOOKINGSBUTTON = nullptr;
    QPushButton* OCONTROL_OKBUTTONSTANDARD = nullptr;
    QPushButton* OCONTROL_CANCELBUTTON = nullptr;
    QPushButton* OCONTROL_OKBUTTONTOOL = nullptr;
    QPushButton* OCONTROL_LINKFILELASTBUTTON = nullptr;
    QPushButton* OCONTROL_LINKFILEOPENEDBUTTON = nullptr;
    QPushButton* OCONTROL_LINKFILEBUTTON = nullptr;
    QPushButton* OCONTROL_OPENRELATIVEFILEBUTTON = nullptr;
    QLabel* OCONTROL_TXTDATE = nullptr;
    QLabel* OCONTROL_TXTUSER = nullptr;
    QLabel* OCONTROL_TXTMASTER = nullptr;
    QLabel* OCONTROL_TXTCATEGORY = nullptr;
    QLabel* OCONTROL_TXTCOMMENTS = nullptr;

    // --- opening
    Q_INVOKABLE bool OPEN(int mode, const QVariant& master, const QVariant& key, const QString& keyColumn);
    bool INIT(const QVariant& extra);
    void PREINIT(const QVariant& extra);
    // False (after the message) when no owner kind was found.
    virtual bool POSTINIT(const QVariant& extra);

    // --- owner kind, data info, application object (owner kinds)
    void SETMASTERLINK();
    void SETDATAINFO();
    void SETAPPMETHODS();
    void SETAPPLICATIONINFO();
    void SETCOMBOARRAYS();
    bool ISFIELDPERSONALAVAILABLE() const;
    void CONTROLPERSONALCHECKBOX();
    void MASTERSELECTBYNAME();
    void MASTERSELECTBYID();
    void MASTERGETNAME();
    void MASTERCLEARNAME();

    // --- life cycle and checks
    void SETCAPTIONS();
    void SETACTIONS();
    virtual void SETSELECTBUTTONS() {}
    void CONTROLSECURITY();
    void CONTROLMASTERLINK();
    void CONTROLGENERATEBUTTON();
    void CONTROLCREATEFOLLOWUP();
    void SETINITIALVALUES();
    void SETDEFAULTVALUES();
    void SETINITIALFOCUS();
    void REGISTRYLOAD();
    void EDITFOCUSCHANGE(QWidget* control, bool gained) override;
    bool DATAVALIDATION();
    bool ISEXTENSIONVALID(const QString& extension, int mode) const;
    void EXECUTE(int kind);
    bool DATAVALIDATION_SEARCHDIRECTORY(int kind);
    bool CONFIRM_VALIDFOLDER(int kind);
    void UPDATEGENERALSETTINGS(int kind);

    // --- the row
    void DATASERVEROPEN();
    void DATASERVERCLOSE();
    bool DATALOAD();
    bool DATASAVE();
    bool DATAAPPEND();
    virtual void DATALOADEXTRA() {}
    virtual void DATASAVEEXTRA() {}
    virtual void DATAAPPENDEXTRA() {}
    void CREATEFOLLOWUPENTRY();

    // --- the ways of linking a file (they fill the file field only)
    void SELECTFILEDIRECT();
    void SELECTFOLDER();
    void SELECTFILELASTSAVED(int kind);
    void SCANDOCUMENT();

public Q_SLOTS:
    void OKBUTTON();
    void OKSAMEBUTTON();
    void CANCELBUTTON();
    void OKBUTTONTOOL() { OKBUTTON(); }
    void OKBUTTONSTANDARD() { OKBUTTON(); }
    void LINKFILEBUTTON();
    void LINKFILELASTBUTTON();
    void LINKFILEOPENEDBUTTON();
    void GENERATEBUTTON();
    void OPENRELATIVEFILEBUTTON();
    void SYMBOLSBUTTON();
    void reject() override { CANCELBUTTON(); }

public:
    // The file field's value, and a path put into it in its stored form.
    QString documentFile() const;
    void setDocumentFile(const QString& path);

protected:
    explicit VELTODOCDIALOGCORE(QWidget* owner);
    void done(int result) override;
    QVariant masterIdValue() const { return NMASTERID; }
    QVariant detailIdValue() const { return NDETAILID; }
    // Calls an operation of the application object that takes no argument
    // (or one); invalid when it has none.
    QVariant callApplication(const QString& method, const QVariant& argument = QVariant(), bool withArgument = false) const;
    bool applicationHas(const QString& method) const;
    qint64 comboId(QComboBox* combo) const;
    void selectComboId(QComboBox* combo, qint64 id);

private:
    bool insertRow();
    bool writeRow();
    void closeData();

    RecordRow m_row;
    // The row's values the controls were filled from (upper-case columns):
    // what an edit changed is told against them, also once the row read is
    // renewed after the conflict question.
    QHash<QString, QVariant> m_shownValues;
    bool m_dataClosed = false;
};

// The id of a list row {name, id}.
qint64 documentListId(const QVariant& value);
