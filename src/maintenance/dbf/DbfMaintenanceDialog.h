// DLGREINDEX, the maintenance dialog of the DBF storage mode ("Συντήρηση
// Αρχείων"): the status of the data and index files of the data dictionary,
// and the actions create missing data files, create missing index files,
// rebuild every index file (then the duplicate-key check), back up into an
// encrypted zip archive, and pack with a full rebuild. Long work reports into
// its monitor: two bars and a line of text. No menu of this edition opens it.
#pragma once

#include <QList>
#include <QString>

#include "framework/VeltoDialog.h"
#include "maintenance/dbf/DbfMaintenance.h"

class QLabel;
class QProgressBar;
class QPushButton;

class DLGREINDEX : public VELTODIALOG, public DbfMaintenanceProgress {
    Q_OBJECT
public:
    explicit DLGREINDEX(QWidget* owner = nullptr);

    QList<int> AMISSINGDBF;
    DbfMissingIndexes AMISSINGNTX;
    bool LALLFILESMISSING = false;
    int NNUMBEROFOVERALLNTXVALUE = 0;
    int NNUMBEROFMISSINGNTXVALUE = 0;
    int NNUMBEROFDKFILESVALUE = 0;
    QString CCURRENTZIPPEDFILE;

    void RUNOVERALLCHECK();
    void MISSINGDBF();
    void MISSINGNTX();
    void ALLNTX();
    void ZIPBUTTON();
    void PACKREINDEXALLBUTTON();
    void OKBUTTON() { accept(); }
    void SETENGLISH();
    // The zip component's progress: the file it works on and how far it is.
    void ZIPSTATUS(const QString& file, int percent);

    // Progress target of the maintenance functions.
    int NNUMBEROFMISSINGNTX() const override { return NNUMBEROFMISSINGNTXVALUE; }
    int NNUMBEROFOVERALLNTX() const override { return NNUMBEROFOVERALLNTXVALUE; }
    int NNUMBEROFDKFILES() const override { return NNUMBEROFDKFILESVALUE; }
    void resetBar1(int range) override;
    void advanceBar1() override;
    void resetBar2(int range) override;
    void advanceBar2() override;
    void setMonitor(const QString& text) override;
    void SHOWPROGRESS() override { advanceBar2(); }
    void CLEARPROGRESSMONITOR() override;

    QLabel* statusDbf() const { return m_statusDbf; }
    QLabel* statusNtx() const { return m_statusNtx; }
    QPushButton* button(const char* name) const;
    QProgressBar* bar1() const { return m_bar1; }
    QProgressBar* bar2() const { return m_bar2; }
    QLabel* monitor() const { return m_monitor; }

private:
    bool confirmed(const QString& greekFirstLine, const QString& englishFirstLine);
    void paintStatus(QLabel* label, const QString& text, int colours);
    void repaintNow();

    QLabel* m_statusDbf = nullptr;
    QLabel* m_statusNtx = nullptr;
    QLabel* m_monitor = nullptr;
    QProgressBar* m_bar1 = nullptr;
    QProgressBar* m_bar2 = nullptr;
    int m_zipFiles = 0;
};
