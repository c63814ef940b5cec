// The category window's deletions and the enabling of its level buttons and
// context menus.
#include <QPushButton>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/CategoriesWindow.h"
#include "framework/CategoryPopups.h"
#include "framework/RecordDelete.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"
#include "sql/SqlTransaction.h"

namespace {

// Gives the pattern for the codes that begin with `code`: "05" becomes "05%", which matches "0501"
// and also "05" itself. An empty code becomes "%" and matches them all, so callers must rule it
// out before a delete. The statements that take this pattern need ESCAPE '!' beside the LIKE.
QString categoryLikePrefix(const QString& code) {
    return sqlLikeEscaped(code) + QLatin1Char('%');
}

// Serves both refusals of deleteData(): children counted before the question, and a guarded DELETE
// that removed no row.
void connectedInformationWarning() {
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί"),
                                   QStringLiteral("This record cannot be deleted")) +
                    CR +
                    greekOrEnglish(QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες"),
                                   QStringLiteral("Connected information were found")));
}

} // namespace

VELTOMENU* VELTOCATEGORIESWINDOW::popupMenu(int level) const {
    // The QPointer turns null once its menu is deleted, so a level without actions gives nullptr
    // here just as a level outside 1 to 3 does.
    return level >= 1 && level <= 3 ? m_popups[level - 1].data() : nullptr;
}

// Rebuilds a level's popup and sets its three buttons. `empty` only shapes the popup, while
// `rowsOn` governs both the print and the delete button. The level indexes the arrays directly, so
// it must be 1, 2 or 3.
void VELTOCATEGORIESWINDOW::setLevelActions(int level, bool menu, bool empty, bool newOn,
                                            bool rowsOn) {
    QPointer<VELTOMENU>& popup = m_popups[level - 1];
    // The old popup goes even when no new one follows. A popup fixes its disabled commands when it
    // is built, so a change between empty and filled needs a new one.
    delete popup.data();
    if (menu) {
        // Owned by the list, whose window carries its commands out.
        CategoryBrowser* list = browser(level);
        popup = level == 1   ? static_cast<VELTOMENU*>(new VELTOCATEGWINPOPUP1(list, LSELECTMODE, empty))
                : level == 2 ? static_cast<VELTOMENU*>(new VELTOCATEGWINPOPUP2(list, LSELECTMODE, empty))
                             : static_cast<VELTOMENU*>(new VELTOCATEGWINPOPUP3(list, LSELECTMODE, empty));
        popup->setParent(list);
    }
    QPushButton* buttons[3][3] = {{ONEWBUTTON1, OPRINTBUTTON1, ODELETEBUTTON1},
                                  {ONEWBUTTON2, OPRINTBUTTON2, ODELETEBUTTON2},
                                  {ONEWBUTTON3, OPRINTBUTTON3, ODELETEBUTTON3}};
    buttons[level - 1][0]->setEnabled(newOn);
    buttons[level - 1][1]->setEnabled(rowsOn);
    buttons[level - 1][2]->setEnabled(rowsOn);
}

// Call this after the lists have been read, since it judges by the rows they show. Level 1 is set
// alone; for level 2 or 3 the level above is set too, because its actions also depend on the
// outcome.
void VELTOCATEGORIESWINDOW::CONTROLACTIONITEMS(int level) {
    if (level == 1) {
        const bool rows = OBROWSER1->rowCountShown() > 0;
        setLevelActions(1, true, !rows, true, rows);
        return;
    }
    if (level != 2 && level != 3)
        return;
    const int count = browser(level)->rowCountShown();
    const int parentCount = browser(level - 1)->rowCountShown();
    // Rows shown beside an empty parent list fit neither case below, so both levels keep their
    // present state.
    if (count > 0 && parentCount == 0)
        return;
    // With both lists empty the lower level offers nothing. For level 2, level 1 still offers New.
    // For level 3, level 2 offers New only if level 1 shows rows; with all three lists empty it
    // gets no popup either.
    if (count == 0 && parentCount == 0) {
        setLevelActions(level, false, true, false, false);
        // A level-2 row needs a level-1 row to belong to.
        const bool parentHasParent = level - 1 == 1 || OBROWSER1->rowCountShown() > 0;
        setLevelActions(level - 1, parentHasParent, true, parentHasParent, false);
    } else {
        // The parent has rows here, so New is possible even if this list is empty. With 4 parent
        // rows and 0 here, this level gets New alone and the parent gets all its actions.
        setLevelActions(level, true, count == 0, true, count > 0);
        setLevelActions(level - 1, true, false, true, true);
    }
}

