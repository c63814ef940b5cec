// The calendar, contact, task, mail and meeting items of VELTOOUTLOOK as
// standard files in a folder of the user's (<data folder>/outlook, owner-only),
// one file an item: appointments and meetings are iCalendar events (.ics in
// "Calendar"), tasks iCalendar to-dos (.ics in "Tasks"), contacts vCards (.vcf
// in "Contacts") and mail items unsent messages (.eml in "Drafts"). Any
// calendar, address book or mail program reads them; Display hands an item's
// file to the desktop's program for its kind through the safe opener.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// The item kinds of CreateItem and the classes GETCLASS answers.
inline constexpr int OUTLOOK_ITEM_MAIL = 0;
inline constexpr int OUTLOOK_ITEM_APPOINTMENT = 1;
inline constexpr int OUTLOOK_ITEM_CONTACT = 2;
inline constexpr int OUTLOOK_ITEM_TASK = 3;
inline constexpr int OUTLOOK_CLASS_APPOINTMENT = 26;
inline constexpr int OUTLOOK_CLASS_CONTACT = 40;
inline constexpr int OUTLOOK_CLASS_MAIL = 43;
inline constexpr int OUTLOOK_CLASS_TASK = 48;

class OUTLOOKITEM {
public:
    OUTLOOKITEM(int kind, const QString& folder);

    int kind() const { return m_kind; }
    // The item's class: 26 appointment or meeting, 40 contact, 43 mail, 48 task.
    int Class() const;

    // What the items hold (each kind writes the fields it has).
    QString Subject;
    QString Body;
    QString HTMLBody;
    QString Location;
    QString To; // "Name <address>" or addresses, separated by "," or ";"
    QDateTime Start; // a task's start date
    QDateTime End;   // a task's due date
    int MeetingStatus = 0; // 1: a meeting
    QString FirstName;
    QString LastName;
    QString FullName;
    QString Email1Address;
    QString MobileTelephoneNumber;
    QString HomeTelephoneNumber;

    // Writes the item's file (made on the first save, replaced whole after);
    // false after a message when it cannot be written, when a mail item's
    // recipient is no address, or when the file would be larger than the
    // reader takes (1 MiB).
    bool Save();
    // Saves it, then hands its file to the desktop's program for the kind.
    bool Display();
    // Removes the item's file.
    bool Delete();
    QString file() const { return m_file; }
    QString uid() const { return m_uid; }

    // The item read from one of the folder's files; none when the file is
    // not one the program can read (another program may put files there).
    static std::shared_ptr<OUTLOOKITEM> read(const QString& file);
    // The file's text as the item is now.
    QByteArray text() const;

    // A subject as an item's file keeps it, so that what was saved is found
    // again: line breaks one LF, other control characters dropped, at most
    // MaxSubjectLength characters (Outlook's own bound).
    static constexpr int MaxSubjectLength = 255;
    static QString normalisedSubject(const QString& subject);

private:
    bool refuse(const QString& greek, const QString& english) const;

    int m_kind;
    QString m_folder;
    QString m_file;
    QString m_uid;
};

namespace outlookfiles {
// <data folder>/outlook and its folders by the default-folder numbers
// 9 (calendar), 10 (contacts), 13 (tasks) and the mail items' drafts.
QString root();
QString calendarFolder();
QString contactsFolder();
QString tasksFolder();
QString draftsFolder();
// The folder made owner-only when missing; false when it cannot be.
bool ensure(const QString& folder);
} // namespace outlookfiles
