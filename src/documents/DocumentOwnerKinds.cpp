/*
 * Turns an application identifier and the class of an opening window into an owner kind, and a
 * kind into the table, columns and captions of its documents. The two steps are linked only by the
 * kind's number, so a new kind needs a row in both lists. The lists are built on first use and
 * handed out by reference, so rows added later count in the next lookup.
 */
#include "documents/DocumentOwnerKinds.h"

QList<DocumentOwnerRow>& documentOwnerRows() {
    static QList<DocumentOwnerRow> rows{{14, QStringLiteral("TABCONTROLDOCUMENTS"), kPatientDocumentsKind, false}};
    return rows;
}

QList<DocumentTableProfile>& documentTableProfiles() {
    // The values go by position in the order of the members of DocumentTableProfile: here 0 is
    // udpTableId and true is usersAreDoctors. A member added in the middle of the struct shifts
    // all that follow.
    static QList<DocumentTableProfile> profiles{{kPatientDocumentsKind,
                                                 QStringLiteral("Documents"),
                                                 QStringLiteral("ID"),
                                                 QStringLiteral("ACode"),
                                                 QStringLiteral("DocDate"),
                                                 QStringLiteral("DoctorID"),
                                                 QStringLiteral("CategoryID"),
                                                 QStringLiteral("DocFile"),
                                                 QStringLiteral("Comments"),
                                                 QStringLiteral("RUNGETASTHENNAME"),
                                                 0,
                                                 QStringLiteral("Επαφή"),
                                                 QStringLiteral("Contact"),
                                                 QStringLiteral("Contact"),
                                                 true,
                                                 QStringLiteral("Asthen")}};
    return profiles;
}

// Kind 0 means not found, and knownEdition tells why: 14 with "tabcontroldocuments" gives 19 and
// true, 14 with another class gives 0 and true, 5 gives 0 and false. onlyMediaFiles is written
// only on a match, so the caller must set it beforehand.
int documentOwnerKind(int applicationId, const QString& ownerClass, bool* knownEdition, bool* onlyMediaFiles) {
    bool known = false;
    for (const DocumentOwnerRow& row : documentOwnerRows()) {
        if (row.applicationId != applicationId)
            continue;
        known = true;
        if (row.ownerClass.compare(ownerClass, Qt::CaseInsensitive) == 0) {
            if (knownEdition)
                *knownEdition = true;
            if (onlyMediaFiles)
                *onlyMediaFiles = row.onlyMediaFiles;
            return row.ownerKind;
        }
    }
    if (knownEdition)
        *knownEdition = known;
    return 0;
}

// The pointer leads into the shared list; adding or removing profiles can make it invalid, so it
// should not be kept across such a change.
const DocumentTableProfile* documentTableProfile(int ownerKind) {
    for (const DocumentTableProfile& profile : documentTableProfiles())
        if (profile.ownerKind == ownerKind)
            return &profile;
    return nullptr;
}
