// The record actions of VELTOSQLFINDWINDOW: New, Edit and View open the
// record window of the selected row; Delete checks the detail tables, asks and
// deletes; and the language rule of the window's messages.
#include <QApplication>
#include <QTableView>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ResourceChecks.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlFindWindow.h"
#include "framework/SqlFindWindowTexts.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"

QString findWindowText(const QString& english, const QString& greek, const QString& turkish)
{
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
        return english;
    if (GNLANGUAGE == LANGUAGE_GREEK)
        return greek;
    return turkish.isEmpty() ? english : turkish;
}

namespace {

int selectedRow(QTableView* view)
{
    if (auto* grid = qobject_cast<VELTOBBROWSER*>(view))
        return grid->currentRecord();
    return view->currentIndex().row();
}

} // namespace

bool VELTOSQLFINDWINDOW::AREDATATOMODIFY(int mode)
{
    if (mode > 1 && (!AREANYDATAINLIST() || selectedRow(m_view) < 0)) {
        // This message asks the Greek language first, even when English is forced.
        const bool greek = GNLANGUAGE == LANGUAGE_GREEK;
        MSGBOX(greek ? QStringLiteral("Προσοχή") : QStringLiteral("Caution"),
               greek ? QStringLiteral("Δεν υπάρχουν δεδομένα") : QStringLiteral("There are no data"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    return true;
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::SHOWMAINWINDOW(RecordOpening opening)
{
    if (SMAINWINDOWNAME.isEmpty() || VELTORESOURCESARELOW() || !AREDATATOMODIFY(opening.mode))
        return nullptr;
    opening.lockedServers = LLOCKSERVERS;
    opening.extra += AEXTRAPARAMETERS;
    auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(ClassRegistry::create(SMAINWINDOWNAME, nullptr));
    if (!window)
        return nullptr;
    window->LOPENASMODAL = LOPENASMODAL;
    // The row is read before the window shows: a modal window's SHOW returns
    // only when the window is gone.
    QPointer<VELTOSQLMAINWINDOW> opened(window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool open = window->OPEN(opening);
    QApplication::restoreOverrideCursor();
    if (!open) {
        if (opened)
            opened->deleteLater();
        return nullptr;
    }
    QPointer<VELTOSQLFINDWINDOW> self(this);
    connect(window, &VELTOSQLMAINWINDOW::recordClosed, this,
            [self](bool saved, const QVariant& key, quint64 insertedAt) {
                if (self && saved)
                    self->searchAndGoTo(key, insertedAt);
            });
    return showOpenedRecordWindow(window, this); // none once a modal window has closed
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::NEWBUTTON()
{
    RecordOpening opening;
    opening.mode = 1;
    opening.browser = m_view;
    VELTOSQLMAINWINDOW* window = SHOWMAINWINDOW(opening);
    ENABLEDISABLECONTROLS();
    return window;
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::EDITBUTTON()
{
    return EDITBUTTON(SMAINSQLTABLE.isEmpty() ? tableClass() : SMAINSQLTABLE.toUpper(), selectedKey());
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::EDITBUTTON(const QString& tableClass, const QVariant& key)
{
    if (SMAINWINDOWNAME.isEmpty())
        return nullptr;
    if (key.isValid())
        if (QWidget* open = CHECKREGISTERWINDOW(tableClass, key)) {
            ACTIVATEREGISTERWINDOW(open);
            return nullptr;
        }
    // Where the row stands in the list before it is edited, so that after
    // the save the list's known places still hold without a count.
    if (const std::shared_ptr<SqlStatementSource> listed = m_listed.lock();
        listed && m_grid && m_grid->server() == listed.get()) {
        listed->noteRowBeforeWrite(key);
        m_grid->learnWhileIdle();
    }
    RecordOpening opening;
    opening.mode = 2;
    opening.browser = m_view;
    opening.recno = selectedRow(m_view) + 1;
    opening.key = key;
    return SHOWMAINWINDOW(opening);
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::VIEWBUTTON()
{
    RecordOpening opening;
    opening.mode = 3;
    opening.browser = m_view;
    opening.recno = selectedRow(m_view) + 1;
    opening.key = selectedKey();
    return SHOWMAINWINDOW(opening);
}

void VELTOSQLFINDWINDOW::SHOWCANNOTBEDELETEDMESSAGE()
{
    VELTOWARNINGBOX(findWindowText(QStringLiteral("This record cannot be deleted\rConnected information were found"),
                                   QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\rΥπάρχουν συνδεδεμένες πληροφορίες")));
}

bool VELTOSQLFINDWINDOW::DELETEBUTTON()
{
    if (!AREDATATOMODIFY(2))
        return false;
    const QVariant key = selectedKey();
    if (!key.isValid() || key.isNull() || key.toString().trimmed().isEmpty()) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    if (CHECKFORSQLDETAILS(key, ADETAILINFORMATION)) {
        if (!LCUSTOMCANNOTBEDELETEDMESSAGE)
            SHOWCANNOTBEDELETEDMESSAGE();
        return false;
    }
    if (!LDONOTSHOW_DELETE_CONFIRM_MESSAGE) {
        const QVariant yes =
            MSGBOX(findWindowText(QStringLiteral("Caution"), QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί")),
                   findWindowText(QStringLiteral("This record is about to be deleted\rAre you sure ?"),
                                  QStringLiteral("Θέλετε Να Προχωρήσουμε ;")),
                   QStringLiteral("?"), QStringLiteral("YN"), 2, true);
        if (!yes.toBool())
            return false;
    }
    // The list then stands on the row that took its place (the one before
    // it when it was the last), by its key.
    const int row = selectedRow(m_view);
    const QList<QVariant> neighbours{keyAtRow(row + 1), keyAtRow(row - 1)};
    // Another workstation may have given the row a detail row while the
    // question was up: the delete looks again inside its own transaction.
    const DeleteResult result = deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, key, {}, LOG_DELETE, CLOGDESCRIPTION,
                                                        [this] {
                                                            DELETEDETAILRECORDS();
                                                            return true;
                                                        },
                                                        ADETAILINFORMATION);
    if (result == DeleteResult::Failed)
        return false;
    if (result == DeleteResult::KeptByDetails) {
        if (!LCUSTOMCANNOTBEDELETEDMESSAGE)
            SHOWCANNOTBEDELETEDMESSAGE();
        return false;
    }
    listAgainOn(neighbours);
    // The keyboard stays with the list, whichever button or key deleted:
    // the delete button may have gone disabled with the last row, and the
    // focus would pass to the next button (Exit), which a Return presses.
    if (m_view && m_view->isVisible() && m_view->isEnabled())
        m_view->setFocus(Qt::OtherFocusReason);
    if (result == DeleteResult::Missing) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    return true;
}
