// The two steps of a run: Google's events against the agenda (step 1) and
// the agenda's rows against Google (step 2).
#include <QLabel>

#include "dialogs/ProgressBars.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleEventTexts.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/GoogleSyncStamps.h"

namespace {

// The words count in any case and anywhere in the title: "(No subject)" becomes blank, so the
// placeholder does not enter a row's comment. Other titles return unchanged.
QString withoutNoSubject(const QString& title) {
    return title.trimmed().toUpper().contains(QLatin1String("NO SUBJECT")) ? QString() : title;
}

// The values follow the field order of PairSide. The title is cleaned just as it is when a row is
// made from the event, otherwise the two would differ at once.
googlesync::PairSide eventSide(const GoogleEventRow& event) {
    return {event.startDate, event.startTime,  event.endTime,
            event.descript,  withoutNoSubject(event.title), event.allDay};
}

// The agenda's status of an event: 1 the whole day, 2 timed.
qint64 eventStatus(const GoogleEventRow& event) {
    return event.allDay ? 1 : 2;
}

// The key an edit of the row from its event names: the event's record id
// when it is that row's key. An event that names no row, or another row,
// edits the row it was found by, and is then made to name it.
QString editKeyText(const GoogleEventRow& event, const AgendaSyncRow& row) {
    return agendasync::parseRecordId(event.veltoId) == row.id ? event.veltoId.trimmed() : QString();
}

} // namespace

// Takes the record id off the event before deleting it; when the first call fails, the deletion is
// not tried. An event without a record id counts as success although nothing was done, so callers
// go on.
bool VELTOGOOGLECALENDARAPI::removeFromGoogle(const GoogleEventRow& event, qint64 recordId) {
    if (recordId <= 0)
        return true; // not this program's event: left alone
    return VELTOID_UPDATE(QString(), event.googleId) && EVENTDELETE(event.googleId);
}

// Returns false so that a caller can set the message and leave in one statement.
bool VELTOGOOGLECALENDARAPI::agendaFailed() {
    m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
    return false;
}

// Name and phone make the title, and an external row's prefix goes before it in angle brackets:
// prefix "X" gives "<X> title", or "<X>" alone when there is no name or phone.
QString VELTOGOOGLECALENDARAPI::recordTitle(const AgendaSyncRow& row) const {
    QString title = googlesync::eventTitle(GETVELTORECORDNAME(row.linkId, row.contact).trimmed(),
                                           GETVELTORECORDPHONE(row.linkId, row.contact).trimmed());
    const QString prefix = GETAJENDAEXTERNALRECORDPREFIX(row);
    if (!prefix.trimmed().isEmpty()) {
        const QString bracketed = QLatin1Char('<') + prefix + QLatin1Char('>');
        title = title.isEmpty() ? bracketed : bracketed + QLatin1Char(' ') + title;
    }
    return title;
}

// Builds the edit, passes it through the check and runs it on row.id. `restamp` is an answer to
// the caller: when it comes back true, the caller must write the row's id on the event. Hours are
// blank for an all-day event, which is what marks the row as all-day later.
bool VELTOGOOGLECALENDARAPI::editRowFromEvent(const AgendaSyncRow& row, const GoogleEventRow& event,
                                               const QString& comment, bool& restamp) {
    const AgendaStatement edit = VELTOAJENDA_CHECKEDITSTATEMENT(
        row.id,
        VELTOAJENDA_CREATEEDITSTATEMENT(editKeyText(event, row), event.startDate,
                                        event.allDay ? QString() : event.startTime,
                                        event.allDay ? QString() : event.endTime, eventStatus(event), comment,
                                        event.googleId),
        restamp);
    return VELTOAJENDA_EDITRECORD(row.id, edit);
}

