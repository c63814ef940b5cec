// The multi-user operations of VELTODBSERVER: new codes, guarded saves and
// deletes, scopes and counting.
#include <QStringList>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfServer.h"

int VELTODBSERVER::newCodeAttempts = 200;

namespace {

qint64 codeOf(const DbfTable& table, int pos) {
    return qint64(table.fieldGet(pos).toDouble());
}

// Suspends the notifications of a table for a block.
class QuietTable {
public:
    explicit QuietTable(VELTODBSERVER& server) : m_server(server) {
        m_server.suspendNotification();
    }
    ~QuietTable() { m_server.resetNotification(); }

private:
    VELTODBSERVER& m_server;
};

} // namespace

bool VELTODBSERVER::VELTOGETNEWCODE(const QString& keyField, const QString& orderTag) {
    return VELTOGETNEWCODE(keyField, m_table.orderOf(orderTag));
}

bool VELTODBSERVER::VELTOGETNEWCODE(const QString& keyField, int order) {
    const int keyPos = fieldPos(keyField);
    bool done = false;
    {
        QuietTable quiet(*this);
        leaveRecord();
        clearFilter();
        m_table.setOrder(order);
        int zeroRepeats = 1;
        int suspectDeletions = 0;
        for (int attempt = 0; keyPos > 0 && !done && attempt < newCodeAttempts; ++attempt) {
            // Codes another workstation wrote reach the order only when it is rebuilt.
            m_table.reindex();
            // With LNEWCODEPASTDELETED the deleted records count too: a code
            // once handed out is not handed out again while its record is kept.
            const bool showingDeleted = m_table.showDeleted();
            if (LNEWCODEPASTDELETED)
                m_table.setShowDeleted(true);
            m_table.goBottom();
            const qint64 last = codeOf(m_table, keyPos);
            m_table.setShowDeleted(showingDeleted);
            qint64 code = last + 1;
            if (last == 0) {
                // A last record without a code: another workstation may be writing it.
                if (m_table.recNo() > 25 && zeroRepeats <= 30) {
                    ++zeroRepeats;
                    continue;
                }
                code = 1;
            }
            if (!m_table.append())
                break;
            const qint64 recno = m_table.recNo();
            if (!m_table.lockRecord(recno)) {
                // Somebody holds the fresh record: drop it rather than leave a blank record.
                m_table.deleteRecord();
                zeroRepeats = 1;
                continue;
            }
            if (!m_table.fieldPut(keyPos, code) || !m_table.commit()) {
                m_table.deleteRecord();
                m_table.unlockRecord(recno);
                break;
            }
            if (code == 1 && recno >= 25 && suspectDeletions < 10) {
                ++suspectDeletions;
                m_table.deleteRecord();
                m_table.unlockRecord(recno);
                continue;
            }
            // Another workstation may have written the same code meanwhile: the
            // one that finds the other's record gives way and draws again.
            m_table.reindex();
            bool taken = false;
            if (m_table.seek(m_table.fieldGet(keyPos)))
                for (; !m_table.eof() && codeOf(m_table, keyPos) == code; m_table.skip(1))
                    if (m_table.recNo() != recno)
                        taken = true;
            m_table.goTo(recno);
            if (taken) {
                m_table.deleteRecord();
                m_table.unlockRecord(recno);
                continue;
            }
            done = true;
        }
        if (!done) {
            const QString reason = m_table.error().status == DbfStatus::Ok
                                       ? QString()
                                       : CR + GLT(m_table.error().texts());
            VELTOWARNINGBOX(
                greekOrEnglish(QStringLiteral("Δεν ήταν δυνατή η δημιουργία νέου κωδικού"),
                               QStringLiteral("A new code could not be created")) +
                reason);
            m_table.goBottom();
        }
    }
    if (done)
        notify(NOTIFYAPPEND);
    return done;
}

bool VELTODBSERVER::VELTOCOMMIT() {
    bool written = false;
    if (m_table.bof()) {
        written = commit();
        if (!written) {
            VELTOWARNINGBOX(QStringLiteral("Πρόβλημα στην καταχώρηση πρώτης εγγραφής"));
            refresh();
        }
    } else if (rlockVerify()) {
        written = commit();
        if (!written) {
            VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εγγραφή δεν αποθηκεύτηκε"),
                                           QStringLiteral("The record was not saved")) +
                            CR + GLT(m_table.error().texts()));
            refresh();
        }
    } else {
        VELTOWARNINGBOX(greekOrEnglish(
            QStringLiteral("Αλλος χρήστης έχει μεταβάλλει την Εγγραφή. Οι μεταβολές σας θα χαθούν"),
            QStringLiteral(
                "The record has been modified by another user. Your changes will lost")));
        refresh();
    }
    unlock();
    return written;
}

bool VELTODBSERVER::VELTODELETE() {
    if (rlock() && deleteRecord()) {
        unlock();
        skip(-1);
        return true;
    }
    VELTOWARNINGBOX(QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή"));
    refresh();
    unlock();
    return false;
}

void VELTODBSERVER::VELTOSETSCOPE(int order, const QVariant& top, const QVariant& bottom) {
    {
        QuietTable quiet(*this);
        m_table.clearScope();
        m_table.setOrder(order);
        // Texts need no code-page step here: the table layer converts what it stores.
        const auto end = [](const QVariant& v) {
            return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                       ? QVariant()
                       : v;
        };
        m_table.setScope(end(top), end(bottom));
    }
    goTop();
}

qint64 VELTODBSERVER::RECORDCOUNT(bool stopAtFirst, qint64 maximum) {
    const qint64 kept = m_table.recNo();
    const bool keptEof = m_table.eof();
    qint64 count = 0;
    for (m_table.goTop(); !m_table.eof(); m_table.skip(1)) {
        ++count;
        if (stopAtFirst || (maximum > 0 && count >= maximum))
            break;
    }
    if (keptEof) {
        m_table.goBottom();
        m_table.skip(1);
    } else {
        m_table.goTo(kept);
    }
    return count;
}
