/*
 * Finds the texts and facts a Google event shows about the record behind an appointment. The
 * calendar class's methods first look at LCOMMONAJENDAUSED: without it they read the patient from
 * Asthen, with it they go by link kind through the table of lookups to the application object. A
 * contact's phones and the court hearings are instead read by SQL here. Failed or unanswered
 * lookups end as an empty text, 0 or false, so callers get no separate error.
 */
#include "gsync/GoogleLinkedRecords.h"

#include <QStringList>

#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleEventTexts.h"
#include "sql/SqlSelect.h"

namespace googlesync {

namespace {

// The external records' kinds (ExtLinkID) and the link kind of a contact.
constexpr qint64 kNoExternalRecord = 0;
constexpr qint64 kExternalRegister = 1;
constexpr qint64 kCourtHearing = 2;
// Shares the value 0 with kNoExternalRecord but belongs to another field: this one is compared
// with a link kind, the other with extLinkId.
constexpr qint64 kContactLink = 0;
// A contact's phones in an event's title.
constexpr int kContactPhonesShown = 4;

// The lookups of one kind of linked record: the record class the register
// needs (none for contacts, kind 0), and the application object's lookups of
// its name, phone and address (none: that text is empty).
struct LinkKind {
    qint64 kind;
    // Checked against ClassRegistry before a lookup runs; null skips that check.
    const char* recordClass;
    const char* nameLookup;
    const char* phoneLookup;
    const char* addressLookup;
};

// Rows are found by their kind value, not by their place. The lookup names are handed to the
// application object as text, so a misspelt one is not caught at compile time. Only kind 0 has an
// address lookup.
const LinkKind kLinkKinds[] = {
    {0, nullptr, "GETCOMPANYNAME", "GETCOMPANYPHONE", "GETCOMPANYADDRESS"},
    {1, "CASES", "RUNGETAJENDACASENAME", "RUNGETAJENDACASEPHONE", nullptr},
    {2, "PROSFORA", "RUNGETAJENDAPROSFORANAME", "RUNGETAJENDAPROSFORAPHONE", nullptr},
    {3, "ZITISI", "RUNGETAJENDAZITISINAME", "RUNGETAJENDAZITISIPHONE", nullptr},
    {4, "ERGA", "RUNGETAJENDAERGONAME", "RUNGETAJENDAERGOPHONE", nullptr},
    {5, "ITTICKETS", "RUNGETAJENDATICKETNAME", "RUNGETAJENDATICKETPHONE", nullptr},
    {6, "TASKS", "RUNGETAJENDATASKVELTONAME", "RUNGETAJENDATASKVELTOPHONE", nullptr},
    {7, "EX_STANDS", "RUNGETAJENDASTANDNAME", "RUNGETAJENDASTANDPHONE", nullptr},
};

const LinkKind* linkKind(qint64 kind) {
    for (const LinkKind& row : kLinkKinds)
        if (row.kind == kind)
            return &row;
    // Callers must test for null: a kind outside the table has no row.
    return nullptr;
}

// The member pointer picks which of the row's three lookups to use, so name, phone and address
// share the same checks. An address for kind 3, for example, stops at its null lookup and gives an
// empty text.
QString lookUp(qint64 kind, const char* LinkKind::*lookup, qint64 linkedId, QObject* listWindow) {
    const LinkKind* row = linkKind(kind);
    if (!row || !(row->*lookup) || (row->recordClass && !ClassRegistry::contains(QLatin1String(row->recordClass))))
        return {};
    const ApplicationControl* app = applicationControl();
    const QString text = app ? app->linkedRecordText(QLatin1String(row->*lookup), linkedId, listWindow) : QString();
    // Blanks alone count as no text, but a text with content is returned untrimmed.
    return text.trimmed().isEmpty() ? QString() : text;
}

// The one row a query of one hearing gives; false when there is not exactly one.
bool hearingValue(const QString& column, qint64 hearingId, QVariant* value) {
    // The column name is joined into the SQL text, so it must be a fixed name from the code, as
    // both callers pass; only the id is bound as a parameter.
    SQLSelect select(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CaDikas WHERE DiID = ?"), nullptr,
                     {hearingId});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return false;
    *value = select.GETSQLDATA(1, 0);
    // Stepping once more shows whether a second row exists. By then the value has already been
    // written, so callers may use it only when the result is true.
    select.Skip();
    return select.Eof();
}

} // namespace

QString GETBROWSERNAME(qint64 kind, qint64 linkedId, QObject* listWindow) {
    return lookUp(kind, &LinkKind::nameLookup, linkedId, listWindow);
}

QString GETBROWSERPHONE(qint64 kind, qint64 linkedId, QObject* listWindow) {
    return lookUp(kind, &LinkKind::phoneLookup, linkedId, listWindow);
}

QString GETBROWSERADDRESS(qint64 kind, qint64 linkedId, QObject* listWindow) {
    return lookUp(kind, &LinkKind::addressLookup, linkedId, listWindow);
}

QString VELTOGOOGLESYNC_GETCONTACTPHONES(qint64 contactId, int most) {
    if (contactId <= 0)
        return {};
    SQLSelect select(QStringLiteral("SELECT PPhone1, PPhone2, PPhone3, PPhone4, PPhone5, PPhone6 FROM Phones "
                                    "WHERE PID = ?"),
                     nullptr, {contactId});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    QStringList phones;
    // Blank columns do not count towards the limit: "210", "", "694" with a limit of 2 gives "210,
    // 694". A limit of 0 or less gives an empty text.
    for (int column = 1; column <= 6 && phones.size() < most; ++column) {
        const QString phone = select.GETSQLDATA(column, QString()).toString().trimmed();
        if (!phone.isEmpty())
            phones << phone;
    }
    // The contact must be unique: a second row with the same PID gives an empty text instead of
    // the first row's phones.
    select.Skip();
    return select.Eof() ? phones.join(QStringLiteral(", ")) : QString();
}

qint64 courtHearingKind(qint64 hearingId) {
    QVariant kind;
    return hearingValue(QStringLiteral("DiEidos"), hearingId, &kind) ? kind.toLongLong() : 0;
}

bool courtHearingOutsideSeat(qint64 hearingId) {
    QVariant outside;
    // The value is read only after hearingValue succeeded; a missing hearing counts as not outside
    // the seat.
    return hearingValue(QStringLiteral("DiEktos"), hearingId, &outside) && outside.toLongLong() == 1;
}

} // namespace googlesync

