/*
 * Carries one document record from opening to saving. INIT turns the caller's arguments into mode,
 * master id and row id, and POSTINIT finds the owner kind, whose profile supplies the table, its
 * columns and the captions, then fills the controls from the row or with defaults. OK runs
 * DATAVALIDATION and DATASAVE, which inserts a row or writes the changed columns, with the log
 * entry in the same transaction. NMASTERLINK steers nearly every step, so it has to be known
 * first. Whichever way the dialog ends, done closes the row and may write a follow-up entry.
 */
#include "documents/DocumentDialogCore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <algorithm>

#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RowChanges.h"
#include "core/SystemFunctions.h"
#include "documents/DocumentOwnerKinds.h"
#include "documents/DocumentPaths.h"
#include "gui/TextLimit.h"
#include "office/OpenDocumentsPicker.h"
#include "fields/FieldCatalogue.h"
#include "framework/RecordDelete.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTransaction.h"
#include "core/TextFunctions.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTODOCDIALOGCORE, VELTODIALOG)

qint64 documentListId(const QVariant& value) {
    // Going through double lets ids arrive as numbers or as decimal text: "12.00" gives 12, where
    // toLongLong would give 0. A missing or non-numeric value gives 0, used throughout as "none".
    // Ids are exact up to 2^53.
    return qint64(value.toDouble());
}

VELTODOCDIALOGCORE::VELTODOCDIALOGCORE(QWidget* owner) : VELTODIALOG(owner) {}

// --- opening ----------------------------------------------------------------

bool VELTODOCDIALOGCORE::OPEN(int mode, const QVariant& master, const QVariant& key, const QString& keyColumn) {
    // The order of the four entries is the one PREINIT reads. A new record has no key yet, so mode
    // 1 passes 0 whatever the caller gave. No fifth entry is sent, so the owner kind comes from
    // the parent window's class.
    return INIT(QVariantList{mode, master, mode == 1 ? QVariant(0) : key, keyColumn});
}

bool VELTODOCDIALOGCORE::INIT(const QVariant& extra) {
    // PREINIT fills the mode and the ids that POSTINIT works with. POSTINIT is virtual, so a
    // form's own override runs here and calls the core's in turn.
    PREINIT(extra);
    return POSTINIT(extra);
}

void VELTODOCDIALOGCORE::PREINIT(const QVariant& extra) {
    SVELTODOCDIALOGOWNER.clear();
    // Anything but a list opens the dialog as a tool: the value 5 means owner kind 5 and a new
    // record. A list {2, 40, 7, ""} means edit row 7 of master 40, with the key column left for
    // SETDATAINFO to fill.
    if (extra.typeId() != QMetaType::QVariantList) {
        LCALLEDASTOOL = true;
        NMASTERLINK = extra.toInt();
        NUSERACTION = 1;
        return;
    }
    const QVariantList list = extra.toList();
    // value() returns an empty variant past the end of the list, so a short list gives 0 or an
    // empty string rather than a failed access.
    NUSERACTION = list.value(0).toInt();
    NMASTERID = documentListId(list.value(1));
    NDETAILID = documentListId(list.value(2));
    CKEYFIELDNAME = list.value(3).toString();
    if (list.size() > 4)
        SVELTODOCDIALOGOWNER = list.value(4).toString();
}

bool VELTODOCDIALOGCORE::POSTINIT(const QVariant&) {
    VELTODIALOG::POSTINIT();
    // Comes first, since the table, the captions and the button states below all follow from
    // NMASTERLINK.
    SETMASTERLINK();
    if (NMASTERLINK == 0 || !documentTableProfile(NMASTERLINK)) {
        // No owner kind: no table to open, so the dialog is not shown.
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Τα έγγραφα αυτής της καρτέλας δεν μπορούν να ανοίξουν εδώ."),
                              QStringLiteral("The documents of this record cannot be opened here.")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        // Stops before any row is opened; the form's POSTINIT passes the false on to its caller.
        return false;
    }
    // Must run before SETAPPLICATIONINFO, which calls the methods named here, and before
    // SETDATAINFO, which fills in the master-name method that this step clears.
    SETAPPMETHODS();
    // Must run before SETACTIONS, which needs the rights, and before SETCOMBOARRAYS, which needs
    // the user and category lists.
    SETAPPLICATIONINFO();
    SETCAPTIONS();
    SETACTIONS();
    SETSELECTBUTTONS();
    SETDATAINFO();
    // The lists are filled before any id is selected: filling a combo clears it and would drop the
    // choice.
    SETCOMBOARRAYS();
    SETINITIALVALUES();
    // Needs the table and key column from SETDATAINFO, and has to come before DATALOAD, which
    // reads through m_row.
    DATASERVEROPEN();
    if (NUSERACTION == 1) {
        SETDEFAULTVALUES();
    } else if (!DATALOAD()) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    // Has to follow SETINITIALVALUES, which empties the two master fields.
    MASTERGETNAME();
    SETINITIALFOCUS();
    if (NUSERACTION == 3) {
        // View: nothing can be changed, nothing is written.
        for (QWidget* control : {static_cast<QWidget*>(OCONTROL_DOCDATE), static_cast<QWidget*>(OCONTROL_DOCUSERID),
                                 static_cast<QWidget*>(OCONTROL_DOCCATEGORYID),
                                 static_cast<QWidget*>(OCONTROL_DOCCOMMENTS)})
            if (control)
                control->setEnabled(false);
    }
    return true;
}

// --- owner kind and application object --------------------------------------

