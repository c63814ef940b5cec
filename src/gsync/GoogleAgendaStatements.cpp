// The engine's statements on the agenda: built as text with placeholders
// and their values, run on the synchronisation connection. A value that came
// from Google (a record id, a title, an event id) is only ever a bound value,
// and every statement that names a row names its owner too.
#include "core/ApplicationControl.h"
#include "core/AppSettings.h"
#include "core/EditionFunctions.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleEventTexts.h"
#include "sql/SqlLiterals.h"

namespace {

using agendasync::agendaText;

// At most this many kinds of external record widen the local select.
constexpr int kMaxExternalKinds = 64;

// The rows the run reads: the owner's, with a day, and the layout's own
// condition.
AgendaStatement localCondition(bool common, qint64 userId, bool appointmentsOnly, const QDate& today) {
    // A missing day may be stored as NULL or as a blank text, so both are tested. The rows left
    // out here are the ones VELTOAJENDA_DELETERECORDSWITHNULLDATE deletes for the same owner.
    const QString dated = QStringLiteral("ADate IS NOT NULL AND ADate <> ''");
    if (!common)
        return {QStringLiteral("DoctorID = ? AND ") + dated, {userId}};
    // The status test joins this text only, so with appointmentsOnly set the external rows added
    // further down are still read whatever their status.
    QString plain = dated + QStringLiteral(" AND ExtLinkID = 0");
    if (appointmentsOnly)
        plain += QStringLiteral(" AND AStatusId = 2");
    // Edition 2 asks its application object which kinds of external record
    // it synchronises, from today on; their rows are read beside the plain ones.
    QList<qint64> kinds;
    if (AppSettings.applicationId == edition::kPractice2 && applicationControl()) {
        const QList<qint64> named = applicationControl()->RUNVELTOGETCURRENTEXTLINKIDLIST();
        // Zero would mean a plain row, which the other branch already reads, and a repeated kind
        // would only add a placeholder. The order in which the kinds were named is kept.
        for (const qint64 kind : named)
            if (kind > 0 && !kinds.contains(kind) && kinds.size() < kMaxExternalKinds)
                kinds << kind;
    }
    // Without kinds the second branch would end in an empty IN list, which is not valid SQL in
    // general, so the plain condition stands alone.
    if (kinds.isEmpty())
        return {QStringLiteral("DoctorID = ? AND ") + plain, {userId}};
    // AND binds tighter than OR, so the outer parentheses keep both branches under the owner.
    // Without them the external branch would reach other doctors' rows, also in the UPDATE that
    // reuses this condition.
    AgendaStatement condition{QStringLiteral("DoctorID = ? AND ((") + plain + QStringLiteral(") OR (") + dated +
                                  QStringLiteral(" AND ADate >= ? AND ExtLinkID IN ("),
                              {userId, DATE2SQL(today)}};
    // One placeholder and one value are added together, after the owner and the day. Kinds 1 and 2
    // give "IN (?, ?" with the values userId, today, 1, 2.
    for (int i = 0; i < kinds.size(); ++i) {
        condition.sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
        condition.values << kinds.at(i);
    }
    // Closes the IN list, the external branch and the group around both branches.
    condition.sql += QStringLiteral(")))");
    return condition;
}

} // namespace

// The condition is kept apart from the SELECT because CLEARGOOGLEIDFROMLOCALDATA updates by it
// later. This has to run before RETRIEVELOCALEVENTS and before that clearing. Only timed
// appointments are asked for when LSYNCRANTEVOU is set and LSYNCALLDAY is not. The key in the
// ORDER BY settles the order of rows of the same day.
void VELTOGOOGLECALENDARAPI::CREATELOCALSQLSELECT() {
    m_localRows = localCondition(LCOMMONAJENDAUSED, NLOCALUSERID, LSYNCRANTEVOU && !LSYNCALLDAY, DTODAY);
    CLOCALSQLSELECT = {QStringLiteral("SELECT ") + agendasync::selectColumns(LCOMMONAJENDAUSED) +
                           QStringLiteral(" FROM Ajenda WHERE ") + m_localRows.sql + QStringLiteral(" ORDER BY ADate, ID"),
                       m_localRows.values};
}

