/*
 * Turns calendar, contact, task and mail items into iCalendar, vCard and e-mail text, and reads
 * the first three back. Fields the caller sets go through text() to Save(), which checks the
 * recipients and the size before it replaces the file whole; read() goes the other way, from
 * unfolded lines to a kind and then to fields. The uid made with an item names its file at the
 * first save, and from then on the kept path is what Save, Display and Delete work on. Escaping
 * and unescaping mirror each other, as do the size bounds of writer and reader.
 */
#include "office/OutlookItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "platform/files/RegularFile.h"
#include "platform/mail/MimeMessage.h"
#include "platform/settings/AppPaths.h"

namespace {

// The reader's bound: the writer never makes a larger file (Save refuses it).
constexpr qint64 kMaxItemFile = qint64(1) << 20;

// --- iCalendar and vCard text (RFC 5545, RFC 6350) ------------------------------

// A value as the formats can hold it: line breaks (CR LF, CR or LF) one LF,
// every other control character but the tab dropped.
QString itemText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            out += u'\n';
            // Steps over the LF of a CR LF pair; without this "a\r\nb" would give two line breaks
            // instead of one.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7f)) {
            out += QChar(c);
        }
    }
    return out;
}

// Runs after itemText, so LF is the only line break left to escape. A raw LF would end the content
// line, and the rest of the value would be read as another property. One pass over the text keeps
// the added backslashes from being escaped again: "a;b" becomes "a\;b".
QString escapedValue(const QString& text) {
    const QString plain = itemText(text);
    QString out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        if (c == u'\\' || c == u';' || c == u',')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Undoes escapedValue in one pass from the left, taking a backslash and the character after it
// together. So two backslashes followed by n give one backslash and an n, which replacing the
// pairs one kind after the other would turn into a line break. A single backslash at the very end
// has no partner and is kept.
QString unescapedValue(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// One content line, folded at 75 octets without cutting a character.
QByteArray contentLine(const QString& name, const QString& value) {
    // Folding counts octets, not characters, so the line is made UTF-8 before it is measured.
    const QByteArray whole = (name + QLatin1Char(':') + value).toUtf8();
    QByteArray out;
    int lineOctets = 0;
    for (qsizetype i = 0; i < whole.size();) {
        qsizetype length = 1;
        const auto lead = static_cast<unsigned char>(whole.at(i));
        // The lead octet tells how many octets the character takes. As i moves on by whole
        // characters, it stands on a lead octet at every round.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // The blank that opens a continued line counts towards its 75 octets, hence the restart at
        // 1. A line of 100 ASCII characters becomes one of 75 and one of a blank and the other 25.
        if (lineOctets + length > 75) {
            out += "\r\n ";
            lineOctets = 1;
        }
        out += whole.mid(i, length);
        lineOctets += int(length);
        i += length;
    }
    return out + "\r\n";
}

// Converts to UTC before formatting, so the Z tells the truth: 14:30 in a zone two hours ahead is
// written as T123000Z. Fractions of a second are lost.
QString utcText(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Takes a bare date of 8 digits as local midnight, or a date and time of 15 characters with or
// without a Z. Text of another form gives an invalid QDateTime, which text() leaves out when the
// item is written again.
QDateTime parsedDateTime(const QString& value) {
    if (value.size() == 8)
        return QDateTime(QDate::fromString(value, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    QDateTime when = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    // Marks the digits as UTC without moving them; the conversion to local time comes on the next
    // step. Without the Z the digits are already taken as local time and stay as they are.
    if (value.endsWith(u'Z'))
        when.setTimeSpec(Qt::UTC);
    return when.toLocalTime();
}

// The unfolded lines of a file, each split into its name (without
// parameters, upper case) and value.
QList<QPair<QString, QString>> contentLines(const QByteArray& data) {
    QList<QPair<QString, QString>> lines;
    QString current;
    // Stores the line gathered so far. A line with no colon, or with nothing before it, is
    // dropped, which also covers the empty text at the first call. "EMAIL;TYPE=INTERNET:x" is
    // stored as EMAIL and x.
    const auto flush = [&] {
        const qsizetype colon = current.indexOf(u':');
        if (colon > 0)
            lines << qMakePair(current.left(colon).section(u';', 0, 0).trimmed().toUpper(), current.mid(colon + 1));
        current.clear();
    };
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t')) {
            // Only the first blank is the mark of a fold; further ones belong to the value and
            // stay.
            current += QString::fromUtf8(line.mid(1));
            continue;
        }
        flush();
        current = QString::fromUtf8(line);
    }
    // A line counts as finished only when the next unfolded one starts, so the last one has to be
    // stored here.
    flush();
    return lines;
}

QString suffixOfKind(int kind) {
    switch (kind) {
    case OUTLOOK_ITEM_CONTACT:
        return QStringLiteral(".vcf");
    case OUTLOOK_ITEM_MAIL:
        return QStringLiteral(".eml");
    default:
        return QStringLiteral(".ics");
    }
}

} // namespace

namespace outlookfiles {

QString root() {
    return AppPaths::dataDir() + QStringLiteral("/outlook");
}
QString calendarFolder() {
    return root() + QStringLiteral("/Calendar");
}
QString contactsFolder() {
    return root() + QStringLiteral("/Contacts");
}
QString tasksFolder() {
    return root() + QStringLiteral("/Tasks");
}
QString draftsFolder() {
    return root() + QStringLiteral("/Drafts");
}
// Goes from the outermost folder inwards and stops at the first failure, so a folder is tried only
// once its parent is in place.
bool ensure(const QString& folder) {
    return AppPaths::ensurePrivateDir(AppPaths::dataDir()) && AppPaths::ensurePrivateDir(root()) &&
           AppPaths::ensurePrivateDir(folder);
}

} // namespace outlookfiles

// The uid is written without braces since it serves both as the UID property and as the file name.
// The path stays empty until the first save; read() sets it at once and takes over the UID of the
// file.
OUTLOOKITEM::OUTLOOKITEM(int kind, const QString& folder)
    : m_kind(kind), m_folder(folder), m_uid(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// A meeting is an appointment with a MeetingStatus, so both answer the appointment class; a kind
// not listed counts as mail.
int OUTLOOKITEM::Class() const {
    switch (m_kind) {
    case OUTLOOK_ITEM_APPOINTMENT:
        return OUTLOOK_CLASS_APPOINTMENT;
    case OUTLOOK_ITEM_CONTACT:
        return OUTLOOK_CLASS_CONTACT;
    case OUTLOOK_ITEM_TASK:
        return OUTLOOK_CLASS_TASK;
    default:
        return OUTLOOK_CLASS_MAIL;
    }
}

// Builds the text from the current fields and touches no file. Contacts and mail return from their
// own branches; what is left is an iCalendar event or to-do. Optional properties are left out when
// their field is empty or their time invalid.
QByteArray OUTLOOKITEM::text() const {
    QByteArray out;
    const QString stamp = utcText(QDateTime::currentDateTimeUtc());
    if (m_kind == OUTLOOK_ITEM_CONTACT) {
        // vCard 3.0 requires FN, so a missing full name is put together from the two others.
        // Trimming removes the blank left over when one of them is empty.
        const QString full = FullName.isEmpty() ? (FirstName + QLatin1Char(' ') + LastName).trimmed() : FullName;
        out += contentLine(QStringLiteral("BEGIN"), QStringLiteral("VCARD"));
        out += contentLine(QStringLiteral("VERSION"), QStringLiteral("3.0"));
        out += contentLine(QStringLiteral("UID"), escapedValue(m_uid));
        // The semicolons between the parts of N are structure and must stay raw, so the names are
        // escaped one by one: Doe and Jane give "Doe;Jane;;;".
        out += contentLine(QStringLiteral("N"), escapedValue(LastName) + QLatin1Char(';') + escapedValue(FirstName) +
                                                    QStringLiteral(";;;"));
        out += contentLine(QStringLiteral("FN"), escapedValue(full));
        if (!Email1Address.isEmpty())
            out += contentLine(QStringLiteral("EMAIL;TYPE=INTERNET"), escapedValue(Email1Address));
        if (!MobileTelephoneNumber.isEmpty())
            out += contentLine(QStringLiteral("TEL;TYPE=CELL"), escapedValue(MobileTelephoneNumber));
        if (!HomeTelephoneNumber.isEmpty())
            out += contentLine(QStringLiteral("TEL;TYPE=HOME"), escapedValue(HomeTelephoneNumber));
        if (!Body.isEmpty())
            out += contentLine(QStringLiteral("NOTE"), escapedValue(Body));
        out += contentLine(QStringLiteral("END"), QStringLiteral("VCARD"));
        return out;
    }
    if (m_kind == OUTLOOK_ITEM_MAIL) {
        out += "MIME-Version: 1.0\r\n";
        out += "Date: " + practiceNow().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
        // A recipient list that does not parse only loses its To line here; Save has refused it
        // before it asks for the text.
        QByteArray recipients;
        QString refused;
        if (mailboxList(To, &recipients, &refused) && !recipients.isEmpty())
            out += "To: " + recipients + "\r\n";
        // normalisedSubject may keep LF characters, and a line break would end the header, so they
        // become blanks.
        out += "Subject: " + encodedWords(normalisedSubject(Subject).replace(u'\n', u' ')) + "\r\n";
        // Opened by the mail program as a message to send.
        out += "X-Unsent: 1\r\n";
        const bool html = !HTMLBody.isEmpty();
        out += html ? "Content-Type: text/html; charset=UTF-8\r\n" : "Content-Type: text/plain; charset=UTF-8\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        // One body is written, the HTML one when there is any. Base64 in lines of 76 characters
        // stays within MIME's line limit whatever the text holds.
        const QByteArray body = (html ? HTMLBody : Body).toUtf8().toBase64();
        for (qsizetype i = 0; i < body.size(); i += 76)
            out += body.mid(i, 76) + "\r\n";
        return out;
    }
    const bool task = m_kind == OUTLOOK_ITEM_TASK;
    out += contentLine(QStringLiteral("BEGIN"), QStringLiteral("VCALENDAR"));
    out += contentLine(QStringLiteral("VERSION"), QStringLiteral("2.0"));
    out += contentLine(QStringLiteral("PRODID"), QStringLiteral("-//Tolvarin//Outlook items//EL"));
    out += contentLine(QStringLiteral("BEGIN"), task ? QStringLiteral("VTODO") : QStringLiteral("VEVENT"));
    out += contentLine(QStringLiteral("UID"), escapedValue(m_uid));
    out += contentLine(QStringLiteral("DTSTAMP"), stamp);
    if (Start.isValid())
        out += contentLine(QStringLiteral("DTSTART"), utcText(Start));
    if (End.isValid())
        out += contentLine(task ? QStringLiteral("DUE") : QStringLiteral("DTEND"), utcText(End));
    // Written in the normalised form, which is also the one APPOINTMENTFINDBYSUBJECT compares.
    out += contentLine(QStringLiteral("SUMMARY"), escapedValue(normalisedSubject(Subject)));
    if (!Location.isEmpty())
        out += contentLine(QStringLiteral("LOCATION"), escapedValue(Location));
    if (!Body.isEmpty())
        out += contentLine(QStringLiteral("DESCRIPTION"), escapedValue(Body));
    if (task)
        out += contentLine(QStringLiteral("STATUS"), QStringLiteral("NEEDS-ACTION"));
    // A meeting keeps its status for the program that reads it back.
    if (MeetingStatus != 0)
        out += contentLine(QStringLiteral("X-TOLVARIN-MEETINGSTATUS"), QString::number(MeetingStatus));
    out += contentLine(QStringLiteral("END"), task ? QStringLiteral("VTODO") : QStringLiteral("VEVENT"));
    out += contentLine(QStringLiteral("END"), QStringLiteral("VCALENDAR"));
    return out;
}

// Line breaks are unified before the cut, so a CR LF counts as one character towards the limit.
// When the 255th code unit is the first half of a pair, the cut falls after the 254th.
QString OUTLOOKITEM::normalisedSubject(const QString& subject) {
    const QString text = itemText(subject);
    // Never half of a character written with two code units.
    const bool split = text.size() > MaxSubjectLength && text.at(MaxSubjectLength - 1).isHighSurrogate();
    return text.left(MaxSubjectLength - (split ? 1 : 0));
}

// The result is false in every case, so that Save can show the message and give up in one
// statement.
bool OUTLOOKITEM::refuse(const QString& greek, const QString& english) const {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), greekOrEnglish(greek, english),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

bool OUTLOOKITEM::Save() {
    QByteArray recipients;
    QString refused;
    if (m_kind == OUTLOOK_ITEM_MAIL && !mailboxList(To, &recipients, &refused))
        return refuse(QStringLiteral("Ο παραλήπτης \"%1\" δεν είναι διεύθυνση e-mail: το στοιχείο δεν "
                                     "αποθηκεύτηκε.")
                          .arg(refused),
                      QStringLiteral("The recipient \"%1\" is not an e-mail address: the item was not saved.")
                          .arg(refused));
    // Built once, so the size checked is that of the bytes written.
    const QByteArray bytes = text();
    // The same bound read() applies; a larger file could be saved but not read again. The shift by
    // 10 shows it in KB: 1024.
    if (bytes.size() > kMaxItemFile)
        return refuse(QStringLiteral("Το στοιχείο είναι μεγαλύτερο από %1 KB και δεν αποθηκεύτηκε: "
                                     "συντομεύστε το κείμενό του.")
                          .arg(kMaxItemFile >> 10),
                      QStringLiteral("The item is larger than %1 KB and was not saved: shorten its text.")
                          .arg(kMaxItemFile >> 10));
    // Chosen once, so later saves replace the same file. An item that came from read() keeps the
    // path it was read from.
    if (m_file.isEmpty())
        m_file = m_folder + QLatin1Char('/') + m_uid + suffixOfKind(m_kind);
    // QSaveFile writes beside the target and takes its place at commit, so a failure before that
    // leaves the earlier file whole. The folder is made ready first in the condition, as open
    // needs it.
    QSaveFile out(m_file);
    if (outlookfiles::ensure(m_folder) && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
        out.commit()) {
        QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    return refuse(QStringLiteral("Το στοιχείο δεν αποθηκεύτηκε: ") + m_file,
                  QStringLiteral("The item was not saved: ") + m_file);
}

// Saving first gives the other program the fields as they are now; after a failed save nothing is
// opened.
bool OUTLOOKITEM::Display() {
    return Save() && VELTOOPENFILE(m_file);
}

// False for an item that was never saved. The path is kept, so a later Save writes the file again
// under the same name.
bool OUTLOOKITEM::Delete() {
    return !m_file.isEmpty() && QFile::remove(m_file);
}

// Goes over the lines twice, since the constructor needs the kind before there is an item to fill.
// The size is checked before the content is loaded.
std::shared_ptr<OUTLOOKITEM> OUTLOOKITEM::read(const QString& file) {
    QFile in(file);
    if (!regularfile::open(in) || in.size() > kMaxItemFile)
        return nullptr;
    const QList<QPair<QString, QString>> lines = contentLines(in.readAll());
    const QFileInfo info(file);
    int kind = -1;
    // The wrapper VCALENDAR and other components do not set the kind; with several known ones the
    // last decides.
    for (const auto& [name, value] : lines) {
        if (name != QLatin1String("BEGIN"))
            continue;
        const QString what = value.trimmed().toUpper();
        if (what == QLatin1String("VEVENT"))
            kind = OUTLOOK_ITEM_APPOINTMENT;
        else if (what == QLatin1String("VTODO"))
            kind = OUTLOOK_ITEM_TASK;
        else if (what == QLatin1String("VCARD"))
            kind = OUTLOOK_ITEM_CONTACT;
    }
    // A file with none of the three components ends here, which is why saved mail items are not
    // read back.
    if (kind < 0)
        return nullptr;
    auto item = std::make_shared<OUTLOOKITEM>(kind, info.absolutePath());
    item->m_file = info.absoluteFilePath();
    // When a property comes more than once, the last value stays. The names were made upper case
    // by contentLines, so plain comparison is enough.
    for (const auto& [name, value] : lines) {
        if (name == QLatin1String("UID"))
            item->m_uid = unescapedValue(value);
        else if (name == QLatin1String("SUMMARY"))
            item->Subject = unescapedValue(value);
        else if (name == QLatin1String("DESCRIPTION") || name == QLatin1String("NOTE"))
            item->Body = unescapedValue(value);
        else if (name == QLatin1String("LOCATION"))
            item->Location = unescapedValue(value);
        else if (name == QLatin1String("DTSTART"))
            item->Start = parsedDateTime(value);
        else if (name == QLatin1String("DTEND") || name == QLatin1String("DUE"))
            item->End = parsedDateTime(value);
        else if (name == QLatin1String("FN"))
            item->FullName = unescapedValue(value);
        else if (name == QLatin1String("X-TOLVARIN-MEETINGSTATUS"))
            item->MeetingStatus = value.toInt();
    }
    return item;
}