void VELTODOCDIALOGCORE::SETMASTERLINK() {
    // A tool got its kind as a number in PREINIT; looking it up by window class would overwrite
    // it.
    if (LCALLEDASTOOL)
        return;
    // A class name given by the caller wins over the parent window's. With neither, the name is
    // empty and documentOwnerKind decides on that.
    const QString ownerClass = !SVELTODOCDIALOGOWNER.isEmpty() ? SVELTODOCDIALOGOWNER
                               : parentWidget()                ? QString::fromLatin1(parentWidget()->metaObject()->className())
                                                               : QString();
    bool knownEdition = false;
    // One call gives three answers: the kind, whether the edition is known, and whether this kind
    // takes media files alone, which DATAVALIDATION enforces. The warning does not stop the
    // opening; POSTINIT judges the kind afterwards.
    NMASTERLINK = documentOwnerKind(AppSettings.applicationId, ownerClass, &knownEdition, &LONLYMEDIAFILES);
    if (!knownEdition)
        MSGBOX(QStringLiteral("Velto Programmer's Warning"),
               QStringLiteral("The Class Name of SELF:Owner ( ") + ownerClass + QStringLiteral(" ) is not declared"),
               QStringLiteral("*"), QStringLiteral("O"));
}

bool VELTODOCDIALOGCORE::ISFIELDPERSONALAVAILABLE() const {
    // Only for kinds of other editions, with a switch nothing turns on.
    return false;
}

void VELTODOCDIALOGCORE::CONTROLPERSONALCHECKBOX() {
    if (OCONTROL_PERSONAL)
        OCONTROL_PERSONAL->setVisible(ISFIELDPERSONALAVAILABLE());
}

void VELTODOCDIALOGCORE::SETDATAINFO() {
    CFIELD_PERSONAL = ISFIELDPERSONALAVAILABLE() ? QStringLiteral("Personal") : QString();
    // Copies the owner kind's table description into the fields that the loading and saving code
    // builds its statements from.
    if (const DocumentTableProfile* profile = documentTableProfile(NMASTERLINK)) {
        CTABLENAME = profile->table;
        SAPPMETHODGETMASTERNAME = profile->masterNameMethod;
        NUDP_TABLEID = profile->udpTableId;
        CFIELD_ID = profile->keyColumn;
        CFIELD_MASTERID = profile->masterColumn;
        CFIELD_DATE = profile->dateColumn;
        CFIELD_USERID = profile->userColumn;
        CFIELD_CATEGORYID = profile->categoryColumn;
        CFIELD_FILE = profile->fileColumn;
        CFIELD_COMMENTS = profile->commentsColumn;
    }
    if (LCALLEDASTOOL) {
        // A tool's caller passes no column names, so both come from the profile.
        CKEYFIELDNAME = CFIELD_ID;
        CRELFIELDNAME = CFIELD_MASTERID;
    }
    // A key column named by the caller is kept; the profile's fills in when none was given.
    if (CKEYFIELDNAME.isEmpty())
        CKEYFIELDNAME = CFIELD_ID;
    // DATAAPPEND refuses to save while this is empty, as it stays outside SQL mode unless set
    // elsewhere. The row itself is stored with a statement insertRow builds, so a new column
    // belongs there.
    if (GLSQLMODE && CINSERTINTO.isEmpty() && !CTABLENAME.isEmpty())
        CINSERTINTO = QStringLiteral("INSERT INTO ") + CTABLENAME + QStringLiteral("( ") + CFIELD_MASTERID +
                      QStringLiteral(" ) VALUES ( ") + ASSQLSTRING(NMASTERID) + QStringLiteral(" )");
}

void VELTODOCDIALOGCORE::SETAPPMETHODS() {
    SAPPMETHODINFOUSER = QStringLiteral("GETDOCDIALOGINFOUSER");
    SAPPMETHODINFOCATEG = QStringLiteral("GETDOCDIALOGINFOCATEG");
    SAPPMETHODINFOSECURITY = QStringLiteral("GETDOCDIALOGINFOSECURITY");
    SAPPMETHODINFOSUGGEST = QStringLiteral("GETDOCDIALOGINFOSUGGEST");
    // Left empty until SETDATAINFO takes the name from the profile; MASTERGETNAME then asks for no
    // name if it is still empty.
    SAPPMETHODGETMASTERNAME.clear();
}

bool VELTODOCDIALOGCORE::applicationHas(const QString& method) const {
    // The application control is reached through its QObject side; if there is none, the method
    // counts as missing.
    auto* app = dynamic_cast<QObject*>(applicationControl());
    if (!app || method.isEmpty())
        return false;
    const QMetaObject* meta = app->metaObject();
    // Starting at 0 includes inherited methods. The bare name is compared, case included and
    // parameters ignored, so a match does not prove that the arguments fit.
    for (int i = 0; i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()) == method)
            return true;
    return false;
}

QVariant VELTODOCDIALOGCORE::callApplication(const QString& method, const QVariant& argument, bool withArgument) const {
    auto* app = dynamic_cast<QObject*>(applicationControl());
    // A missing method gives an invalid variant, which callers turn into an empty list or an empty
    // string, so optional methods need no special case.
    if (!app || !applicationHas(method))
        return {};
    // Qt also matches the argument and return types: the method must return QVariant and, with an
    // argument, take a QVariant. Otherwise the call fails and this stays invalid.
    QVariant answer;
    const QByteArray name = method.toLatin1();
    if (withArgument)
        QMetaObject::invokeMethod(app, name.constData(), Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                                  Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(app, name.constData(), Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer));
    return answer;
}