QString VELTOGOOGLECALENDARAPI::GETVELTORECORDNAME(qint64 linkKind, qint64 linkedId, QObject* listWindow) const {
    // In the patient layout the link kind and the list window are ignored and linkedId is taken as
    // the patient's code.
    return LCOMMONAJENDAUSED ? googlesync::GETBROWSERNAME(linkKind, linkedId, listWindow)
                             : googlesync::GOOGLESYNCGETASTHENNAME(linkedId);
}

QString VELTOGOOGLECALENDARAPI::GETVELTORECORDPHONE(qint64 linkKind, qint64 linkedId, QObject* listWindow) const {
    if (!LCOMMONAJENDAUSED)
        return googlesync::GOOGLESYNCGETASTHENPHONES(linkedId);
    // Contacts bypass the phone lookup of the kind 0 row: their numbers come straight from Phones,
    // at most four.
    return linkKind == googlesync::kContactLink
               ? googlesync::VELTOGOOGLESYNC_GETCONTACTPHONES(linkedId, googlesync::kContactPhonesShown)
               : googlesync::GETBROWSERPHONE(linkKind, linkedId, listWindow);
}

QString VELTOGOOGLECALENDARAPI::GETVELTORECORDADDRESS(qint64 linkKind, qint64 linkedId, QObject* listWindow) const {
    // A patient's phones stand where the common layout's record has its address.
    return LCOMMONAJENDAUSED ? googlesync::GETBROWSERADDRESS(linkKind, linkedId, listWindow)
                             : googlesync::GOOGLESYNCGETASTHENPHONES(linkedId);
}

bool VELTOGOOGLECALENDARAPI::ISAJENDAEXTERNALRECORD(const AgendaSyncRow& row) const {
    return LCOMMONAJENDAUSED && row.extLinkId > googlesync::kNoExternalRecord;
}

bool VELTOGOOGLECALENDARAPI::MUSTDELETEEXTERNALRECORDONGOOGLE(const AgendaSyncRow& row) const {
    // Looks at the date alone, not at whether the record is external. A row dated today stays;
    // yesterday's, or one without a valid date, goes.
    return !row.date.isValid() || row.date < DTODAY;
}

// The register has a fixed prefix. A court hearing is named by its own kind when that can be found
// and by the general words otherwise. Other records have no prefix.
QString VELTOGOOGLECALENDARAPI::GETAJENDAEXTERNALRECORDPREFIX(const AgendaSyncRow& row) const {
    if (!LCOMMONAJENDAUSED)
        return {};
    if (row.extLinkId == googlesync::kExternalRegister)
        return greekOrEnglish(QString::fromUtf8("Δ.Ε.Τ."), QStringLiteral("T.V.S."));
    if (row.extLinkId != googlesync::kCourtHearing)
        return {};
    QString kind;
    // Without a hearing id or an application object the kind stays empty, which leads to the
    // general words below.
    if (row.extRecId >= 1) {
        const ApplicationControl* app = applicationControl();
        if (app)
            kind = app->GETCASEDIKASEIDOS(googlesync::courtHearingKind(row.extRecId)).trimmed();
    }
    return kind.isEmpty() ? greekOrEnglish(QString::fromUtf8("ΔΙΚΑΣΙΜΟΣ"), QStringLiteral("COURT HEARING")) : kind;
}

bool VELTOGOOGLECALENDARAPI::ISDIKASIMOS_EKTOS_EDRAS(const AgendaSyncRow& row) const {
    // The cheap tests stand first, so the database is asked only for a court hearing with a usable
    // id.
    return LCOMMONAJENDAUSED && row.extLinkId == googlesync::kCourtHearing && row.extRecId >= 1 &&
           googlesync::courtHearingOutsideSeat(row.extRecId);
}

void VELTOGOOGLECALENDARAPI::PREPAREHTMLCHARSARRAY() {
    // Takes the same list that CONVERTFROMCDATA uses by default, so the two stay in step.
    AHTMLCHARS = googlesync::htmlCharacters();
}
