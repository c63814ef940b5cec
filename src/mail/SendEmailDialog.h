// The e-mail compose dialog: To, Cc, Bcc, Subject and Body, the names of the
// attached files, and a button that saves Subject and Body as the default texts.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Settings values of the saved default texts.
inline const char* const EMAIL_SUBJECT_VALUE = "EmailSubject";
inline const char* const EMAIL_BODY_VALUE = "EmailBody";

class VELTOSENDEMAILDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOSENDEMAILDIALOG(QWidget* owner, bool useDefaultTexts);

    QString EMAIL_TO() const;
    QString EMAIL_CC() const;
    QString EMAIL_BCC() const;
    QString EMAIL_SUBJECT() const;
    QString EMAIL_BODY() const;
    void EMAIL_TO(const QString& value);
    void EMAIL_CC(const QString& value);
    void EMAIL_BCC(const QString& value);
    void EMAIL_SUBJECT(const QString& value);
    void EMAIL_BODY(const QString& value);
    void setAttachmentCaption(const QString& caption);

    // With useDefaultTexts an empty Subject and an empty Body take the saved texts.
    void LOADFROMREGISTRY();
    // Shows the dialog modally; then isOk() tells whether it was confirmed.
    void SHOW();
    void OKBUTTON();
    void SAVETOREGISTRYBUTTON();
    bool isOk() const { return m_ok; }

private:
    bool m_useDefaultTexts;
    bool m_ok = false;
    QLineEdit* m_to;
    QLineEdit* m_cc;
    QLineEdit* m_bcc;
    QLineEdit* m_subject;
    QPlainTextEdit* m_body;
    QLabel* m_attachments;
};