void VELTODOCDIALOGCORE::SETAPPLICATIONINFO() {
    // The answer is {current user id, list of users}. SETDEFAULTVALUES selects the first in a
    // combo filled from the second.
    if (applicationHas(SAPPMETHODINFOUSER)) {
        const QVariantList user = callApplication(SAPPMETHODINFOUSER).toList();
        NCURRENTUSERID = documentListId(user.value(0));
        AARRAY_USERS = user.value(1).toList();
    }
    // The categories depend on the owner kind, so NMASTERLINK goes along as the argument.
    if (applicationHas(SAPPMETHODINFOCATEG))
        AARRAY_CATEGORIES = callApplication(SAPPMETHODINFOCATEG, NMASTERLINK, true).toList();
    if (applicationHas(SAPPMETHODINFOSECURITY)) {
        const QVariantList rights = callApplication(SAPPMETHODINFOSECURITY).toList();
        LCANSEEONLYSELFDOCS = rights.value(0).toBool();
        LCANNOTEDITDOCS = rights.value(1).toBool();
    } else {
        // No answer on the rights: no right to save (fail closed).
        LCANSEEONLYSELFDOCS = true;
        LCANNOTEDITDOCS = true;
    }
    LSUGGESTOPENEDDOCUMENT =
        applicationHas(SAPPMETHODINFOSUGGEST) && callApplication(SAPPMETHODINFOSUGGEST).toList().value(0).toBool();
}

namespace {

// The rows of a list {name, id}, the blank row first and the others in name order.
void fillDocumentList(QComboBox* combo, const QVariantList& rows) {
    if (!combo)
        return;
    combo->clear();
    QList<QPair<QString, qint64>> entries;
    // Each row is itself a list {name, id}; one with fewer than two entries is passed over.
    for (const QVariant& row : rows) {
        const QVariantList entry = row.toList();
        if (entry.size() > 1)
            entries.append({entry.at(0).toString(), documentListId(entry.at(1))});
    }
    // Comparing "is the id 0" first puts the blank row on top whatever its name. Rows {"B", 3}, {"
    // ", 0}, {"A", 5} come out with ids 0, 5, 3. The sort is stable, so equal names keep the order
    // they were given in.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if ((a.second == 0) != (b.second == 0))
            return a.second == 0;
        return compareNames(a.first, b.first) < 0;
    });
    for (const auto& [name, id] : entries)
        combo->addItem(name, id);
    // Guarantees a row with id 0, so clearing a field through selectComboId(combo, 0) finds one.
    // The zero is written as qint64, the type the other rows store.
    if (combo->findData(qint64(0)) < 0)
        combo->insertItem(0, QStringLiteral(" "), qint64(0));
}

} // namespace

void VELTODOCDIALOGCORE::SETCOMBOARRAYS() {
    fillDocumentList(OCONTROL_DOCUSERID, AARRAY_USERS);
    fillDocumentList(OCONTROL_DOCCATEGORYID, AARRAY_CATEGORIES);
}

qint64 VELTODOCDIALOGCORE::comboId(QComboBox* combo) const {
    // A combo the form lacks, or one with nothing selected, gives 0.
    return combo ? documentListId(combo->currentData()) : 0;
}

