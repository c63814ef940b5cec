/*
 * Turns three fixed tables of SMS codes into caption lists and finds a caption by its code.
 * LOADMSSTATUSARRAY has to run before smsStatusCaption is asked, because a list that is still
 * empty answers a non-zero code with the deleted-entry text. The lists are assigned afresh on
 * every load, so a second call replaces the captions and does not add to them.
 */
#include "sms/SmsStatus.h"

#include "core/Globals.h"
#include "core/Glt.h"

namespace {
struct Row {
    int code;
    const char* english;
    const char* greek;
};

SmsStatusList build(std::initializer_list<Row> rows)
{
    SmsStatusList list;
    for (const Row& row : rows)
        list.append({greekOrEnglish(QString::fromUtf8(row.greek), QString::fromUtf8(row.english)),
                     row.code});
    return list;
}
} // namespace

void LOADMSSTATUSARRAY()
{
    AppSmsProviderStatusList = build({
        {0, " ", " "},
        {1, "PENDING (CHECK)", "ΕΚΚΡΕΜΕΙ (ΕΛΕΓΧΟΣ)"},
        {2, "PENDING (REPORT WAIT)", "ΕΚΚΡΕΜΕΙ (ΑΝΑΜΟΝΗ ΑΝΑΦΟΡΑΣ)"},
        {3, "PENDING (PROVIDER ACCEPT)", "ΕΚΚΡΕΜΕΙ (ΑΠΟΔΟΧΗ ΠΑΡΟΧΟΥ)"},
        {4, "PENDING (RECIPIENT WAIT)", "ΕΚΚΡΕΜΕΙ (ΑΝΑΜΟΝΗ ΠΑΡΑΛΗΠΤΗ)"},
        {5, "DELIVERED (5)", "ΠΑΡΑΔΟΘΗΚΕ (5)"},
        {6, "DELIVERED (6)", "ΠΑΡΑΔΟΘΗΚΕ (6)"},
        {7, "WRONG RECIPIENT NUMBER", "ΛΑΘΟΣ ΑΡΙΘΜΟΣ ΠΑΡΑΛΗΠΤΗ"},
        {8, "CLOSED RECIPIENT PHONE", "ΚΛΕΙΣΤΟ ΤΗΛΕΦΩΝΟ ΠΑΡΑΛΗΠΤΗ"},
    });
    AppSmsProgramStatusList = build({
        {0, " ", " "},
        {1, "PENDING", "ΕΚΚΡΕΜΕΙ"},
        {2, "DELIVERED", "ΠΑΡΑΔΟΘΗΚΕ"},
        {3, "WRONG RECIPIENT NUMBER", "ΛΑΘΟΣ ΑΡΙΘΜΟΣ ΠΑΡΑΛΗΠΤΗ"},
        {4, "CLOSED RECIPIENT PHONE", "ΚΛΕΙΣΤΟ ΤΗΛΕΦΩΝΟ ΠΑΡΑΛΗΠΤΗ"},
    });
    // State 1, pending in the list above, has no pair here, so looking it up in this list gives
    // the deleted-entry text.
    AppSmsDeliveryMessageList = build({
        {0, " ", " "},
        {2, "The message was delivered!", "Το μήνυμα παραδόθηκε!"},
        {3, "Wrong Recipient Number", "Λάθος Αριθμός Παραλήπτη"},
        {4, "Closed Recipient Phone", "Κλειστό Τηλέφωνο Παραλήπτη"},
    });
}

QString smsStatusCaption(const SmsStatusList& list, int code)
{
    // The first pair with the code decides. The single space stored for code 0 comes back as an
    // empty string.
    for (const auto& [caption, value] : list)
        if (value == code)
            return caption.trimmed().isEmpty() ? QString() : caption;
    if (code == 0)
        return {};
    return GLT({QStringLiteral("<Διεγραμμένο>"), QStringLiteral("<Deleted>"), QStringLiteral("<Deleted>")});
}
