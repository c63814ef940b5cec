// DOCTMPLGENERATOR: makes one new document from a document template. It takes
// the template's settings (a template row, or values handed in), checks the
// template file, asks for the merge values, names the new file (automatically
// from the owner record, or through a save dialog), copies the template to
// it, fills the merge symbols through the Office-file layer (.docx and .odt,
// .xlsx, .pptx; header and footer documents joined to a .docx) or, for an
// e-mail template (.eml), into a new message for the mail program, and opens
// the result through the safe opener. One object serves one generation.
//
// Naming: folder + [prefix "_"] + owner mark + owner id (6 digits) + "_" +
// sequence (4 digits) + "." + the template's extension. The prefix keeps only
// letters, digits, "_" and "-", the mark is "@" or "#" (anything else keeps
// those characters alone), so the name never leaves the folder. The sequence
// is one more than the highest number of the stem's files, and the file is
// created exclusively: a number another generation took meanwhile gives the
// next one. Past 9999 nothing is made.
//
// Binary Office files (.doc .xls .ppt .msg and their templates) cannot be
// written here: the generation says so and writes nothing; so does a
// Publisher file (.pub), through the Publisher merge, and an Office template
// that cannot be read (under a password, a zip bomb), naming the template. A generation that
// fails, is declined or is not merged leaves CTARGETFILE empty and removes the
// file it made.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class DOCTMPLGENERATOR {
public:
    explicit DOCTMPLGENERATOR(QWidget* owner);

    // --- results
    QString CTARGETFILE;
    qint64 NCATEGID = 0;
    QString CCOMMENT;

    // --- set-up
    QPointer<QWidget> OOWNER;
    QString CFILEEXTENSION;
    int NIDLENGTH = 6;
    int NAALENGTH = 4;
    qint64 NDOCTMPLID = 0;
    bool LLOADPARAMS = false;
    bool LSHOWAUTOINFOMSG = true;
    int NCOMMENTLENGTH = 80;
    QStringList AMERGESIGNS;  // the symbols of the set in force, in order
    QStringList AMERGEVALUES; // their values
    bool LPATIENTSYMBOLS = false;
    bool LCALLEDFROMSPLITWIN = false;
    QString CHEADERFILE;
    QString CFOOTERFILE;
    QString CTEMPLATENAME;
    QString CTEMPLATEFILE;
    QString CINITIALDIR;
    bool LAUTONAME = false;
    bool LSUGGESTDATA = false;
    QString CPREFIX;
    QString COWNERMARK;
    qint64 NOWNERID = 0;
    int NUDP_TABLEID = 0;

    void SETUP(const QString& file, const QString& folder, bool automatic, const QString& prefix,
               const QString& mark, qint64 ownerId);
    void SETUPID(qint64 templateId, const QString& mark, qint64 ownerId, int udpTableId);
    void SETINITIALVALUES();
    void SETCOMMENTLENGTH();
    void LOADMERGESETTINGS();
    bool LOADPARAMS_SQL();
    bool LOADPARAMS_DBF();
    bool VALIDATEPARAMETERS();
    void SETINITIALDIR();
    void SETFILEEXTENSION();

    // The run; true when the document was named, made and merged.
    bool GENERATE(bool open);
    // Lets the user pick a template, then sets up and generates.
    void SELECTGENERATE(bool open, const QString& mark, qint64 ownerId, int udpTableId);

    bool CANAUTOGENERATE() const;
    bool GENERATEAUTO();
    int CALCNEXTAA(const QString& stem) const;
    static int EXTRACTAA(const QString& fileName, int width = 4);
    bool GENERATEMANUALLY();
    bool COPY();
    // Collects the merge values through the dialog of the symbol set; false
    // when the dialog ended without OK.
    bool COLLECTMERGEVALUES();
    // The merge of the template's kind; true when none matches (the copy
    // stays as it is).
    bool MERGE();
    // A publication: says it cannot be written here; false, nothing made.
    bool MERGEPUBLISHER();
    // An e-mail template (.eml): asks whether to keep the e-mail on disk,
    // merges the template into a message kept among the drafts (and on Yes
    // written as CTARGETFILE) and hands it to the desktop's mail program; on
    // No the generation made no file (CTARGETFILE empty).
    bool MERGEOUTLOOK();

    // The stem's parts as written into a name.
    static QString namePart(const QString& text);
    static QString markPart(const QString& mark);
    // True for the binary Office formats nothing here can write.
    static bool isBinaryOfficeFile(const QString& file);

private:
    bool refuseBinary() const;
    // False, after naming the template and why, for an Office template its
    // layer refuses (under a password, a zip bomb, damaged ...).
    bool templateOpens() const;
    // The overwrite question for a target this generation did not make, and
    // never the template itself or a folder.
    bool targetMayBeWritten();
    bool mergeWord();
    bool mergeExcel();
    bool mergePowerPoint();
    QList<QPair<QString, QString>> mergePairs() const;
    void dropMadeFile();
    bool m_madeTarget = false; // the target is a file this generation created
};

// The document dialogs' entry points: a new document for an owner record.
// GENERATEDOC returns the new file ("" when none) and hands back the
// template's category and comment.
QString GENERATEDOC(QWidget* owner, const QString& mark, qint64 ownerId, int udpTableId, QString& file,
                    qint64& category, QString& comment);