void VELTODOCDIALOGCORE::selectComboId(QComboBox* combo, qint64 id) {
    if (!combo)
        return;
    // With ids 0, 3 and 5 in the list, id 9 is not found, gets a row without text at index 3, and
    // comboId then returns 9. For a loaded row writeRow therefore sees no change in that column.
    int index = combo->findData(id);
    if (index < 0) {
        // An id no longer in the list is kept as it is, never written as 0.
        combo->addItem(QString(), id);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void VELTODOCDIALOGCORE::MASTERSELECTBYNAME() {
    // The patient's documents pick no master inside the dialog.
}

void VELTODOCDIALOGCORE::MASTERSELECTBYID() {}

void VELTODOCDIALOGCORE::MASTERGETNAME() {
    if (NMASTERID == 0) {
        MASTERCLEARNAME();
        return;
    }
    // Without a method or an answer the name stays empty; the id is shown all the same.
    const QString name = SAPPMETHODGETMASTERNAME.isEmpty()
                             ? QString()
                             : callApplication(SAPPMETHODGETMASTERNAME, NMASTERID, true).toString().trimmed();
    if (OCONTROL_DOCMASTERID) {
        OCONTROL_DOCMASTERID->setControlValue(NMASTERID);
        // The value was put in by the program, so the field must not count as edited by the user.
        OCONTROL_DOCMASTERID->setModified(false);
    }
    if (OCONTROL_DOCMASTERNAME) {
        OCONTROL_DOCMASTERNAME->setText(name);
        OCONTROL_DOCMASTERNAME->setModified(false);
    }
}

// Empties the two controls and leaves NMASTERID as it is. POSTINIT relies on this:
// SETINITIALVALUES clears the fields, then MASTERGETNAME fills them from the id.
void VELTODOCDIALOGCORE::MASTERCLEARNAME() {
    if (OCONTROL_DOCMASTERID) {
        OCONTROL_DOCMASTERID->setControlValue(0);
        OCONTROL_DOCMASTERID->setModified(false);
    }
    if (OCONTROL_DOCMASTERNAME) {
        OCONTROL_DOCMASTERNAME->clear();
        OCONTROL_DOCMASTERNAME->setModified(false);
    }
}

// --- captions and the controls' states ---------------------------------------

void VELTODOCDIALOGCORE::SETCAPTIONS() {
    // The Greek literals are UTF-8 bytes, hence the explicit conversion before one of the two
    // languages is picked.
    const auto t = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
    };
    // Set by property name, as QGroupBox is not included here.
    if (OCONTROL_GROUPBOX1)
        OCONTROL_GROUPBOX1->setProperty("title", t("Στοιχεία Εγγράφου / Φωτογραφίας", "Document / Photograph Elements"));
    if (OCONTROL_GENERATEBUTTON)
        OCONTROL_GENERATEBUTTON->setText(t("Δημιουργία νέου Εγγράφου από Υπόδειγμα >>>", "Create new document from template >>>"));
    if (OCONTROL_CREATEFOLLOWUP)
        OCONTROL_CREATEFOLLOWUP->setText(t("Καταγραφή Ιστορικού", "Record History"));
    CTEXT_DATE = t("Ημερομηνία", "Date");
    CTEXT_CATEGORY = t("Κατηγορία", "Category");
    CTEXT_FILE = t("Αρχείο", "File");
    CTEXT_COMMENTS = t("Σχόλια", "Comments");
    if (OCONTROL_LINKFILELASTBUTTON)
        OCONTROL_LINKFILELASTBUTTON->setToolTip(t("Σύνδεση τρέχοντος ανοικτό αρχείο Word", "Link the current opened Word file"));
    if (OCONTROL_LINKFILEOPENEDBUTTON)
        OCONTROL_LINKFILEOPENEDBUTTON->setToolTip(
            t("Επιλογή από ανοικτά αρχεία Word, Excel, PowerPoint", "Select from opened Word, Excel, PowerPoint files"));
    if (OCONTROL_LINKFILEBUTTON)
        OCONTROL_LINKFILEBUTTON->setToolTip(t("Περισσότερες επιλογές σύνδεσης", "More link options"));
    if (OCONTROL_CANCELBUTTON && GLFORCEENGLISH)
        OCONTROL_CANCELBUTTON->setText(QStringLiteral("Cancel"));
    // The fallbacks below serve a kind without a profile; POSTINIT turns such a kind away before
    // it calls this method.
    const DocumentTableProfile* profile = documentTableProfile(NMASTERLINK);
    CTEXT_USER = profile && profile->usersAreDoctors ? QStringLiteral("Ιατρός") : t("Χρήστης", "User");
    CTEXT_MASTER = profile ? greekOrEnglish(profile->masterLabelGreek, profile->masterLabelEnglish) : t("Επαφή", "Contact");
    CAUTOFILENAME = profile ? profile->autoFileWord : QStringLiteral("Contact");
    const std::pair<QLabel*, QString> labels[] = {{OCONTROL_TXTDATE, CTEXT_DATE},
                                                  {OCONTROL_TXTUSER, CTEXT_USER},
                                                  {OCONTROL_TXTMASTER, CTEXT_MASTER},
                                                  {OCONTROL_TXTCATEGORY, CTEXT_CATEGORY},
                                                  {OCONTROL_TXTCOMMENTS, CTEXT_COMMENTS}};
    for (const auto& [label, text] : labels)
        if (label)
            label->setText(text);
    if (OCONTROL_OPENRELATIVEFILEBUTTON)
        OCONTROL_OPENRELATIVEFILEBUTTON->setText(QStringLiteral(" ") + CTEXT_FILE);
    // Tested before the mode, because PREINIT gives a tool mode 1 too and it would otherwise be
    // titled as a new document.
    if (LCALLEDASTOOL)
        setWindowTitle(t("Εργαλείο Καταχώρησης Εγγράφου Σε ", "Insert a Document In ") + CTEXT_MASTER);
    else if (NUSERACTION == 1)
        setWindowTitle(t("Νέο Εγγραφο", "New Document"));
    else if (NUSERACTION == 2)
        setWindowTitle(t("Μεταβολή Εγγράφου", "Edit Document"));
    else
        setWindowTitle(t("Προβολή Εγγράφου", "View Document"));
}

void VELTODOCDIALOGCORE::SETACTIONS() {
    CONTROLCREATEFOLLOWUP();
    CONTROLPERSONALCHECKBOX();
    CONTROLGENERATEBUTTON();
    CONTROLMASTERLINK();
    CONTROLSECURITY();
    // One OK button is shown and the other hidden, by the way the dialog was opened.
    if (OCONTROL_OKBUTTONSTANDARD)
        OCONTROL_OKBUTTONSTANDARD->setVisible(!LCALLEDASTOOL);
    if (OCONTROL_OKBUTTONTOOL)
        OCONTROL_OKBUTTONTOOL->setVisible(LCALLEDASTOOL);
}

void VELTODOCDIALOGCORE::CONTROLCREATEFOLLOWUP() {
    // Only three kinds of other editions offer it.
    LSHOWCREATEFOLLOWUP = NUSERACTION == 1 && (NMASTERLINK == 3 || NMASTERLINK == 8 || NMASTERLINK == 11);
    if (OCONTROL_CREATEFOLLOWUP)
        OCONTROL_CREATEFOLLOWUP->setVisible(LSHOWCREATEFOLLOWUP);
}

void VELTODOCDIALOGCORE::CONTROLGENERATEBUTTON() {
    // Sets the flag alone; the button's visibility is not touched in this method.
    LSHOWGENERATEBUTTON = !(NMASTERLINK == kPatientDocumentsKind || NMASTERLINK == 6 || NMASTERLINK == 4);
}

void VELTODOCDIALOGCORE::CONTROLMASTERLINK() {
    // For these three kinds the master is given by its number, so the name and its picker go.
    // DATAVALIDATION and OKSAMEBUTTON repeat the same three when they choose the field to focus,
    // so the lists have to change together.
    const bool byNumber = NMASTERLINK == 2 || NMASTERLINK == 17 || NMASTERLINK == 18;
    if (byNumber) {
        if (OCONTROL_DOCMASTERNAME)
            OCONTROL_DOCMASTERNAME->hide();
        if (OCONTROL_DOCMASTERBUTTON)
            OCONTROL_DOCMASTERBUTTON->hide();
    }
    // A tool starts without a master, so its master fields are not all locked: the number stays
    // editable for the byNumber kinds and read-only for the others.
    if (LCALLEDASTOOL) {
        if (OCONTROL_DOCMASTERBOOKINGSBUTTON)
            OCONTROL_DOCMASTERBOOKINGSBUTTON->setVisible(byNumber);
        if (!byNumber)
            SETREADONLY(OCONTROL_DOCMASTERID, true);
        return;
    }
    SETREADONLY(OCONTROL_DOCMASTERID, true);
    if (OCONTROL_DOCMASTERBOOKINGSBUTTON) {
        OCONTROL_DOCMASTERBOOKINGSBUTTON->hide();
        OCONTROL_DOCMASTERBOOKINGSBUTTON->setEnabled(false);
    }
    if (OCONTROL_DOCMASTERNAME) {
        OCONTROL_DOCMASTERNAME->setReadOnly(true);
        OCONTROL_DOCMASTERNAME->setFocusPolicy(Qt::NoFocus);
    }
    // The master record cannot be changed here, so its picker has nothing to do.
    if (OCONTROL_DOCMASTERBUTTON)
        OCONTROL_DOCMASTERBUTTON->setEnabled(false);
}

void VELTODOCDIALOGCORE::CONTROLSECURITY() {
    // Disabling the combo fixes the user but keeps the selected id, which comboId still reads when
    // the row is saved.
    if (LCANSEEONLYSELFDOCS && OCONTROL_DOCUSERID)
        OCONTROL_DOCUSERID->setEnabled(false);
}

void VELTODOCDIALOGCORE::SETINITIALVALUES() {
    // An empty date rather than today's: today is put in by SETDEFAULTVALUES, for new records.
    if (OCONTROL_DOCDATE)
        OCONTROL_DOCDATE->setControlValue(QDate());
    if (OCONTROL_DOCUSERID)
        selectComboId(OCONTROL_DOCUSERID, 0);
    if (OCONTROL_DOCCATEGORYID)
        selectComboId(OCONTROL_DOCCATEGORYID, 0);
    if (OCONTROL_DOCFILE)
        OCONTROL_DOCFILE->clear();
    if (OCONTROL_DOCCOMMENTS)
        OCONTROL_DOCCOMMENTS->clear();
    MASTERCLEARNAME();
}

void VELTODOCDIALOGCORE::SETDEFAULTVALUES() {
    if (OCONTROL_DOCDATE)
        OCONTROL_DOCDATE->setControlValue(practiceNow().date());
    // With no current user known this selects the blank row, and DATAVALIDATION then asks for a
    // user.
    selectComboId(OCONTROL_DOCUSERID, NCURRENTUSERID);
    // Goes through setDocumentFile, so a suggested path meets the same canonical form and length
    // limit as a chosen one.
    if (LSUGGESTOPENEDDOCUMENT)
        setDocumentFile(VELTOGETOPENDOCUMENTS(false));
}

void VELTODOCDIALOGCORE::SETINITIALFOCUS() {
    QWidget* first = LCALLEDASTOOL ? static_cast<QWidget*>(OCONTROL_DOCMASTERNAME)
                                   : static_cast<QWidget*>(OCONTROL_DOCDATE);
    if (first)
        first->setFocus();
}

void VELTODOCDIALOGCORE::REGISTRYLOAD() {
    // Runs at each opening, from the form's POSTINIT, so the folders are read afresh for every
    // dialog.
    CSEARCHFILETYPE = QStringLiteral("*.*");
    const DocumentFolders& folders = AppDocumentFolders();
    CSEARCHDOCUMENTSDIRECTORY = VELTOADDBACKSLASHTOPATHNAME(folders.documents);
    CSEARCHEMAILSDIRECTORY = VELTOADDBACKSLASHTOPATHNAME(folders.emails);
    CSEARCHSCANNEDDOCUMENTSDIRECTORY = VELTOADDBACKSLASHTOPATHNAME(folders.scanned);
}

void VELTODOCDIALOGCORE::EDITFOCUSCHANGE(QWidget* control, bool gained) {
    VELTODIALOG::EDITFOCUSCHANGE(control, gained);
    // Reacts to leaving a master field, and in a tool alone; in the other modes the master is
    // fixed.
    if (!LCALLEDASTOOL || gained)
        return;
    if (control == OCONTROL_DOCMASTERID)
        MASTERSELECTBYID();
    else if (control == OCONTROL_DOCMASTERNAME)
        MASTERSELECTBYNAME();
}

bool VELTODOCDIALOGCORE::ISEXTENSIONVALID(const QString& extension, int mode) const {
    static const QStringList media{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                   QStringLiteral("ICO"), QStringLiteral("GIF"),  QStringLiteral("PNG"),
                                   QStringLiteral("TIF"), QStringLiteral("WMV"),  QStringLiteral("AVI"),
                                   QStringLiteral("ASF"), QStringLiteral("MPG")};
    // Extensions are compared in upper case and without a dot. "jpg" passes in mode 1 and fails in
    // mode 2, "pdf" the other way round; an empty extension counts as not media, and any other
    // mode gives false.
    const bool isMedia = media.contains(extension.toUpper());
    return mode == 1 ? isMedia : mode == 2 ? !isMedia : false;
}

// Stops at the first entry that fails and moves the focus to its control. An empty file field
// passes both file checks, so a record can be saved without a linked file.
bool VELTODOCDIALOGCORE::DATAVALIDATION() {
    QString message;
    QWidget* focus = nullptr;
    const QString must = greekOrEnglish(QStringLiteral("Πρέπει να συμπληρώσετε την "), QStringLiteral("You must define the "));
    // A date OK is pressed on while the focus is still in it: refused as
    // leaving it would (a date outside the stored years is never written).
    if (OCONTROL_DOCDATE && OCONTROL_DOCDATE->refuseTypedDate())
        return false;
    // A form without the date control fails here, so the saving code can use that control without
    // testing it.
    if (!OCONTROL_DOCDATE || !OCONTROL_DOCDATE->controlValue().toDate().isValid()) {
        message = must + CTEXT_DATE;
        focus = OCONTROL_DOCDATE;
    } else if (comboId(OCONTROL_DOCUSERID) == 0) {
        // The Greek sentence needs another article before this caption than the one held in
        // "must".
        message = greekOrEnglish(QStringLiteral("Πρέπει να συμπληρώσετε τον "), QStringLiteral("You must define the ")) +
                  CTEXT_USER;
        focus = OCONTROL_DOCUSERID;
    } else if (LCALLEDASTOOL && NMASTERID == 0) {
        // Checked for tools, which open without a master id from their caller.
        message = greekOrEnglish(QStringLiteral("Πρέπει να επιλέξετε "), QStringLiteral("You must select ")) + CTEXT_MASTER;
        focus = NMASTERLINK == 2 || NMASTERLINK == 17 || NMASTERLINK == 18 ? static_cast<QWidget*>(OCONTROL_DOCMASTERID)
                                                                          : static_cast<QWidget*>(OCONTROL_DOCMASTERNAME);
    } else if (!documentFile().isEmpty() && !VELTOVALIDATEDOCUMENTPATH(documentFile(), true, false)) {
        // No text is set in this branch, so the box below stays closed and the focus goes to the
        // link button.
        focus = OCONTROL_LINKFILEBUTTON;
    } else if (LONLYMEDIAFILES && !documentFile().isEmpty() &&
               !ISEXTENSIONVALID(VELTOGETFILEEXTENSION(documentFile()), 1)) {
        focus = OCONTROL_LINKFILEBUTTON;
    } else {
        return true;
    }
    if (!message.isEmpty())
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), message, QStringLiteral("!"),
               QStringLiteral("O"), 1, true);
    // The focus moves after the box has closed, so that the box does not take it away again.
    if (focus)
        focus->setFocus();
    return false;
}