// Counts in the table of the next level, not in its list, whose condition may be showing another
// branch. Valid for levels 1 and 2. A failed query gives -1, so that it can't pass for "no
// children".
int VELTOCATEGORIESWINDOW::childCount(int level, const QString& code) {
    CategoryBrowser* lower = browser(level + 1);
    SQLSelect rows(QStringLiteral("SELECT COUNT(*) FROM ") + lower->table() +
                       QStringLiteral(" WHERE ") + lower->codeColumn() +
                       QStringLiteral(" LIKE ? ESCAPE '!'"),
                   nullptr, {categoryLikePrefix(code)});
    const int count = rows.VELTOSQLEXECUTE() ? rows.GETSQLDATA(1, 0).toInt() : -1;
    rows.Close();
    return count;
}

bool VELTOCATEGORIESWINDOW::DELDATA1() {
    return deleteData(1);
}
bool VELTOCATEGORIESWINDOW::DELDATA2() {
    return deleteData(2);
}

// Deletes the current row of level 1 or 2 if nothing lies under it. True means that a row really
// went; a refusal, a cancelled question and a failed statement all give false.
bool VELTOCATEGORIESWINDOW::deleteData(int level) {
    if (LNOEDIT) {
        NOACCESSMESSAGE();
        return false;
    }
    CategoryBrowser* list = browser(level);
    const QString code = list->currentCode();
    if (code.isEmpty())
        return false;
    const int children = childCount(level, code);
    if (children < 0)
        return false;
    if (children > 0) {
        connectedInformationWarning();
        return false;
    }
    // The question comes after the count, so the user isn't asked to confirm a deletion that is
    // then refused.
    if (!confirmRecordDeletion())
        return false;
    // The row goes only while it still has no children (another workstation
    // may have added one since the count).
    CategoryBrowser* lower = browser(level + 1);
    SQLStatement remove(QStringLiteral("DELETE FROM ") + list->table() + QStringLiteral(" WHERE ") +
                            list->codeColumn() +
                            QStringLiteral(" = ? AND NOT EXISTS ( SELECT 1 FROM ") +
                            lower->table() + QStringLiteral(" WHERE ") + lower->codeColumn() +
                            QStringLiteral(" LIKE ? ESCAPE '!' )"),
                        nullptr, {code, categoryLikePrefix(code)});
    if (!remove.VELTOSQLEXECUTE())
        return false;
    // The statement can succeed and still remove nothing when its NOT EXISTS test fails, so the
    // number of rows decides and not the success of the call.
    const bool deleted = remove.NumSuccessfulRows() > 0;
    if (!deleted)
        connectedInformationWarning();
    // After a deletion the old code is no longer found, and refresh() moves to the first row. If
    // the row is still there, it stays current.
    list->refresh();
    list->goKey(list->currentCode());
    CONTROLACTIONITEMS(level);
    return deleted;
}

// Tests whether an entry refers to a product under `code`. The match is by prefix, so "05" covers
// the products of all its level-2 rows. One row found is enough.
bool VELTOCATEGORIESWINDOW::PRODUCTSWITHINSERTDATA(const QString& code) {
    SQLSelect rows(QStringLiteral("SELECT ") + CINSERTKEY + QStringLiteral(" FROM ") +
                       CINSERTTABLE + QStringLiteral(" WHERE ") + CINSERTREF +
                       QStringLiteral(" LIKE ? ESCAPE '!'"),
                   nullptr, {categoryLikePrefix(code)});
    // A failed look-up counts as "in use": nothing is deleted on a guess.
    const bool used = !rows.VELTOSQLEXECUTE() || !rows.Eof();
    rows.Close();
    return used;
}

