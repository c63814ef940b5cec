// DDUPDATERESULTS: the end of a schema upgrade, success or failure, with the
// upgrade report one click away.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The upgrade report's file in the per-user temporary folder.
QString upgradeReportFile();
// Writes the report there and opens it with the desktop's program; nothing for
// an empty report. False when it could not be written or opened.
bool showUpgradeReport(const QString& report);

class DDUPDATERESULTS : public QDialog {
    Q_OBJECT
public:
    DDUPDATERESULTS(QWidget* owner, bool updateOk, const QString& report);

    bool LUPDATEOK = false;
    QString CERRORTEXT;
    bool LOKPRESSED = false;

    void POSTINIT();
    void REPORTBUTTON();
    void OKBUTTON();

private:
    QLabel* m_message = nullptr;
};
