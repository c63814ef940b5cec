/*
 * Edits one category row directly in its level table. OPEN must come first: it sets level, table
 * and mode, then either inserts a provisional row or reads the existing one. OK validates, writes
 * with an UPDATE in both modes and sets LACCEPTCHANGES; done, reached by OK and Cancel alike,
 * deletes a provisional row that was not accepted and refreshes the browser. m_rowCode ties these
 * steps together, as it names the row in the table even while the edit shows another code.
 */
#include "framework/CategoriesDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "framework/CategoryBrowser.h"
#include "gui/TextLimit.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlRunningNumbers.h"
#include "sql/SqlSelect.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOCATEGORIESDIALOG, VELTODIALOG)

namespace {

// The statements below are built on these two names, so the level table must have both columns.
const QString kCategoryCode = QStringLiteral("BaID");
const QString kCategoryName = QStringLiteral("BaName");

} // namespace

VELTOCATEGORIESDIALOG::VELTOCATEGORIESDIALOG(QWidget* owner) : VELTODIALOG(owner) {
    QFormLayout* form = m_form;
    OCODECONTROL = new QLineEdit(this);
    OCODECONTROL->setObjectName(QStringLiteral("CODE"));
    ODSCRCONTROL = new QLineEdit(this);
    ODSCRCONTROL->setObjectName(QStringLiteral("DSCR"));
    limitTextLength(ODSCRCONTROL, 60);
    form->addRow(greekOrEnglish(QStringLiteral("Κωδικός"), QStringLiteral("Code")), OCODECONTROL);
    form->addRow(greekOrEnglish(QStringLiteral("Περιγραφή"), QStringLiteral("Name")), ODSCRCONTROL);
    QPushButton* ok = addButton(QStringLiteral("OKBUTTON"), {QStringLiteral("OK")}, [this] { OKBUTTON(); });
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel =
        addButton(QStringLiteral("CANCELBUTTON"), {QStringLiteral("Εξοδος")}, [this] { CANCELBUTTON(); });
    cancel->setText(greekOrEnglish(QStringLiteral("Εξοδος"), QStringLiteral("Cancel")));
}

