// A stand-in for the application object that answers what the document
// windows ask of it by name: the doctors and the doctor at work, the
// categories, the rights, the patient's name and the documents list's user
// condition. Installed while it lives.
#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

#include "common/TestApplication.h"

namespace testenv {

class DocumentsTestApplication : public QObject, public TestApplication {
    Q_OBJECT
public:
    DocumentsTestApplication();
    ~DocumentsTestApplication() override;

    QVariantList doctors;     // rows {name, id}
    QVariantList categories;  // rows {name, id}
    bool mayEditDocuments = true;
    bool seesOnlyOwnDocuments = false;
    std::function<QString(qint64)> patientName;
    QString userCondition;    // what the documents list adds for the user

    Q_INVOKABLE QVariant GETDOCDIALOGINFOUSER();
    Q_INVOKABLE QVariant GETDOCDIALOGINFOCATEG(const QVariant& ownerKind);
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSECURITY();
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSUGGEST();
    Q_INVOKABLE QVariant RUNGETASTHENNAME(const QVariant& code);
    Q_INVOKABLE QString MAKEUSEROVERALLFILTERDOCUMENTS(const QString& column);
};

} // namespace testenv