// After a failure OLOCALDATA is empty and the count is 0, just as for an agenda without rows. Only
// the result and m_error tell the two apart, so a caller must check before treating rows as
// missing.
bool VELTOGOOGLECALENDARAPI::RETRIEVELOCALEVENTS() {
    const bool ok = agendasync::selectRows(connection(), CLOCALSQLSELECT, LCOMMONAJENDAUSED, &OLOCALDATA);
    NLOCALTOTALENTRIES = ok ? quint32(OLOCALDATA.size()) : 0;
    if (!ok)
        m_error = QString::fromUtf8("Η ανάγνωση της ατζέντας απέτυχε");
    return ok;
}

// The id passes through agendaText as it does when it is written, so both sides of the comparison
// have the same form. If several rows carry the id, the lowest key comes first.
AgendaStatement VELTOGOOGLECALENDARAPI::CREATELOCALSQLSELECTWHEREGOOGLEID(const QString& googleId) const {
    return {QStringLiteral("SELECT ") + agendasync::selectColumns(LCOMMONAJENDAUSED) +
                QStringLiteral(" FROM Ajenda WHERE DoctorID = ? AND AGoogleId = ? ORDER BY ID"),
            {NLOCALUSERID, agendaText(googleId)}};
}

// Title and description are merged into the one comment field. The contact column gets
// kFromGoogle, by which VELTOAJENDA_ISRECORDFROMGOOGLE later recognises the row once it has been
// read. The patient's layout has no status column, so `status` has no effect there.
AgendaStatement VELTOGOOGLECALENDARAPI::VELTOAJENDA_CREATEINSERTSTATEMENT(const QDate& date, const QString& start,
                                                                          const QString& end, qint64 status,
                                                                          const QString& title,
                                                                          const QString& description,
                                                                          const QString& googleId) const {
    const QString comment = googlesync::GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(title, description);
    if (LCOMMONAJENDAUSED)
        return {QStringLiteral("INSERT INTO Ajenda (ADate, ATimeFrom, ATimeUpTo, AStatusId, DoctorID, Notes, "
                               "AGoogleId, ACompanyID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {DATE2SQL(date), agendaText(start), agendaText(end), status, NLOCALUSERID, agendaText(comment),
                 agendaText(googleId), agendasync::kFromGoogle}};
    return {QStringLiteral("INSERT INTO Ajenda (ADate, ATimeFrom, ATimeUpTo, DoctorID, Notes, AGoogleId, ACode) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {DATE2SQL(date), agendaText(start), agendaText(end), NLOCALUSERID, agendaText(comment),
             agendaText(googleId), agendasync::kFromGoogle}};
}

qint64 VELTOGOOGLECALENDARAPI::VELTOAJENDA_INSERTRECORD(const AgendaStatement& insert) {
    return agendasync::insert(connection(), insert);
}

// Builds the UPDATE without running it. Values are bound by position, so each must be added in the
// order of its placeholder, and the optional status has to enter both the text and the list at the
// same point.
AgendaStatement VELTOGOOGLECALENDARAPI::VELTOAJENDA_CREATEEDITSTATEMENT(const QString& keyText, const QDate& date,
                                                                        const QString& start, const QString& end,
                                                                        qint64 status, const QString& comment,
                                                                        const QString& googleId) const {
    AgendaStatement edit;
    edit.values << DATE2SQL(date) << agendaText(start) << agendaText(end);
    edit.sql = QStringLiteral("UPDATE Ajenda SET ADate = ?, ATimeFrom = ?, ATimeUpTo = ?, ");
    if (LCOMMONAJENDAUSED) {
        edit.sql += QStringLiteral("AStatusId = ?, ");
        edit.values << status;
    }
    // The owner is bound twice, once as the value to store and once in the condition. Both are
    // NLOCALUSERID, so the edit cannot move an appointment to another doctor.
    edit.sql += QStringLiteral("DoctorID = ?, Notes = ?, AGoogleId = ? WHERE ID = ? AND DoctorID = ?");
    const qint64 key = agendasync::parseRecordId(keyText);
    edit.values << NLOCALUSERID << agendaText(comment) << agendaText(googleId);
    // The size before the key is added is the key's index: 7 in the common layout (day, two hours,
    // status, owner, comment, Google id), 6 in the patient's, which lacks the status.
    edit.keyAt = int(edit.values.size());
    // A key text that parseRecordId refuses becomes a null value, which keyMissing reports until
    // VELTOAJENDA_CHECKEDITSTATEMENT fills it in.
    edit.values << (key > 0 ? QVariant(key) : QVariant()) << NLOCALUSERID;
    return edit;
}