bool VELTOCATEGORIESDIALOG::OPEN(int mode, CategoryBrowser* browser, const QString& parentCode,
                                 const QString& table, const QString& codeField,
                                 const QString& code) {
    NUSERACTION = mode;
    OBROWSER = browser;
    CPARENTCODE = parentCode.trimmed();
    SDATASERVER = table;
    CCODEFIELD = codeField;
    NLEVEL = CPARENTCODE.isEmpty() ? 1 : 2;
    // ISCODEVALID reads this limit back as the required code length, so it is a rule of the data
    // and not just of typing.
    limitTextLength(OCODECONTROL, NLEVEL == 1 ? 2 : 4);

    const QString word = mode == 1
                             ? greekOrEnglish(QStringLiteral("Εισαγωγή"), QStringLiteral("New"))
                             : greekOrEnglish(QStringLiteral("Μεταβολή"), QStringLiteral("Edit"));
    setWindowTitle(CWINDOWCAPTION.isEmpty() ? word : CWINDOWCAPTION + QStringLiteral(" - ") + word);

    if (mode == 1)
        return storeNewRow();

    m_rowCode = !code.isEmpty() ? code.trimmed() : (browser ? browser->currentCode() : QString());
    SQLSelect row(QStringLiteral("SELECT ") + kCategoryCode + QStringLiteral(", ") + kCategoryName +
                      QStringLiteral(" FROM ") + SDATASERVER + QStringLiteral(" WHERE ") +
                      kCategoryCode + QStringLiteral(" = ?"),
                  nullptr, {m_rowCode});
    const bool executed = row.VELTOSQLEXECUTE();
    const bool ok = executed && !row.Eof();
    if (ok) {
        OCODECONTROL->setText(row.GETSQLDATA(kCategoryCode, QString()).toString().trimmed());
        // Kept untrimmed, because writeRow compares it with the column to notice a change made
        // meanwhile.
        m_readName = row.GETSQLDATA(kCategoryName, QString()).toString();
        ODSCRCONTROL->setText(m_readName.trimmed());
    }
    row.Close();
    if (!ok) {
        if (executed) // a failed read was reported already
            VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    OCODECONTROL->setReadOnly(true);
    return true;
}

// Each try asks for the first free code again and inserts it with an empty name. If another
// workstation inserts 05 between the two steps, the unique violation sets taken and the next try
// reads the codes anew. Another kind of failure ends the loop at once. The bound is inclusive, so
// there is one try more than VELTO_SQL_NEW_AA_ATTEMPTS.
bool VELTOCATEGORIESDIALOG::storeNewRow() {
    const QString insert = QStringLiteral("INSERT INTO ") + SDATASERVER + QStringLiteral(" ( ") +
                           kCategoryCode + QStringLiteral(", ") + kCategoryName +
                           QStringLiteral(" ) VALUES ( ?, ? )");
    for (int attempt = 0; attempt <= VELTO_SQL_NEW_AA_ATTEMPTS; ++attempt) {
        const QString code = GETFIRSTAVAILIABLECODE();
        if (code.isEmpty())
            return false;
        SQLStatement statement(insert, nullptr, {code, QString()});
        bool taken = false;
        if (statement.executeAllowingUniqueViolation(&taken)) {
            // CNEWCODEATINIT stays the proposal to fall back on; m_rowCode tells writeRow and done
            // which row belongs to this dialog.
            CNEWCODEATINIT = m_rowCode = code;
            OCODECONTROL->setText(code);
            return true;
        }
        if (!taken)
            return false;
    }
    MSGBOX(cautionHeading(),
           greekOrEnglish(QStringLiteral("Ο χρόνος προσπάθειας έληξε..."),
                          QStringLiteral("Attempt Time Expired...")),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

// Walks the codes in ascending order and stops at the first gap. With 03, 04 and 07 previous goes
// to 3, then 4, and 7 is more than 5, so 05 is proposed; an empty level gives 01. Under parent 12
// the codes 1201 and 1202 give 1203. The result is also put in the code edit, and an empty string
// means a failed read or no number left.
QString VELTOCATEGORIESDIALOG::GETFIRSTAVAILIABLECODE() {
    QString sql =
        QStringLiteral("SELECT ") + kCategoryCode + QStringLiteral(" FROM ") + SDATASERVER;
    QVariantList params;
    if (NLEVEL == 2) {
        sql += QStringLiteral(" WHERE ") + kCategoryCode + QStringLiteral(" LIKE ? ESCAPE '!'");
        params << sqlLikeEscaped(CPARENTCODE) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY ") + kCategoryCode;
    SQLSelect rows(sql, nullptr, params);
    if (!rows.VELTOSQLEXECUTE()) {
        rows.Close();
        return {};
    }
    // The number after the first run of consecutive codes; gaps before the
    // first code stay unused.
    qint64 next = 1;
    bool first = true;
    qint64 previous = 0;
    for (; !rows.Eof(); rows.Skip()) {
        const QString code = rows.GETSQLDATA(kCategoryCode, QString()).toString().trimmed();
        // A code outside the parent ends the walk; the comparison needs a parent code of exactly
        // two characters.
        if (NLEVEL == 2 && code.left(2) != CPARENTCODE)
            break;
        const qint64 value = NLEVEL == 2 ? code.mid(2, 2).toLongLong() : code.toLongLong();
        // The first code only sets the starting point: compared with the initial 0, a table
        // beginning at 03 would count as a gap.
        if (!first && value > previous + 1)
            break;
        previous = value;
        first = false;
    }
    rows.Close();
    if (!first)
        next = previous + 1;
    // A level holds the numbers 01 to 99; past them nothing is proposed
    // (a level-2 code never wraps into another parent's numbers).
    if (next > 99) {
        MSGBOX(cautionHeading(),
               greekOrEnglish(QStringLiteral("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί..."),
                              QStringLiteral("There are no other availiable codes...")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return {};
    }
    const QString code = (NLEVEL == 2 ? CPARENTCODE : QString()) + LEADZERO(next, 2);
    OCODECONTROL->setText(code);
    return code;
}

// A failed read answers false as well; the unique index then still refuses the duplicate when
// writeRow runs.
bool VELTOCATEGORIESDIALOG::CHECKALREADYEXISTS(const QString& code) {
    SQLSelect rows(QStringLiteral("SELECT COUNT(*) FROM ") + SDATASERVER +
                       QStringLiteral(" WHERE ") + kCategoryCode + QStringLiteral(" = ?"),
                   nullptr, {code});
    const bool exists = rows.VELTOSQLEXECUTE() && rows.GETSQLDATA(1, 0).toLongLong() > 0;
    rows.Close();
    return exists;
}

// Puts the proposal back, so after a refusal in new mode the edit holds the code this dialog
// already stored.
void VELTOCATEGORIESDIALOG::codeWarning(const QString& greek, const QString& english) {
    VELTOWARNINGBOX(greekOrEnglish(greek, english));
    OCODECONTROL->setText(CNEWCODEATINIT);
    OCODECONTROL->setFocus();
}

bool VELTOCATEGORIESDIALOG::ISCODEVALID() {
    if (NUSERACTION != 1)
        return true;
    const int width = textLimit(OCODECONTROL);
    const QString code = OCODECONTROL->text().trimmed();
    if (width != 2 && width != 4)
        return true;
    if (code.size() != width) {
        codeWarning(QStringLiteral("Ο κωδικός που δώσατε έχει λάθος αριθμό ψηφίων"),
                    QStringLiteral("The defined code has wrong number of digits"));
        return false;
    }
    // The dialog's own provisional row already has this code, so the lookup below would report it
    // as taken.
    if (code == CNEWCODEATINIT)
        return true;
    if (width == 4 && code.left(2) != CPARENTCODE) {
        codeWarning(QStringLiteral("Ο κωδικός που δώσατε δεν ανήκει στην σωστή βαθμίδα"),
                    QStringLiteral("The defined code is not in the correct level"));
        return false;
    }
    if (CHECKALREADYEXISTS(code)) {
        codeWarning(QStringLiteral("Ο κωδικός υπάρχει ήδη"),
                    QStringLiteral("The code already exist"));
        return false;
    }
    return true;
}

// Collects both missing fields into one message; the code itself is checked only when both are
// filled in.
bool VELTOCATEGORIESDIALOG::DATAVALIDATE() {
    QString missing;
    if (OCODECONTROL->text().trimmed().isEmpty())
        missing += greekOrEnglish(QStringLiteral("- Ο Κωδικός"), QStringLiteral("- The Code")) + CR;
    if (ODSCRCONTROL->text().trimmed().isEmpty())
        missing +=
            greekOrEnglish(QStringLiteral("- Η Περιγραφή"), QStringLiteral("- The Name")) + CR;
    if (missing.isEmpty())
        return ISCODEVALID();
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Λείπουν οι εξής πληροφορίες : "),
                                   QStringLiteral("The following information are missing : ")) +
                    CR + CR + missing);
    return false;
}

void VELTOCATEGORIESDIALOG::OKBUTTON() {
    if (LNOEDIT) {
        NOACCESSMESSAGE();
        return;
    }
    if (!DATAVALIDATE())
        return;
    if (!writeRow())
        return; // the dialog stays open with the user's entries
    // Must be set before done, which deletes the new row while the flag is false.
    LACCEPTCHANGES = true;
    done(QDialog::Accepted);
}

void VELTOCATEGORIESDIALOG::CANCELBUTTON() {
    done(QDialog::Rejected);
}

// A new row is updated too, since OPEN already inserted it: stored as 05 and retyped as 07, the
// statement sets 07 where the code is 05. In edit mode the name as read joins the condition, so a
// row renamed or deleted elsewhere matches nothing and the update counts zero rows.
bool VELTOCATEGORIESDIALOG::writeRow() {
    const QString code = OCODECONTROL->text().trimmed();
    const QString name = ODSCRCONTROL->text().trimmed();
    QString sql = QStringLiteral("UPDATE ") + SDATASERVER + QStringLiteral(" SET ") +
                  kCategoryCode + QStringLiteral(" = ?, ") + kCategoryName +
                  QStringLiteral(" = ? WHERE ") + kCategoryCode + QStringLiteral(" = ?");
    QVariantList params{code, name, m_rowCode};
    if (NUSERACTION != 1) {
        // Written only while the name is still as read here.
        sql += QStringLiteral(" AND ") + kCategoryName + QStringLiteral(" = ?");
        params << m_readName;
    }
    SQLStatement update(sql, nullptr, params);
    bool taken = false;
    if (!update.executeAllowingUniqueViolation(&taken)) {
        if (taken)
            codeWarning(QStringLiteral("Ο κωδικός υπάρχει ήδη"),
                        QStringLiteral("The code already exist"));
        return false;
    }
    if (update.NumSuccessfulRows() == 0) {
        VELTOWARNINGBOX(greekOrEnglish(
            QStringLiteral(
                "Αλλος χρήστης έχει μεταβάλει την εγγραφή και δεν επιτρέπεται να σωθεί."),
            QStringLiteral(
                "The record has been changed by another user and it is not allowed to be saved.")));
        return false;
    }
    // Follows the row to its new code; CLASTCODE is what the opener uses to find it in the list.
    m_rowCode = CLASTCODE = code;
    return true;
}

// QDialog's own accept and reject end here too, so closing with Escape also removes a provisional
// row. The code is cleared after a successful delete so a second call does not delete again, and
// the refresh comes after the delete so the list is read without the removed row.
void VELTOCATEGORIESDIALOG::done(int result) {
    if (!LACCEPTCHANGES && NUSERACTION == 1 && !m_rowCode.isEmpty()) {
        // The row stored at opening goes again.
        SQLStatement remove(QStringLiteral("DELETE FROM ") + SDATASERVER +
                                QStringLiteral(" WHERE ") + kCategoryCode + QStringLiteral(" = ?"),
                            nullptr, {m_rowCode});
        if (remove.VELTOSQLEXECUTE())
            m_rowCode.clear();
    }
    if (OBROWSER)
        OBROWSER->refresh();
    VELTODIALOG::done(result);
}
