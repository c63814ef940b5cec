// The e-mail compose dialog: To, Cc, Bcc, Subject and Body, the names of the
// attached files, a button that empties Subject and Body, and one that saves
// them as the default texts of later e-mails. Laid out by the dialog resource
// "VeltoSendEmailDialog". The caller sets the fields, calls LOADFROMREGISTRY,
// shows the dialog and then reads LOKPRESSED and the five fields as displayed.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Settings values of the saved default texts.
inline const char* const EMAIL_SUBJECT_VALUE = "EmailSubject";
inline const char* const EMAIL_BODY_VALUE = "EmailBody";

class VELTOSENDEMAILDIALOG : public QDialog {
    Q_OBJECT
public:
    // `useDefaultTexts`: the registry switch (saved default texts on, save button enabled).
    VELTOSENDEMAILDIALOG(QWidget* owner, bool useDefaultTexts);

    QString EMAIL_TO() const;
    QString EMAIL_CC() const;
    QString EMAIL_BCC() const;
    QString EMAIL_SUBJECT() const;
    QString EMAIL_TEXT() const;
    void EMAIL_TO(const QString& value);
    void EMAIL_CC(const QString& value);
    void EMAIL_BCC(const QString& value);
    void EMAIL_SUBJECT(const QString& value);
    void EMAIL_TEXT(const QString& value);
    void SETEMAILDATA(const QString& to, const QString& cc, const QString& bcc,
                      const QString& subject, const QString& body);
    void setAttachmentCaption(const QString& caption);

    // With the registry switch on, an empty Subject or Body takes its saved
    // text; what the caller put there stays.
    void LOADFROMREGISTRY();
    // Shows the dialog modally.
    void SHOW();

    bool LREGISTRY = false;
    bool LOKPRESSED = false;
    // Trimmed copies of the five fields, taken by Continue.
    QString CEMAIL_TO;
    QString CEMAIL_CC;
    QString CEMAIL_BCC;
    QString CEMAIL_SUBJECT;
    QString CEMAIL_TEXT;

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();
    void CLEARBUTTON();
    void SAVETOREGISTRYBUTTON();

private:
    void POSTINIT();
    QPlainTextEdit* edit(const char* name) const;

    QLabel* m_attachments = nullptr;
};