// A row that took its event's values is read so by step 2 of the same run.
void VELTOGOOGLECALENDARAPI::keepEdited(const AgendaSyncRow& edited) {
    // Matches by id, and a row that was not loaded changes nothing. Without this copy step 2 would
    // still see the old values, find the pair different and write and count the same edit again.
    for (AgendaSyncRow& loaded : OLOCALDATA)
        if (loaded.id == edited.id) {
            loaded.date = edited.date;
            loaded.start = edited.start;
            loaded.end = edited.end;
            loaded.comment = edited.comment;
            loaded.status = edited.status;
        }
}

// Step 1 visits the loaded events and sorts each into one of the cases G1 to G8. The first failure
// ends it with false, and what was already written on either side stays. It leaves traces for step
// 2: `edited` on events, new values in OLOCALDATA through keepEdited. Some counters rise before
// their call, so a failed action may be counted.
bool VELTOGOOGLECALENDARAPI::SYNCSECTIONGOOGLE(int mode) {
    if (mode == 2) {
        // An Init deletes this program's events, never the doctor's own.
        for (const GoogleEventRow& event : OGOOGLEDATA) {
            const qint64 recordId = agendasync::parseRecordId(event.veltoId);
            if (recordId <= 0)
                continue;
            if (!EVENTDELETE(event.googleId))
                return false;
            ++NVELTOTOGOOGLEDELETE;
        }
        CLASTUPDATEDGOOGLEID = QStringLiteral("INIT");
        return true;
    }
    // Counts from 1 for the display and advances in the loop header, so the many `continue` paths
    // keep it in step.
    int visit = 1;
    for (int i = 0; i < OGOOGLEDATA.size(); ++i, ++visit) {
        // A reference, not a copy: G7 sets `edited` here and step 2 reads it from the same list.
        GoogleEventRow& event = OGOOGLEDATA[i];
        const qint64 recordId = agendasync::parseRecordId(event.veltoId);
        const QString title = withoutNoSubject(event.title);
        const QString start = event.allDay ? QString() : event.startTime;
        const QString end = event.allDay ? QString() : event.endTime;
        setRecordTexts(visit, NGOOGLENORMALENTRIES,
                       CREATEPROGRESSRECORDINFOTEXT(recordId, event.startDate, event.startTime, title, event.descript));
        // With appointments switched off, timed events stay on Google untouched, unlike the
        // all-day events of the next case.
        if (mode == 1 && !event.allDay && !LSYNCRANTEVOU)
            continue; // G1
        // With all-day entries switched off, events naming a row are removed and the row's link is
        // cleared; events made on Google stay. Google comes first, so a failed deletion leaves the
        // row still linked.
        if (mode == 1 && event.allDay && !LSYNCALLDAY) { // G2
            if (recordId > 0) {
                if (!removeFromGoogle(event, recordId))
                    return false;
                ++NVELTOTOGOOGLEDELETE;
                if (!VELTOAJENDA_CLEARGOOGLEID_FORSELECTEDUSER(recordId))
                    return agendaFailed();
            }
            continue;
        }
        // A clone removes the events that name a row and leaves the others. The rows' links are
        // not touched here, because SYNCSECTIONLOCAL clears them before it inserts.
        if (mode == 3) {
            if (recordId > 0) {
                if (!removeFromGoogle(event, recordId))
                    return false;
                ++NVELTOTOGOOGLEDELETE;
            }
            continue;
        }
        QList<AgendaSyncRow> found;
        // The agenda itself is asked, since the event's row may lie outside the loaded ones. A
        // failed read must stop the run: taken as "no row", it would lead to a duplicate row in G3
        // or a deleted event in G4.
        if (!agendasync::selectRows(connection(), CREATELOCALSQLSELECTWHEREGOOGLEID(event.googleId),
                                    LCOMMONAJENDAUSED, &found)) {
            m_error = QString::fromUtf8("Η ανάγνωση της ατζέντας απέτυχε");
            return false;
        }
        if (found.isEmpty()) {
            // No row carries this event's Google id, and the record id on the event decides:
            // without one it becomes a new row, with one it is a leftover of this program and is
            // deleted.
            if (recordId <= 0) { // G3: an event made on Google
                ++NGOOGLETOVELTONEW;
                // The row comes first because its key is what gets written on the event. If that
                // second write fails the run stops, with the row already in the agenda.
                const qint64 key = VELTOAJENDA_INSERTRECORD(VELTOAJENDA_CREATEINSERTSTATEMENT(
                    event.startDate, start, end, eventStatus(event), title, event.descript, event.googleId));
                if (key <= 0)
                    return agendaFailed();
                if (!VELTOID_CREATE(QString::number(key), event.googleId))
                    return false;
            } else { // G4: its row no longer carries it
                ++NVELTOTOGOOGLEDELETE;
                if (!removeFromGoogle(event, recordId))
                    return false;
            }
            CLASTUPDATEDGOOGLEID = event.googleId;
            continue;
        }
        // Should several rows carry the same Google id, the first one stands for the event and the
        // rest are not looked at.
        const AgendaSyncRow& row = found.first();
        const bool external = ISAJENDAEXTERNALRECORD(row);
        const bool mustDelete = external && MUSTDELETEEXTERNALRECORDONGOOGLE(row);
        if (mustDelete) { // G5: a past external record's event goes
            ++NVELTOTOGOOGLEDELETE;
            if (!removeFromGoogle(event, recordId))
                return false;
            continue;
        }
        const bool rowFromGoogle = row.contact == agendasync::kFromGoogle;
        const bool rowAllDay = agendasync::rowIsAllDay(row, LCOMMONAJENDAUSED);
        // Comes before the conflict rule, so an unchanged pair causes no write on either side. The
        // blank braces stand for the title, which a row does not have.
        if (googlesync::ISIDENTICALRECORDS({row.date, row.start, row.end, row.comment, {}, rowAllDay}, rowFromGoogle,
                                           eventSide(event), event.edited))
            continue; // G6
        // For an external row the agenda wins without a look at the dates. Otherwise, with the
        // last run ended on 5 May at 18:00, an event changed that day at 17:00 is overwritten from
        // the row, and one changed on 6 May goes to G8.
        if (external || googlesync::ISVELTOPREVAILS(event.upDateTime, event.allDay, googlesync::lastRuns())) { // G7
            ++NVELTOTOGOOGLEEDIT;
            QString eventTitle = recordTitle(row);
            QString description = row.comment.trimmed();
            // Such a row keeps title and description joined in its comment; they are split again
            // here, replacing the title built from name and phone.
            if (rowFromGoogle)
                googlesync::GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(row.comment.trimmed(), eventTitle, description);
            if (!EVENTEDIT(eventTitle, description, QString(), row.date, row.start, row.end, event.veltoId, rowAllDay,
                           event.googleId, external, ISDIKASIMOS_EKTOS_EDRAS(row)))
                return false;
            // The loaded event still holds its old values; the flag makes step 2 take a
            // non-external pair as the same instead of comparing against them.
            event.edited = true;
        } else { // G8
            ++NGOOGLETOVELTOEDIT;
            // The row as found (it may be none of those read): one made from
            // Google keeps the event's title and description.
            const QString comment = rowFromGoogle ? googlesync::GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(title, event.descript)
                                                  : event.descript;
            bool restamp = false;
            if (!editRowFromEvent(row, event, comment, restamp))
                return agendaFailed();
            keepEdited({row.id, event.startDate, start, end, agendasync::agendaText(comment), event.googleId,
                        row.contact, eventStatus(event)});
            // The edit asked for the event to name this row, so its id is written on Google after
            // the agenda edit has succeeded.
            if (restamp && !VELTOID_UPDATE(QString::number(row.id), event.googleId))
                return false;
        }
        // Reached after an edit in either direction; skipped and identical events leave the last
        // id as it was.
        CLASTUPDATEDGOOGLEID = event.googleId;
    }
    return true;
}

