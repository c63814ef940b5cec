/*
 * Asks the user what to do once the link to the database is gone, and repeats the question until
 * the connections are renewed or the user ends the program. Each round builds the text, runs the
 * box and, unless End was pressed, tries the application connection and then the second one.
 * Connections renewed in an earlier round are remembered, so a later round tries just the rest.
 * After success VELTOSQLLOCKING takes back what it held, and then the lists are told to read their
 * rows again. A static flag keeps a second question from opening over the first.
 */
#include "sql/SqlReconnect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RowChanges.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlAdo.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLocking.h"

namespace {

// The server name goes into the first text alone: arg() binds before the +, so the second text is
// never searched for place markers.
QString lostText()
{
    const QString server = appSqlDialect().serverInUse(appSqlConnection());
    return GLT({QStringLiteral("Διακόπηκε η επικοινωνία του προγράμματος με τη βάση δεδομένων (%1)."),
                QStringLiteral("The communication between the program and the database (%1) has been "
                               "interrupted."),
                QStringLiteral("Program ile veritabanı (%1) arasındaki iletişim kesildi.")})
               .arg(server) +
           CR + CR +
           GLT({QStringLiteral("Τα ανοιχτά παράθυρα κρατούν ό,τι έχετε πληκτρολογήσει· ό,τι δεν αποθηκεύτηκε δεν "
                               "γράφτηκε καθόλου στη βάση. Όταν ο server λειτουργεί ξανά, πατήστε «Επανασύνδεση» και "
                               "αποθηκεύστε ξανά. «Τερματισμός» κλείνει το πρόγραμμα."),
                QStringLiteral("The open windows keep what you typed; nothing that was not saved was written to the "
                               "database. When the server works again, press \"Reconnect\" and save again. \"End\" "
                               "closes the program."),
                QStringLiteral("Açık pencereler yazdıklarınızı korur; kaydedilmeyen hiçbir şey veritabanına "
                               "yazılmadı. Sunucu yeniden çalıştığında \"Yeniden bağlan\"a basın ve yeniden kaydedin. "
                               "\"Sonlandır\" programı kapatır.")});
}

// Both connections made again (each once: the second one died with the same
// server, whether it noticed or not); false with the server's words.
bool connectAgain(QList<odbc::Connection*>* renewed, QString* why)
{
    // Qt stacks override cursors, so each set needs its restore. A failed connection therefore
    // leaves the loop with break and not with return, which would keep the wait cursor on screen.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    // If the first connection comes back and the second fails, the first is already in the renewed
    // list. The next try then skips it and does not replace a session that works. A missing
    // connection is skipped as well and does not count as a failure.
    for (odbc::Connection* connection : {appSqlConnection(), appAdoConnection()}) {
        if (!connection || renewed->contains(connection))
            continue;
        if (connection->reconnect()) {
            renewed->append(connection);
        } else {
            *why = connection->lastError().state() + QStringLiteral(": ") + connection->lastError().message();
            ok = false;
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

} // namespace

ReconnectAnswer offerReconnect()
{
    // The modal box keeps handling events, so another failing statement can call this function
    // while the box is still open. That call returns at once and leaves the answer to the question
    // already on screen.
    static bool asking = false;
    if (asking)
        return ReconnectAnswer::AlreadyAsked;
    asking = true;
    // The other connection died with the same server: it is made again too.
    if (odbc::Connection* second = appAdoConnection(); second && second->holdsServerWork())
        second->rollback();
    QString failedTry;
    // Kept outside the loop because it must outlive a failed round; see connectAgain.
    QList<odbc::Connection*> renewed;
    // Stays as it is when End is pressed; only a successful try changes it.
    ReconnectAnswer answer = ReconnectAnswer::EndProgram;
    for (;;) {
        QMessageBox box(messageBoxOwner());
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(cautionHeading());
        box.setText(messageTextForScreen(lostText() + failedTry));
        QPushButton* reconnect = box.addButton(
            GLT({QStringLiteral("Επανασύνδεση"), QStringLiteral("Reconnect"), QStringLiteral("Yeniden bağlan")}),
            QMessageBox::AcceptRole);
        // The object names are the same in all languages, unlike the captions, so a button can be
        // found by name whatever language is in use.
        reconnect->setObjectName(QStringLiteral("RECONNECT"));
        QPushButton* end = box.addButton(
            GLT({QStringLiteral("Τερματισμός"), QStringLiteral("End"), QStringLiteral("Sonlandır")}),
            QMessageBox::DestructiveRole);
        end->setObjectName(QStringLiteral("END"));
        box.setDefaultButton(reconnect);
        // Closing the box is no choice to end: it asks again.
        box.setEscapeButton(reconnect);
        ATTNSOUND();
        runModal(box);
        // Any result other than End leads to a connection try, and that includes closing the box,
        // because the escape button is Reconnect.
        if (box.clickedButton() == end)
            break;
        QString why;
        if (connectAgain(&renewed, &why)) {
            VELTOSQLLOCKING::takeBackAfterReconnect();
            // What the lists read while the server was away failed or is old:
            // they read their rows again (a window's entries stay as typed).
            noteAllRowsChanged();
            answer = ReconnectAnswer::Reconnected;
            break;
        }
        // The driver's words ("08001: connection to server ... refused") go to the log.
        writeProgramLog(QStringLiteral("reconnect"), why);
        // Assigned and not appended, so after several failed tries the hint still appears once
        // below the main text.
        failedTry = CR + CR +
                    GLT({QStringLiteral("Ο server δεν απαντά ακόμη: δεν δέχεται ακόμη συνδέσεις. Όταν λειτουργήσει "
                                        "ξανά, πατήστε πάλι «Επανασύνδεση»."),
                         QStringLiteral("The server does not answer yet: it takes no connections yet. When it works "
                                        "again, press \"Reconnect\" again."),
                         QStringLiteral("Sunucu henüz yanıt vermiyor: henüz bağlantı kabul etmiyor. Yeniden "
                                        "çalıştığında \"Yeniden bağlan\"a yeniden basın.")});
    }
    // Both ways out of the loop are breaks that lead here. A return from inside the loop would
    // leave the flag set, and each later loss would be answered with AlreadyAsked.
    asking = false;
    return answer;
}
