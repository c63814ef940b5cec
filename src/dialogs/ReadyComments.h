// Ready-comments pickers: the user picks preset texts in the two-list select
// dialog (fast mode) and they go, joined by " - ", into a text control at the
// caret. SMS mode reads the preset SMS texts (SMSComSQL, or the table class
// SMSCOMDBF in DBF storage), general mode the agenda texts (BA_AJobs). A
// scope of 1 lists only the current user's texts.
//
//   VELTOGETREADYCOMMENTSFORSMS(messageEdit);          // SMS text of the send dialog
//   VELTOGETREADYCOMMENTSRTF(richEdit);                 // general mode, pasted
#pragma once

#include <QObject>
#include <QString>

#include "sql/SqlCondition.h"

class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The longest SMS text.
inline constexpr int SMS_TEXT_LIMIT = 160;

// The SMS scope (GNSMSCOMMENTSSCOPE): the practice's stored SMSUserCom setting
// until the SMS settings window sets it in this run.
int smsCommentsScope();
void setSmsCommentsScope(int scope);
// Forgets the value set in this run: the stored setting counts again.
void resetSmsCommentsScope();
// The general scope; nothing sets it (0: every user's texts).
inline int AppGeneralCommentsScope = 0;

// What the three pickers share: the table, the scope condition, the caption and the join.
class ReadyCommentsBase {
public:
    ReadyCommentsBase(QWidget* control, bool smsMode);
    virtual ~ReadyCommentsBase() = default;

    void SETUP();
    // The current user's condition, when the table has the user column
    // (SQL storage, DBF storage).
    void SETFILTER_SQL();
    void SETFILTER_DBF();
    // Shows the selection dialog; the chosen texts joined, "" when none were chosen.
    QString chooseText();

    QWidget* OOWNER = nullptr;
    QString CCAPTION;
    QString STABLE;
    QString SDISPLAYFIELD;
    QString SRETURNFIELD;
    QString SUSERFIELD;
    SqlCondition CFILTER;
    bool LSMSMODE = false;

protected:
    QWidget* m_control;
};

// Into a plain multi-line edit, at the caret of its text as it stands.
class VELTOREADYCOMMENTS : public ReadyCommentsBase {
public:
    VELTOREADYCOMMENTS(QPlainTextEdit* control, bool smsMode);
    void RUN();

    QString CCURRENTVALUE; // the text at creation
    int NSTART = 0;        // the caret at creation, counted from 0

private:
    QPlainTextEdit* m_edit;
};

// Into a rich edit, through its paste at the caret.
class VELTOREADYCOMMENTSRTF : public ReadyCommentsBase {
public:
    VELTOREADYCOMMENTSRTF(QTextEdit* control, bool smsMode);
    void RUN();

private:
    QTextEdit* m_edit;
};

// Into the rich-text control through the clipboard and its paste.
class VELTOREADYCOMMENTSTEXTEDITOR : public ReadyCommentsBase {
public:
    VELTOREADYCOMMENTSTEXTEDITOR(QTextEdit* control, bool smsMode);
    void RUN();

private:
    QTextEdit* m_edit;
};

void VELTOGETREADYCOMMENTSFORSMS(QPlainTextEdit* control);
void VELTOGETREADYCOMMENTSRTF(QTextEdit* control);
void VELTOGETREADYCOMMENTSTEXTEDITOR(QTextEdit* control);

// Joins chosen {text, ...} rows: "A - B " (one closing blank), "" for none.
QString joinReadyComments(const QList<QVariantList>& chosen);
