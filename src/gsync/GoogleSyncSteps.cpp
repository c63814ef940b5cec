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

QString withoutNoSubject(const QString& title) {
    return title.trimmed().toUpper().contains(QLatin1String("NO SUBJECT")) ? QString() : title;
}

googlesync::PairSide rowSide(const AgendaSyncRow& row) {
    return {row.date, row.start, row.end, row.comment, {}, googlesync::rowIsAllDay(row.start, row.end)};
}

googlesync::PairSide eventSide(const GoogleEventRow& event) {
    return {event.startDate, event.startTime,  event.endTime,
            event.descript,  withoutNoSubject(event.title), event.allDay};
}

// The row's comment made from an event: a row made from Google keeps its
// title and description, a patient's appointment the description.
QString commentFromEvent(const AgendaSyncRow& row, const GoogleEventRow& event) {
    return row.contact == agendasync::kFromGoogle
               ? googlesync::GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(withoutNoSubject(event.title), event.descript)
               : event.descript;
}

} // namespace

bool VELTOGOOGLECALENDARAPI::removeFromGoogle(const GoogleEventRow& event, qint64 recordId) {
    if (recordId <= 0)
        return true; // not this program's event: left alone
    return VELTOID_UPDATE(QString(), event.googleId) && EVENTDELETE(event.googleId);
}