// --- the row ------------------------------------------------------------------

void VELTODOCDIALOGCORE::DATASERVEROPEN() {
    // The widths of the file and comment columns bound the two fields.
    NFLDLEN_FILENAME = kMaxDocumentPathLength;
    NFLDLEN_COMMENTS = 80;
    if (OCONTROL_DOCCOMMENTS)
        limitTextLength(OCONTROL_DOCCOMMENTS, NFLDLEN_COMMENTS);
    // The file field is not cut to the column: a longer path would be
    // stored cut; the path check refuses it at OK instead.
    m_row = RecordRow(CTABLENAME, CKEYFIELDNAME);
    // Lets closeData do its work once when the dialog ends.
    m_dataClosed = false;
}

void VELTODOCDIALOGCORE::DATASERVERCLOSE() {
    // An empty row replaces the old one; the flag then makes a later closeData return at once.
    m_row = RecordRow();
    m_dataClosed = true;
}

bool VELTODOCDIALOGCORE::DATALOAD() {
    if (!m_row.read(NDETAILID))
        return false;
    // Keeps the row as the user first saw it. writeRow compares the controls with this copy and
    // not with m_row, which may be replaced by the stored row after a conflict.
    m_shownValues = m_row.values();
    DATALOADEXTRA();
    if (OCONTROL_DOCDATE)
        OCONTROL_DOCDATE->setControlValue(SQL2DATE(m_row.value(CFIELD_DATE)));
    selectComboId(OCONTROL_DOCUSERID, documentListId(m_row.value(CFIELD_USERID)));
    selectComboId(OCONTROL_DOCCATEGORYID, documentListId(m_row.value(CFIELD_CATEGORYID)));
    // Set directly and not through setDocumentFile: a stored path is shown as it stands, so
    // opening a record and pressing OK does not rewrite it in another form.
    if (OCONTROL_DOCFILE)
        OCONTROL_DOCFILE->setText(m_row.value(CFIELD_FILE).toString().trimmed());
    if (OCONTROL_DOCCOMMENTS)
        OCONTROL_DOCCOMMENTS->setText(m_row.value(CFIELD_COMMENTS).toString().trimmed());
    return true;
}

