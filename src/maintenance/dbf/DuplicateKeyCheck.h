// The duplicate-key check of the DBF tables: each table whose dictionary entry
// names an order is read in that order from the highest key down, for as many
// records as the entry asks; neighbouring records with the same key and blank
// records are reported, one text block per damaged table, and the blocks are
// shown in DLGDOUBLEKEYS.
#pragma once

#include <QDialog>
#include <QString>

class DbfMaintenanceProgress;
class QPlainTextEdit;
class QWidget;

void VELTOCHECKDOUBLEKEYS(QWidget* owner, DbfMaintenanceProgress* target);
// The report block of one table (1-based dictionary position); empty when the
// table is sound or could not be read (which is warned).
QString VELTOCHECKTABLEFDK(int table, DbfMaintenanceProgress* target);

class DLGDOUBLEKEYS : public QDialog {
    Q_OBJECT
public:
    DLGDOUBLEKEYS(QWidget* owner, const QString& report);

    QString CRESULTTEXT;
    void SETENGLISH();
    void CANCELBUTTON() { reject(); }
    QPlainTextEdit* resultText() const { return m_result; }

private:
    QPlainTextEdit* m_result = nullptr;
};