// Step 2 visits the loaded rows, cases S1 to S8, and relies on step 1 having run on the same
// lists: edited events and refreshed rows then compare as the same. Like step 1 it stops at the
// first failure and keeps what was done.
bool VELTOGOOGLECALENDARAPI::SYNCSECTIONLOCAL(int mode) {
    // Shared by Init and Clone. The agenda is cleared only if the loaded data was cleared first,
    // and the text appears only when the window lent its label.
    const auto clearing = [this] {
        if (LEXTERNALINFOOBJECTS && OEXTERNALINFOTEXT2)
            OEXTERNALINFOTEXT2->setText(greekOrEnglish(QString::fromUtf8("Καθαρισμός τοπικής βάσης"),
                                                       QStringLiteral("Clearing local database")) +
                                        QStringLiteral("..."));
        return CLEARGOOGLEIDFROMLOCALDATA() && VELTOAJENDA_CLEARUSER();
    };
    // Init ends here without visiting the rows. Each stage runs only if the one before succeeded,
    // and agendaFailed() is reached only with a false result, so the message is not set after
    // success.
    if (mode == 2) {
        bool result = clearing();
        if (result)
            result = VELTOAJENDA_DELETERECORDSWITHNULLDATE();
        if (result)
            CLASTUPDATEDGOOGLEID = QStringLiteral("INIT");
        return result || agendaFailed();
    }
    // Must come before the loop: a row whose googleId is blank goes to S1 and is inserted as a new
    // event, which is how a clone fills Google again.
    if (mode == 3 && !clearing())
        return agendaFailed();
    int visit = 1;
    for (AgendaSyncRow& row : OLOCALDATA) {
        const int current = visit++;
        const bool allDay = agendasync::rowIsAllDay(row, LCOMMONAJENDAUSED);
        setRecordTexts(current, NLOCALTOTALENTRIES, QString());
        if (mode == 1 && ((allDay && !LSYNCALLDAY) || (!allDay && !LSYNCRANTEVOU)))
            continue;
        const QString title = recordTitle(row);
        const QString description = row.comment.trimmed();
        const QString address = GETVELTORECORDADDRESS(row.linkId, row.contact).trimmed();
        const bool external = ISAJENDAEXTERNALRECORD(row);
        const bool outsideSeat = ISDIKASIMOS_EKTOS_EDRAS(row);
        const QString info = CREATEPROGRESSRECORDINFOTEXT(row.id, row.date, row.start, title, description);
        if (LEXTERNALINFOOBJECTS && OEXTERNALINFOTEXT3)
            OEXTERNALINFOTEXT3->setText(info);
        // S1, and S6 for an external record of today or later: a new event.
        const auto insertEvent = [&] {
            // True means that both sides are linked: the event carries the row's id, the stored
            // row carries the event's, and the loaded row follows last. If the agenda write fails,
            // the event already exists on Google and the run stops.
            ++NVELTOTOGOOGLENEW;
            QString created;
            const bool inserted = EVENTINSERT(title, description, address, row.date, row.start, row.end,
                                              QString::number(row.id), allDay, created, external, outsideSeat);
            CLASTUPDATEDGOOGLEID = created;
            if (!inserted)
                return false;
            if (!VELTOAJENDA_UPDATEGOOGLEID(created, row.id))
                return agendaFailed();
            row.googleId = created;
            return true;
        };

        if (row.googleId.isEmpty()) { // S1
            if (!insertEvent())
                return false;
            continue;
        }
        // Searches the events loaded for this run; a negative index is taken below as an event
        // deleted on Google.
        const int found = OGOOGLEDATA.seekGoogleId(row.googleId);
        if (found >= 0) {
            GoogleEventRow& event = OGOOGLEDATA[found];
            const bool rowFromGoogle = row.contact == agendasync::kFromGoogle;
            // An external row skips the comparison, so its event is rewritten from the agenda even
            // when nothing differs.
            if (!external && googlesync::ISIDENTICALRECORDS({row.date, row.start, row.end, row.comment, {}, allDay},
                                                            rowFromGoogle, eventSide(event), event.edited))
                continue; // S2
            CLASTUPDATEDGOOGLEID = row.googleId; // S3
            // The same rule and the same lastRuns() as in step 1, so both steps pick the same
            // winner for a pair.
            if (external || googlesync::ISVELTOPREVAILS(event.upDateTime, event.allDay, googlesync::lastRuns())) { // S4
                ++NVELTOTOGOOGLEEDIT;
                QString eventTitle = title;
                QString eventDescription = description;
                if (rowFromGoogle)
                    googlesync::GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(description, eventTitle, eventDescription);
                if (!EVENTEDIT(eventTitle, eventDescription, address, row.date, row.start, row.end, event.veltoId,
                               allDay, row.googleId, external, outsideSeat))
                    return false;
            } else { // S5
                ++NGOOGLETOVELTOEDIT;
                const QString comment =
                    VELTOAJENDA_ISRECORDFROMGOOGLE(row.id)
                        ? googlesync::GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(withoutNoSubject(event.title), event.descript)
                        : event.descript;
                bool restamp = false;
                if (!editRowFromEvent(row, event, comment, restamp))
                    return agendaFailed();
                if (restamp && !VELTOID_CREATE(QString::number(row.id), row.googleId))
                    return false;
            }
            continue;
        }
        // The event is gone from Google.
        if (external) { // S6
            // With DTODAY on 6 May, a row of 5 May just loses its link, while one of 6 May or
            // later gets a new event. An external row is not deleted here, whatever the switches
            // say.
            if (row.date < DTODAY) {
                if (!VELTOAJENDA_UPDATEGOOGLEID(QString(), row.id))
                    return agendaFailed();
                row.googleId.clear();
            } else if (!insertEvent()) {
                return false;
            }
            continue;
        }
        // Stays false unless deleting is allowed, so by default a missing event costs the row its
        // link and not its existence.
        bool deleteRow = false;
        if (LALLOWDELETE) { // S7
            const QString crlf2 = QStringLiteral("\r\n\r\n");
            // The question is put only when confirmation is on; without it the permission alone
            // deletes the row.
            deleteRow =
                !LCONFIRMDELETEVELTORECORD ||
                MSGBOX(greekOrEnglish(QString::fromUtf8("ΔΙΑΓΡΑΦΗ ΕΓΓΡΑΦΗΣ VELTO"), QStringLiteral("DELETE VELTO RECORD")),
                       greekOrEnglish(QString::fromUtf8("ΠΡΟΣΟΧΗ !Υπάρχει ένδειξη ότι η παρακάτω VELTO εγγραφή "
                                                        "έχει διαγραφεί από το Google Calendar.") +
                                          crlf2 + info + crlf2 +
                                          QString::fromUtf8("Θέλετε να διαγραφεί και στην Velto ;"),
                                      QStringLiteral("CAUTION !There is indication that the following Velto record "
                                                     "has been deleted from Google Calendar.") +
                                          crlf2 + info + crlf2 + QStringLiteral("Do you wish to also delete it in Velto ?")),
                       QStringLiteral("!"), QStringLiteral("YN"), 2, true)
                    .toBool();
        }
        // A row that is kept has its link blanked, so a later run that reads it finds no Google id
        // and inserts it again through S1.
        const bool done = deleteRow ? VELTOAJENDA_DELETERECORD(row.id)
                                    : VELTOAJENDA_UPDATEGOOGLEID(QString(), row.id); // S8, or No
        if (!done)
            return agendaFailed();
        if (deleteRow)
            ++NGOOGLETOVELTODELETE;
        // The loaded copy drops the id in both outcomes, in line with the agenda.
        row.googleId.clear();
    }
    return true;
}
