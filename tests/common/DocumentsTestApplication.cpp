/*
 * Builds each answer from the object's public fields at the moment of the call, so a test can
 * change them between calls. Both row lists start with a blank row of id 0, ahead of the test's
 * own rows.
 */
#include "common/DocumentsTestApplication.h"

namespace testenv {

DocumentsTestApplication::DocumentsTestApplication() = default;
DocumentsTestApplication::~DocumentsTestApplication() = default;

QVariant DocumentsTestApplication::GETDOCDIALOGINFOUSER() {
    QVariantList rows{QVariant(QVariantList{QStringLiteral(" "), 0})};
    rows << doctors;
    return QVariantList{doctorId, rows};
}

QVariant DocumentsTestApplication::GETDOCDIALOGINFOCATEG(const QVariant&) {
    QVariantList rows{QVariant(QVariantList{QStringLiteral(" "), 0})};
    rows << categories;
    return rows;
}

QVariant DocumentsTestApplication::GETDOCDIALOGINFOSECURITY() {
    // The second flag is the inverse of the field: the default rights give {false, false}.
    return QVariantList{seesOnlyOwnDocuments, !mayEditDocuments};
}

QVariant DocumentsTestApplication::GETDOCDIALOGINFOSUGGEST() {
    return QVariantList{false};
}

QVariant DocumentsTestApplication::RUNGETASTHENNAME(const QVariant& code) {
    return patientName ? patientName(code.toLongLong()) : QString();
}

QString DocumentsTestApplication::MAKEUSEROVERALLFILTERDOCUMENTS(const QString&) {
    return userCondition;
}

} // namespace testenv
