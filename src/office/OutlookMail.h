// E-mail messages made from templates: a template is an .eml file (a saved
// message: subject, HTML and/or plain body, attachments); its merge symbols are
// replaced in the subject and the bodies, the message is written as a new
// .eml and handed to the desktop's mail program, where the user reviews and
// sends it. This stands in for the Outlook items of the original: Outlook's
// .msg and .oft files cannot be read here.
//
// Values are literal text: HTML-escaped in an HTML body, as they are in the
// subject and a plain body. Replacements are made together, in one pass, when
// the message is written. Attachments and every other part of the template
// stay as they were.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "platform/office/MergeText.h"

class VELTOOUTLOOK {
public:
    VELTOOUTLOOK();
    ~VELTOOUTLOOK();

    bool LOUTLOOKOPENED = true;

    // Reads the template; false (after a message) when it is no readable .eml.
    bool CREATEMERGEMAILITEMFROMFILE(const QString& templateFile);
    // Collected; made when the message is written.
    void SEARCHANDREPLACETEXT(const QString& symbol, const QString& value);
    // Writes the merged message to `file` / to a private temporary file.
    bool SAVEAS(const QString& file);
    bool SAVE();
    // Hands the last written message to the desktop's mail program.
    bool DISPLAY();

    // The message as merged so far (what the next save writes).
    QString SUBJECT() const;
    QString HTMLBODY() const;
    QString BODY() const; // the plain-text body
    QString savedFile() const { return m_saved; }

private:
    struct Message;
    QByteArray merged() const;

    std::unique_ptr<Message> m_message;
    QList<office::Replacement> m_replacements;
    QString m_saved;
};