bool VELTODOCDIALOGCORE::DATASAVE() {
    // Mode 1 inserts and the others write back. View mode does not get here through the OK slots,
    // which return earlier.
    if (NUSERACTION == 1)
        return DATAAPPEND();
    return writeRow();
}

bool VELTODOCDIALOGCORE::DATAAPPEND() {
    // Without SQL mode SETDATAINFO builds no statement, and a new record is refused here.
    if (CINSERTINTO.isEmpty()) {
        MSGBOX(QStringLiteral("The INSERT INTO statement is missing"));
        return false;
    }
    return insertRow();
}

bool VELTODOCDIALOGCORE::insertRow() {
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    // Runs before the values are collected, so anything it changes in the controls goes into the
    // row.
    DATASAVEEXTRA();
    // Column names come from the profile and are joined into the text; the values are bound to the
    // six marks. The order of the columns must match the list below: master, date, user, category,
    // file, comments.
    const QString insert = QStringLiteral("INSERT INTO ") + CTABLENAME + QStringLiteral(" (") + CFIELD_MASTERID +
                           QStringLiteral(", ") + CFIELD_DATE + QStringLiteral(", ") + CFIELD_USERID +
                           QStringLiteral(", ") + CFIELD_CATEGORYID + QStringLiteral(", ") + CFIELD_FILE +
                           QStringLiteral(", ") + CFIELD_COMMENTS + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?)");
    const QVariantList values{NMASTERID,
                              DATE2SQL(OCONTROL_DOCDATE->controlValue().toDate()),
                              comboId(OCONTROL_DOCUSERID),
                              comboId(OCONTROL_DOCCATEGORYID),
                              documentFile(),
                              OCONTROL_DOCCOMMENTS->text().trimmed()};
    // The row, its key (from this insert) and the log entry: one transaction.
    VELTOSQLTRANSACTION transaction(db, QStringLiteral("VELTODOCDIALOG"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    QString failed;
    const qint64 key = SqlDialect::forConnection(*db).insertReturningKey(*db, insert, values, CFIELD_ID, &failed);
    // A stored row has a key above 0, so anything else is taken as a failed insert.
    if (key <= 0) {
        // Read before the rollback, which uses the same connection and could replace the last
        // error.
        const odbc::Error error = db->lastError();
        transaction.CLOSE(false);
        reportSqlFailure(error, failed.isEmpty() ? insert : failed, false);
        return false;
    }
    // The master row stays stored until the document is in: a delete of it
    // on another workstation waits for this transaction, then finds it.
    const DocumentTableProfile* profile = documentTableProfile(NMASTERLINK);
    // Kinds without a master table, and documents without a master, have nothing to hold.
    if (profile && !profile->masterTable.isEmpty() && NMASTERID != 0) {
        const MasterRow master = holdMasterRow(*db, profile->masterTable, CFIELD_MASTERID, NMASTERID);
        if (master != MasterRow::Stored) {
            // The new row goes with the rollback. It comes before the message, so no transaction
            // stays open while the user reads.
            transaction.CLOSE(false);
            if (master == MasterRow::Gone)
                tellMasterRowGone(profile->masterTable, NMASTERID);
            return false;
        }
    }
    // If the log entry fails, the commit is not tried. Either failure may leave the transaction
    // open, so it is rolled back when the connection still reports one.
    if (!recordActivityLog(LOG_NEW_RECORD, CTABLENAME, key, QString()) || !transaction.CLOSE(true)) {
        if (db->inTransaction())
            transaction.CLOSE(false);
        return false;
    }
    // Set after the commit, so a failed save leaves the old id in place. The notice of the change
    // waits for the same reason: others must not be told of a row that may still be undone.
    NDETAILID = key;
    noteRowChanged(CTABLENAME, key);
    return true;
}

bool VELTODOCDIALOGCORE::writeRow() {
    // Holds the columns whose entries differ from the row as shown; the others are not handed over
    // for writing.
    QHash<QString, QVariant> changes;
    const auto changed = [&](const QString& column, const QVariant& now) {
        // m_shownValues is keyed by upper-case column names, whatever case the profile uses.
        const QVariant read = m_shownValues.value(column.toUpper());
        // Text is compared without outer blanks: a stored "Scan  " equals an entered "Scan". Other
        // values are compared as ids, so a stored 5.0 equals 5 and an empty value equals 0.
        const bool differs = now.typeId() == QMetaType::QString ? read.toString().trimmed() != now.toString()
                                                                : documentListId(read) != documentListId(now);
        if (differs)
            changes.insert(column, now);
    };
    changed(CFIELD_MASTERID, NMASTERID);
    const QString date = DATE2SQL(OCONTROL_DOCDATE->controlValue().toDate());
    // Compared as dates and not through the lambda, which would compare text: the same day written
    // in two ways must not count as a change.
    if (SQL2DATE(m_shownValues.value(CFIELD_DATE.toUpper())) != OCONTROL_DOCDATE->controlValue().toDate())
        changes.insert(CFIELD_DATE, date);
    changed(CFIELD_USERID, comboId(OCONTROL_DOCUSERID));
    changed(CFIELD_CATEGORYID, comboId(OCONTROL_DOCCATEGORYID));
    changed(CFIELD_FILE, documentFile());
    changed(CFIELD_COMMENTS, OCONTROL_DOCCOMMENTS->text().trimmed());
    DATASAVEEXTRA();
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    VELTOSQLTRANSACTION transaction(db, QStringLiteral("VELTODOCDIALOG"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    // m_row tells whether the stored row is still the one read. Each outcome closes the
    // transaction, and just the first two can return true.
    switch (m_row.write(changes, db)) {
    case RecordRow::WriteResult::Written:
        // The log entry shares the transaction, so no edit is stored without it.
        if (!recordActivityLog(LOG_EDIT, CTABLENAME, NDETAILID, QString())) {
            transaction.CLOSE(false);
            return false;
        }
        return transaction.CLOSE(true);
    case RecordRow::WriteResult::Unchanged:
        // Nothing was written, so nothing is logged; the save still counts as done and the dialog
        // closes.
        transaction.CLOSE(true);
        return true;
    case RecordRow::WriteResult::Conflict:
        // Rolled back before the question is asked, so that no transaction waits for the user's
        // answer.
        transaction.CLOSE(false);
        // Yes leaves without saving (the other workstation's row stays); No
        // stays, and the next OK stores the entries changed over that row.
        if (askLeaveAfterOtherUserChange()) {
            // Cleared before reject, because ending the dialog runs closeData, which reads this
            // flag.
            LOKPRESSED = false;
            VELTODIALOG::reject();
        } else {
            // m_shownValues stays as first shown. If the user changed the comment while another
            // workstation changed the category from 3 to 5, the next OK still finds the comment
            // alone changed, and the category remains 5.
            m_row.takeStoredRowAsRead(db);
        }
        return false;
    case RecordRow::WriteResult::Missing:
        transaction.CLOSE(false);
        VELTORECORDDOESNOTEXISTMESSAGE();
        // The row is gone, so there is nothing left to edit: the dialog ends, and the false keeps
        // OKBUTTON from accepting it.
        VELTODIALOG::reject();
        return false;
    case RecordRow::WriteResult::Failed:
        break;
    }
    // Reached after a failed write; the dialog stays open with the entries kept.
    transaction.CLOSE(false);
    return false;
}

void VELTODOCDIALOGCORE::CREATEFOLLOWUPENTRY() {
    // An application without this method gets no follow-up entry, and nothing is reported.
    if (!applicationHas(QStringLiteral("CREATEFOLLOWUPFROMDOCUMENT")))
        return;
    auto* app = dynamic_cast<QObject*>(applicationControl());
    // Passes the dialog and the current contents of its controls, so it has to run while they
    // exist; closeData calls it before the base class ends the dialog.
    QMetaObject::invokeMethod(app, "CREATEFOLLOWUPFROMDOCUMENT", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(this)),
                              Q_ARG(QVariant, NMASTERLINK == 11 ? 4 : 0), Q_ARG(QVariant, NMASTERID),
                              Q_ARG(QVariant, comboId(OCONTROL_DOCUSERID)),
                              Q_ARG(QVariant, OCONTROL_DOCDATE->controlValue()),
                              Q_ARG(QVariant, OCONTROL_DOCCATEGORYID->currentText()),
                              Q_ARG(QVariant, OCONTROL_DOCCOMMENTS->text()));
}

// --- ending -------------------------------------------------------------------

void VELTODOCDIALOGCORE::OKBUTTON() {
    if (NUSERACTION == 3) {
        CANCELBUTTON(); // view mode writes nothing
        return;
    }
    // Also true when the application gave no answer on the rights.
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    // The save is tried after the checks pass. On false the dialog stays open, unless writeRow has
    // already ended it because the row was missing or the user chose to leave.
    if (DATAVALIDATION() && DATASAVE()) {
        // Set before accept, which leads through done to closeData, where the follow-up entry
        // depends on it.
        LOKPRESSED = true;
        accept();
    }
}

void VELTODOCDIALOGCORE::OKSAMEBUTTON() {
    if (NUSERACTION == 3)
        return;
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    // Saves like OKBUTTON but leaves the dialog open. Date, user, category, file and comment stay
    // as entered; the master fields are emptied.
    if (!(DATAVALIDATION() && DATASAVE()))
        return;
    MASTERCLEARNAME();
    QWidget* next = NMASTERLINK == 2 || NMASTERLINK == 17 || NMASTERLINK == 18
                        ? static_cast<QWidget*>(OCONTROL_DOCMASTERID)
                        : static_cast<QWidget*>(OCONTROL_DOCMASTERNAME);
    if (next)
        next->setFocus();
}

void VELTODOCDIALOGCORE::CANCELBUTTON() {
    // An earlier true must not survive into closeData, or leaving would write a follow-up entry.
    LOKPRESSED = false;
    VELTODIALOG::reject();
}

void VELTODOCDIALOGCORE::closeData() {
    // The dialog may come through here more than once; a second pass must not write a second
    // follow-up entry.
    if (m_dataClosed)
        return;
    DATASERVERCLOSE();
    // Needs a successful OK and a ticked box. The entry is built from the controls, so closing the
    // row first takes nothing from it.
    if (LOKPRESSED && OCONTROL_CREATEFOLLOWUP && OCONTROL_CREATEFOLLOWUP->isChecked())
        CREATEFOLLOWUPENTRY();
}

void VELTODOCDIALOGCORE::done(int result) {
    // However the dialog ends: the table closes, a follow-up entry is written.
    closeData();
    // Comes last, as closeData still reads the controls.
    VELTODIALOG::done(result);
}

// --- the file field -----------------------------------------------------------

QString VELTODOCDIALOGCORE::documentFile() const {
    // Trimmed here, so the checks, the insert and the comparison in writeRow see the same text.
    return OCONTROL_DOCFILE ? OCONTROL_DOCFILE->text().trimmed() : QString();
}

void VELTODOCDIALOGCORE::setDocumentFile(const QString& path) {
    if (!OCONTROL_DOCFILE)
        return;
    // A path from a way of linking is stored in its canonical form; an empty
    // one (nothing there) empties the field.
    const QString stored = path.trimmed().isEmpty() ? QString() : canonicalDocumentPath(path);
    // If no canonical form comes back for a path that is not blank, the path is shown as given, so
    // the user sees what was chosen and the check at OK can judge it. A blank path gives an empty
    // field.
    const QString shown = stored.isEmpty() && !path.trimmed().isEmpty() ? path.trimmed() : stored;
    // A path longer than the column is refused where it was chosen; the
    // field keeps what it held.
    if (documentPathLength(shown) > kMaxDocumentPathLength) {
        // The length is measured on the text that would be shown, after conversion, since that is
        // what gets stored.
        VELTOSHOWINVALIDDOCNAMELENGTHMESSAGE(shown);
        return;
    }
    OCONTROL_DOCFILE->setText(shown);
}
