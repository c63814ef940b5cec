// DWSMSLOGREPORTS: prints the SMS log. The rows are limited by a send-date
// range (both days included) and by optional filters: users, status and
// report flag chosen in AND / OR / NOT selections, sender, recipient, phone
// and text each matched where they occur (escaped, bound as values). The
// analytic layout is the report "_SMSLog01.RPT" over the selected rows held
// in memory, with the names of the user, the status and the flag; the other
// layout is a user-defined printout of the SMS log.
#pragma once

#include <QPointer>

#include "patients/PrintWindowBase.h"
#include "platform/report/ReportRenderer.h"

class DWSMSLOGREPORTS : public PrintWindowBase {
    Q_OBJECT
public:
    explicit DWSMSLOGREPORTS(QWidget* owner = nullptr);
    ~DWSMSLOGREPORTS() override;

    // The selections of the three lists and their conditions.
    QVariant AFLTUSER;
    QVariant AFLTSTATUS;
    QVariant AFLTFLAG;
    QString CFLTUSER;
    QString CFLTSTATUS;
    QString CFLTFLAG;

    // The SELECT's condition with its bound values, and the two titles.
    struct Filters {
        QString where;
        QVariantList params;
        QString conditionTitle;
        QString filterTitle;
    };
    Filters CREATEFILTERS() const;
    PrintWhereTexts whereTexts() const override;

    Q_INVOKABLE void PREVALIDATE() override;
    Q_INVOKABLE void PRINTBUTTON() override;
    void SELECTUSERBUTTON();
    void SELECTSTATUSBUTTON();
    void SELECTFLAGBUTTON();
    // The rows of the selection with the three name columns; false when the
    // user cancelled before the first row (rows copied so far stay).
    bool collectRows(const Filters& filters, report::ReportData* data);

private:
    void select(const QString& caption, const char* text, QVariant& selection, QString& condition,
                const QVariantList& list, const QString& column);
};

// Opens the reports window, or brings the open one forward.
void OPENSMSLOGREPORTS(QWidget* owner);
DWSMSLOGREPORTS* openSmsLogReportsWindow();