bool VELTOGOOGLECALENDARAPI::SYNCSECTIONGOOGLE(int mode) {
    odbc::Connection* db = connection();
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
    int visit = 1;
    for (int i = 0; i < OGOOGLEDATA.size(); ++i, ++visit) {
        GoogleEventRow& event = OGOOGLEDATA[i];
        const qint64 recordId = agendasync::parseRecordId(event.veltoId);
        const QString title = withoutNoSubject(event.title);
        setRecordTexts(visit, NGOOGLENORMALENTRIES,
                       CREATEPROGRESSRECORDINFOTEXT(recordId, event.startDate, event.startTime, title, event.descript));
        if (mode == 1 && !event.allDay && !LSYNCRANTEVOU)
            continue; // G1
        if (mode == 1 && event.allDay && !LSYNCALLDAY) { // G2
            if (recordId > 0) {
                if (!removeFromGoogle(event, recordId))
                    return false;
                ++NVELTOTOGOOGLEDELETE;
                if (!agendasync::VELTOAJENDA_UPDATEGOOGLEID(db, NLOCALUSERID, QString(), recordId))
                    return false;
            }
            continue;
        }
        if (mode == 3) {
            if (recordId > 0) {
                if (!removeFromGoogle(event, recordId))
                    return false;
                ++NVELTOTOGOOGLEDELETE;
            }
            continue;
        }
        std::optional<AgendaSyncRow> row;
        if (!agendasync::findByGoogleId(db, NLOCALUSERID, event.googleId, &row)) {
            m_error = QString::fromUtf8("Η ανάγνωση της ατζέντας απέτυχε");
            return false;
        }
        if (!row) {
            if (recordId <= 0) { // G3: an event made on Google
                ++NGOOGLETOVELTONEW;
                const qint64 key = agendasync::VELTOAJENDA_INSERTRECORD(
                    db, NLOCALUSERID, event.startDate, event.allDay ? QString() : event.startTime,
                    event.allDay ? QString() : event.endTime,
                    googlesync::GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(title, event.descript), event.googleId);
                if (key <= 0) {
                    m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
                    return false;
                }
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
        const bool fromGoogle = row->contact == agendasync::kFromGoogle;
        if (googlesync::ISIDENTICALRECORDS(rowSide(*row), fromGoogle, eventSide(event), event.edited))
            continue; // G6
        if (googlesync::ISVELTOPREVAILS(event.upDateTime, event.allDay, googlesync::lastRuns())) { // G7
            ++NVELTOTOGOOGLEEDIT;
            QString eventTitle = googlesync::eventTitle(googlesync::GOOGLESYNCGETASTHENNAME(row->contact),
                                                        googlesync::GOOGLESYNCGETASTHENPHONES(row->contact));
            QString description = row->comment.trimmed();
            if (fromGoogle)
                googlesync::GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(row->comment.trimmed(), eventTitle, description);
            if (!EVENTEDIT(eventTitle, description, QString(), row->date, row->start, row->end, event.veltoId,
                           googlesync::rowIsAllDay(row->start, row->end), event.googleId))
                return false;
            event.edited = true;
        } else { // G8
            ++NGOOGLETOVELTOEDIT;
            const QString start = event.allDay ? QString() : event.startTime;
            const QString end = event.allDay ? QString() : event.endTime;
            const QString comment = commentFromEvent(*row, event);
            if (!agendasync::VELTOAJENDA_EDITRECORD(db, NLOCALUSERID, row->id, event.startDate, start, end, comment,
                                            event.googleId)) {
                m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
                return false;
            }
            for (AgendaSyncRow& loaded : OLOCALDATA)
                if (loaded.id == row->id) {
                    loaded.date = event.startDate;
                    loaded.start = start;
                    loaded.end = end;
                    loaded.comment = comment;
                }
            // The event names its row again when it named none or another.
            if (recordId != row->id && !VELTOID_UPDATE(QString::number(row->id), event.googleId))
                return false;
        }
        CLASTUPDATEDGOOGLEID = event.googleId;
    }
    return true;
}

bool VELTOGOOGLECALENDARAPI::SYNCSECTIONLOCAL(int mode) {
    odbc::Connection* db = connection();
    const auto clearing = [this] {
        if (LEXTERNALINFOOBJECTS && OEXTERNALINFOTEXT2)
            OEXTERNALINFOTEXT2->setText(greekOrEnglish(QString::fromUtf8("Καθαρισμός τοπικής βάσης"),
                                                       QStringLiteral("Clearing local database")) +
                                        QStringLiteral("..."));
        for (AgendaSyncRow& row : OLOCALDATA)
            row.googleId.clear();
    };
    if (mode == 2) {
        clearing();
        bool result = agendasync::VELTOAJENDA_CLEARUSER(db, NLOCALUSERID);
        if (result)
            result = agendasync::VELTOAJENDA_DELETERECORDSWITHNULLDATE(db, NLOCALUSERID);
        if (result)
            CLASTUPDATEDGOOGLEID = QStringLiteral("INIT");
        return result;
    }
    if (mode == 3) {
        clearing();
        if (!agendasync::VELTOAJENDA_CLEARUSER(db, NLOCALUSERID))
            return false;
    }
    int visit = 1;
    for (AgendaSyncRow& row : OLOCALDATA) {
        const int current = visit++;
        const bool allDay = googlesync::rowIsAllDay(row.start, row.end);
        setRecordTexts(current, NLOCALTOTALENTRIES, QString());
        if (mode == 1 && ((allDay && !LSYNCALLDAY) || (!allDay && !LSYNCRANTEVOU)))
            continue;
        const QString phone = googlesync::GOOGLESYNCGETASTHENPHONES(row.contact);
        const QString title = googlesync::eventTitle(googlesync::GOOGLESYNCGETASTHENNAME(row.contact), phone);
        const QString description = row.comment.trimmed();
        const QString address = phone;
        const QString info = CREATEPROGRESSRECORDINFOTEXT(row.id, row.date, row.start, title, description);
        if (LEXTERNALINFOOBJECTS && OEXTERNALINFOTEXT3)
            OEXTERNALINFOTEXT3->setText(info);

        if (row.googleId.isEmpty()) { // S1
            ++NVELTOTOGOOGLENEW;
            QString created;
            const bool inserted = EVENTINSERT(title, description, address, row.date, row.start, row.end,
                                              QString::number(row.id), allDay, created);
            CLASTUPDATEDGOOGLEID = created;
            if (!inserted)
                return false;
            if (!agendasync::VELTOAJENDA_UPDATEGOOGLEID(db, NLOCALUSERID, created, row.id)) {
                m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
                return false;
            }
            row.googleId = created;
            continue;
        }
        const auto found = m_byGoogleId.constFind(row.googleId);
        if (found != m_byGoogleId.constEnd()) {
            GoogleEventRow& event = OGOOGLEDATA[*found];
            const bool fromGoogle = row.contact == agendasync::kFromGoogle;
            if (googlesync::ISIDENTICALRECORDS(rowSide(row), fromGoogle, eventSide(event), event.edited))
                continue; // S2
            CLASTUPDATEDGOOGLEID = row.googleId;
            if (googlesync::ISVELTOPREVAILS(event.upDateTime, event.allDay, googlesync::lastRuns())) { // S4
                ++NVELTOTOGOOGLEEDIT;
                QString eventTitle = title;
                QString eventDescription = description;
                if (fromGoogle)
                    googlesync::GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(description, eventTitle, eventDescription);
                if (!EVENTEDIT(eventTitle, eventDescription, address, row.date, row.start, row.end, event.veltoId,
                               allDay, row.googleId))
                    return false;
            } else { // S5
                ++NGOOGLETOVELTOEDIT;
                if (!agendasync::VELTOAJENDA_EDITRECORD(db, NLOCALUSERID, row.id, event.startDate,
                                                event.allDay ? QString() : event.startTime,
                                                event.allDay ? QString() : event.endTime, commentFromEvent(row, event),
                                                row.googleId)) {
                    m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
                    return false;
                }
                if (agendasync::parseRecordId(event.veltoId) != row.id &&
                    !VELTOID_CREATE(QString::number(row.id), row.googleId))
                    return false;
            }
            continue;
        }
        // The event is gone from Google.
        bool deleteRow = false;
        if (LALLOWDELETE) { // S7
            const QString crlf2 = QStringLiteral("\r\n\r\n");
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
        const bool done = deleteRow ? agendasync::VELTOAJENDA_DELETERECORD(db, NLOCALUSERID, row.id)
                                    : agendasync::VELTOAJENDA_UPDATEGOOGLEID(db, NLOCALUSERID, QString(), row.id); // S8, or No
        if (!done) {
            m_error = QString::fromUtf8("Η εγγραφή στην ατζέντα απέτυχε");
            return false;
        }
        if (deleteRow)
            ++NGOOGLETOVELTODELETE;
        row.googleId.clear();
    }
    return true;
}