// Fills a missing key into a copy of the edit. `completed` is true only when that happened; an
// edit that already has its key, or a `key` of 0 or less, gives the statement back as it was,
// possibly still without a key.
AgendaStatement VELTOGOOGLECALENDARAPI::VELTOAJENDA_CHECKEDITSTATEMENT(qint64 key, const AgendaStatement& edit,
                                                                       bool& completed) const {
    completed = false;
    if (!edit.keyMissing() || key <= 0)
        return edit;
    AgendaStatement keyed = edit;
    keyed.values[keyed.keyAt] = key;
    completed = true;
    return keyed;
}

bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_EDITRECORD(qint64, const AgendaStatement& edit) {
    // In SQL "ID = NULL" matches no row, so such an edit would change nothing and could still pass
    // for a success.
    if (edit.keyMissing())
        return false;
    // The row reported as changed is read from the bound values, so it is the one the statement
    // names.
    return agendasync::run(connection(), edit, edit.keyAt >= 0 ? edit.values.at(edit.keyAt) : QVariant());
}

bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_UPDATEGOOGLEID(const QString& googleId, qint64 key) {
    return agendasync::run(connection(),
                           {QStringLiteral("UPDATE Ajenda SET AGoogleId = ? WHERE ID = ? AND DoctorID = ?"),
                            {agendaText(googleId), key, NLOCALUSERID}},
                           key);
}

bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_DELETERECORD(qint64 key) {
    return agendasync::run(connection(),
                           {QStringLiteral("DELETE FROM Ajenda WHERE ID = ? AND DoctorID = ?"), {key, NLOCALUSERID}},
                           key);
}

// Covers all rows of the owner, including those outside the local select, and names no key for the
// change. OLOCALDATA is not touched and keeps the ids it has read.
bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_CLEARUSER() {
    return agendasync::run(connection(),
                           {QStringLiteral("UPDATE Ajenda SET AGoogleId = ? WHERE DoctorID = ?"),
                            {QString(), NLOCALUSERID}});
}

bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_DELETERECORDSWITHNULLDATE() {
    return agendasync::run(connection(),
                           {QStringLiteral("DELETE FROM Ajenda WHERE DoctorID = ? AND (ADate IS NULL OR ADate = '')"),
                            {NLOCALUSERID}});
}

// Changes the table only; CLEARGOOGLEIDFROMLOCALRECORD also clears the copy in OLOCALDATA.
bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_CLEARGOOGLEID_FORSELECTEDUSER(qint64 key) {
    return VELTOAJENDA_UPDATEGOOGLEID(QString(), key);
}

// Answers from the rows already read and asks the database nothing, so a key outside OLOCALDATA
// gives false even if such a row exists.
bool VELTOGOOGLECALENDARAPI::VELTOAJENDA_ISRECORDFROMGOOGLE(qint64 key) const {
    for (const AgendaSyncRow& row : OLOCALDATA)
        if (row.id == key)
            return row.contact == agendasync::kFromGoogle;
    return false;
}

// The table is updated first and the copy in memory only after that succeeded, so the two stay
// alike when the update fails. A key that was not read gives false without running anything.
bool VELTOGOOGLECALENDARAPI::CLEARGOOGLEIDFROMLOCALRECORD(qint64 key) {
    for (AgendaSyncRow& row : OLOCALDATA)
        if (row.id == key) {
            if (!VELTOAJENDA_UPDATEGOOGLEID(QString(), key))
                return false;
            row.googleId.clear();
            return true;
        }
    return false;
}

// The blank id is bound before the condition's values because SET comes before WHERE in the text.
// All rows the condition matches now are cleared, even one added since the read, and the copies in
// memory follow only after success.
bool VELTOGOOGLECALENDARAPI::CLEARGOOGLEIDFROMLOCALDATA() {
    // The rows read are those of the local select: its condition names them.
    const AgendaStatement clear{QStringLiteral("UPDATE Ajenda SET AGoogleId = ? WHERE ") + m_localRows.sql,
                                QVariantList{QString()} + m_localRows.values};
    if (!agendasync::run(connection(), clear))
        return false;
    for (AgendaSyncRow& row : OLOCALDATA)
        row.googleId.clear();
    return true;
}

QString VELTOGOOGLECALENDARAPI::GETVELTOFIELDNAME_RECORDID() const {
    return QStringLiteral("ID");
}

QString VELTOGOOGLECALENDARAPI::GETVELTOFIELDNAME_CONTACTID() const {
    return LCOMMONAJENDAUSED ? QStringLiteral("ACompanyID") : QStringLiteral("ACode");
}
