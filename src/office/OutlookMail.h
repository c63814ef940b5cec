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
//
// The calendar, contact, task, mail and meeting items are standard files in
// the user's items folder (OutlookItems.h): APPOINTMENTNEW, CONTACTNEW and
// TASKNEW give a new item to fill and save or display, CREATEMAILITEM and
// CREATEMEETINGITEM make OMAILITEM, APPOINTMENTFINDBYSUBJECT and
// APPOINTMENTDELETEALL work on the calendar folder's events.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "office/OutlookItems.h"
#include "platform/office/MergeText.h"

class QDate;

class VELTOOUTLOOK {
public:
    VELTOOUTLOOK();
    ~VELTOOUTLOOK();

    bool LOUTLOOKOPENED = true;
    // The items' folder (the default folders lie in it).
    QString ONAMESPACE;
    // The mail or meeting item of CREATEMAILITEM or CREATEMEETINGITEM.
    std::shared_ptr<OUTLOOKITEM> OMAILITEM;

    // A new appointment, contact or task, in its default folder; written by
    // its Save or Display.
    std::shared_ptr<OUTLOOKITEM> APPOINTMENTNEW();
    std::shared_ptr<OUTLOOKITEM> CONTACTNEW();
    std::shared_ptr<OUTLOOKITEM> TASKNEW();
    // Asks, then removes every event of the calendar folder (the number the
    // question names); only tells when there is none.
    void APPOINTMENTDELETEALL();
    // The first event of the calendar folder whose subject is exactly the
    // text (compared as text: no filter language); none when none is.
    std::shared_ptr<OUTLOOKITEM> APPOINTMENTFINDBYSUBJECT(const QString& subject);
    static int GETCLASS(const OUTLOOKITEM& item) { return item.Class(); }
    // The item's end from the date (day-month-year) and the time text
    // ("10:30"); false, the end unchanged, when the two make no time.
    static bool SETEND(OUTLOOKITEM& item, const QDate& date, const QString& time);
    // OMAILITEM: a mail item with the subject "Test" and the HTML body
    // "Body Test"; a meeting item (an appointment with MeetingStatus 1).
    void CREATEMAILITEM();
    void CREATEMEETINGITEM();

    // Reads the template; false (after a message) when it is no readable .eml.
    bool CREATEMERGEMAILITEMFROMFILE(const QString& templateFile);
    // Collected; made when the message is written.
    void SEARCHANDREPLACETEXT(const QString& symbol, const QString& value);
    // Writes the merged message to `file` / among the items' drafts
    // (<data folder>/outlook/Drafts, owner-only), where it stays as an
    // unsent message.
    bool SAVEAS(const QString& file);
    bool SAVE();
    // Hands the last written message to the desktop's mail program (saving
    // it among the drafts first when it was never written).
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
    QString m_template;
    QList<office::Replacement> m_replacements;
    QString m_saved;
    QString m_draft; // the drafts' file of this message, once saved there
};
