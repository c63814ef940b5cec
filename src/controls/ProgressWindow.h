// VELTOPROGRESSWINDOW: the progress window of every long job. An
// application-modal window with an info text, a bar with its percentage and,
// on request, a cancel button. Jobs run on the GUI thread and call ADVANCE
// once per item; ADVANCE processes waiting events, so a cancel click lands
// there and clears the program-wide continue flag (GLCONTINUE).
//
// The continue flag belongs to one job at a time: each window keeps its own
// flag, GLCONTINUE shows the flag of the newest open job, and when a job ends
// its flag is folded into the one of the job below. A second job therefore
// cannot reset the cancel of the first, and no window closes under its job:
// only ENDWINDOW (the job's, or the cancel button's) closes it.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class VELTOPROGRESSWINDOW : public QDialog {
    Q_OBJECT
public:
    // The info array, when given: {text, number of items, show the cancel button}.
    explicit VELTOPROGRESSWINDOW(QWidget* owner = nullptr, const QVariantList& info = {});
    ~VELTOPROGRESSWINDOW() override;

    void SETUP();
    void SETWINDOWLAYOUT();
    void RESET();
    void SHOW(int showState = 3);
    void SETTEXT(const QString& text);
    void SHOWBAR();
    void HIDEBAR();
    void SHOWBUTTON();
    void HIDEBUTTON();
    void CHANGESIZE(bool withoutButton);
    void ADVANCE();
    void FORCEREFRESH();
    void CANCELBUTTON();
    void ENDWINDOW();

    // This job's own continue flag.
    bool jobContinues() const { return m_continue; }

    QProgressBar* ODCINFOBAR = nullptr;
    QLabel* ODCINFOTEXT = nullptr;
    QPushButton* OCCCANCELBUTTON = nullptr;
    QLabel* ODCPERCENTTEXT = nullptr;
    qint32 NBARUNITSIZE = 1;
    qint32 NBARRANGE = 100;
    double NPERCENT = 0;
    qint32 NCOUNTER = 0;
    qint32 NINTCOUNTER = 0;
    qint32 NTOTAL = 0;
    bool LWITHOUTBUTTON = false;
    bool LCANCLOSEWINDOW = false;

public Q_SLOTS:
    void reject() override; // Escape: refused while the job runs

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void leaveJobs();

    bool m_continue = true;
    bool m_inJobs = false;
};

// The caption of the progress windows in the interface's language.
QString progressWindowCaption();
// How many jobs hold a claim on the continue flag now.
int openProgressJobs();