// Joins the first column from the current row to the end: ids 4 and 7 give "4, 7", no rows give
// "". The values aren't quoted, and the result is left at its end.
QString VELTOCATEGORIESWINDOW::CREATEIDSLIST(SQLSelect& result) {
    QStringList ids;
    for (; !result.Eof(); result.Skip())
        ids << result.GETSQLDATA(1, QString()).toString();
    return ids.join(QStringLiteral(", "));
}

// Unlike deleteData(), this doesn't stop at existing children; only entries that use the branch's
// products block it. They are looked for before the question and once more inside the transaction.
bool VELTOCATEGORIESWINDOW::MASSIVEDELETE(int level) {
    if (LNOEDIT) {
        NOACCESSMESSAGE();
        return false;
    }
    if (level != 1 && level != 2)
        return false;
    const QString code = browser(level)->currentCode();
    // An empty code would reach every row of the lower levels.
    if (code.isEmpty()) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    const QString refused = QStringLiteral(
        "Η διαγραφή δεν επιτρέπεται, προιόντα αυτής της δομής υπάρχουν σε καταχωρήσεις.");
    if (PRODUCTSWITHINSERTDATA(code)) {
        MSGBOX(QStringLiteral("Προσοχή!"), refused, QStringLiteral("!"));
        return false;
    }
    const QString question =
        level == 1
            ? QStringLiteral(
                  "Θα διαγραφουν όλες οι υποκατηγορίες και τα προιόντα αυτής της δομής") +
                  CR +
                  QStringLiteral(
                      "ανεξαρτήτως αν έχουν η όχι συνδεδεμένες εταιρίες (Πελάτες / Διαφημιστικες).")
            : QStringLiteral("Θα διαγραφουν όλα τα προιόντα αυτής της δομής ανεξαρτήτως αν") + CR +
                  QStringLiteral("έχουν η όχι συνδεδεμένες εταιρίες (Πελάτες / Διαφημιστικες).");
    if (!MSGBOX(QStringLiteral("Προσοχή!"), question, QStringLiteral("!"), QStringLiteral("YN"), 2)
             .toBool())
        return false;

    // One transaction: the whole branch or, after a failure, nothing.
    VELTOSQLTRANSACTION transaction(appSqlConnection(), QStringLiteral("MASSIVEDELETE"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    bool ok = true;
    if (PRODUCTSWITHINSERTDATA(code)) { // an entry stored since the question
        // The transaction is closed before the message appears, so it doesn't stay open while the
        // user reads.
        transaction.CLOSE(false);
        MSGBOX(QStringLiteral("Προσοχή!"), refused, QStringLiteral("!"));
        return false;
    }
    if (level == 1) {
        SQLStatement first(QStringLiteral("DELETE FROM ") + SDSNAME1 + QStringLiteral(" WHERE ") +
                               CFLDCODE1 + QStringLiteral(" = ?"),
                           nullptr, {code});
        ok = first.VELTOSQLEXECUTE();
    }
    // The level-2 pass also removes the chosen row of a level-2 delete, since "0501%" matches
    // "0501" itself. Only level 1 needs the separate statement above. Once a statement fails, `ok`
    // ends the loop.
    for (int lower = 2; ok && lower <= 3; ++lower) {
        CategoryBrowser* list = browser(lower);
        SQLStatement branch(QStringLiteral("DELETE FROM ") + list->table() +
                                QStringLiteral(" WHERE ") + list->codeColumn() +
                                QStringLiteral(" LIKE ? ESCAPE '!'"),
                            nullptr, {categoryLikePrefix(code)});
        ok = branch.VELTOSQLEXECUTE();
    }
    // CLOSE must stand first: with `ok` in front, a failed delete would short-circuit the && and
    // skip the call. Its own result counts too, as closing can fail after good deletes.
    ok = transaction.CLOSE(ok) && ok;

    // The lists are read again even after a failed delete. A level-2 delete leaves level 1 as it
    // is and reloads the rows under its current code.
    if (level == 1)
        TRIGGERBROWSER1(QString());
    else
        TRIGGERBROWSER2(OBROWSER1->currentCode());
    return ok;
}
