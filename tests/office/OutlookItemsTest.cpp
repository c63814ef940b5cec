// The Outlook items as files that other programs read: each operation's file
// is read back by Python's standard readers (icalendar, vobject, email), the
// calendar is searched and emptied, and an appointment is handed to the
// desktop's calendar program through the safe opener.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestEnv.h"
#include "office/OutlookMail.h"
#include "platform/process/DesktopOpen.h"

namespace {

// Reads one item file with the standard reader of its kind and answers what it found.
QJsonObject readBack(const QString& file) {
    // The extension picks the reader: .ics goes to icalendar, .vcf to vobject, and everything else
    // is parsed as a mail message. Keys are written as the part is walked, so with several events
    // or tasks in one calendar the last one wins. A date that is absent leaves its key out, which
    // a caller then sees as an empty string.
    static const char* const script = R"PY(
import email, json, sys
from email import policy
path = sys.argv[1]
out = {}
if path.endswith('.ics'):
    import icalendar
    cal = icalendar.Calendar.from_ical(open(path, 'rb').read())
    for part in cal.walk():
        if part.name in ('VEVENT', 'VTODO'):
            out['component'] = part.name
            out['summary'] = str(part.get('summary', ''))
            out['description'] = str(part.get('description', ''))
            out['location'] = str(part.get('location', ''))
            for key in ('dtstart', 'dtend', 'due'):
                if part.get(key) is not None:
                    out[key] = part.decoded(key).isoformat()
            out['meeting'] = str(part.get('x-tolvarin-meetingstatus', ''))
            out['uid'] = str(part.get('uid', ''))
elif path.endswith('.vcf'):
    import vobject
    card = vobject.readOne(open(path, encoding='utf-8').read())
    out['fn'] = card.fn.value
    out['family'] = card.n.value.family
    out['given'] = card.n.value.given
    out['email'] = card.email.value
    out['tel'] = card.tel.value
else:
    message = email.message_from_binary_file(open(path, 'rb'), policy=policy.default)
    out['subject'] = message['subject']
    out['unsent'] = message['x-unsent']
    out['type'] = message.get_content_type()
    out['body'] = message.get_content()
    out['to'] = [[a.display_name, a.addr_spec] for a in message['to'].addresses] if message['to'] else []
print(json.dumps(out))
)PY";
    QProcess python;
    // With -c the script is the program and the path after it arrives as sys.argv[1]. The
    // arguments go as a list with no shell between, so spaces or Greek letters in the path need no
    // quoting.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // A program that does not start or runs past 60 seconds fails the first half; a reader that
    // rejects the file raises an exception, which gives a non-zero exit code and a traceback on
    // standard error. The empty object returned then makes the caller's comparisons fail one by
    // one instead of crashing.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Fixture that puts a recording opener in place of the desktop's, so a test can tell which files
// would have been shown without starting a program.
class OutlookItems : public testing::Test {
protected:
    // The first callback answers a handler name for any type, such as a type followed by
    // ".desktop"; the second notes the URL and reports success. It captures this, so the backend
    // must not outlive the fixture.
    void SetUp() override {
        desktopopen::setBackend({[](const QString& type) { return type + QStringLiteral(".desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url;
                                     return true;
                                 }});
    }
    // Runs before the fixture is destroyed, so the callback that writes to opened is gone before
    // opened is.
    void TearDown() override { desktopopen::setBackend({}); }

    // The URLs handed to the opener in call order; empty as long as nothing was displayed.
    QList<QUrl> opened;
    VELTOOUTLOOK outlook;
};

TEST_F(OutlookItems, EachItemIsAFileItsStandardReaderReads) {
    // An appointment with text that needs escaping and folding, its end set
    // from a date and a time text.
    auto appointment = outlook.APPOINTMENTNEW();
    // Semicolon, comma and backslash are escaped in iCalendar text. The 60 alphas take two bytes
    // each in UTF-8, 120 bytes in all, which is past the 75-byte line limit, so the line must be
    // folded and joined again without losing a letter.
    appointment->Subject = QStringLiteral("Επανέλεγχος; HbA1c, \"γλυκόζη\" \\ και ") + QString(60, u'α');
    appointment->Body = QStringLiteral("Πρώτη γραμμή\nΔεύτερη, με κόμμα");
    appointment->Location = QStringLiteral("Ιατρείο 2");
    appointment->Start = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    // The end is built from a date and a typed time, "10:30" giving 5 March 2024 10:30. The answer
    // tells whether the text was a time, and the item is changed only when it was.
    ASSERT_TRUE(VELTOOUTLOOK::SETEND(*appointment, QDate(2024, 3, 5), QStringLiteral("10:30")));
    EXPECT_EQ(appointment->End, QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    EXPECT_FALSE(VELTOOUTLOOK::SETEND(*appointment, QDate(2024, 3, 5), QStringLiteral("25:99")));
    EXPECT_EQ(appointment->End, QDateTime(QDate(2024, 3, 5), QTime(10, 30))) << "a wrong time changes nothing";
    ASSERT_TRUE(appointment->Save());
    EXPECT_TRUE(appointment->file().startsWith(QDir(outlook.ONAMESPACE).filePath(QStringLiteral("Calendar/"))));
    // Masks out the two read bits for group and others; either one being set would make the result
    // non-zero.
    EXPECT_EQ(QFile::permissions(appointment->file()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    QJsonObject read = readBack(appointment->file());
    EXPECT_EQ(read[QStringLiteral("component")].toString(), QStringLiteral("VEVENT"));
    EXPECT_EQ(read[QStringLiteral("summary")].toString(), appointment->Subject);
    EXPECT_EQ(read[QStringLiteral("description")].toString(), appointment->Body);
    EXPECT_EQ(read[QStringLiteral("location")].toString(), QStringLiteral("Ιατρείο 2"));
    // The comparison is between moments, not texts: an offset in the file's time is taken into
    // account, and the local End is turned into UTC first, so the result does not depend on the
    // machine's time zone.
    EXPECT_EQ(QDateTime::fromString(read[QStringLiteral("dtend")].toString(), Qt::ISODate),
              appointment->End.toUTC());
    EXPECT_EQ(QDateTime::fromString(read[QStringLiteral("dtstart")].toString(), Qt::ISODate),
              appointment->Start.toUTC());

    auto task = outlook.TASKNEW();
    task->Subject = QStringLiteral("Αποστολή αποτελεσμάτων");
    // A task is given only an end, and that end must come back as the DUE of a VTODO.
    task->End = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
    ASSERT_TRUE(task->Save());
    read = readBack(task->file());
    EXPECT_EQ(read[QStringLiteral("component")].toString(), QStringLiteral("VTODO"));
    EXPECT_EQ(read[QStringLiteral("summary")].toString(), task->Subject);
    EXPECT_EQ(QDateTime::fromString(read[QStringLiteral("due")].toString(), Qt::ISODate), task->End.toUTC());

    auto contact = outlook.CONTACTNEW();
    contact->FirstName = QStringLiteral("Μαρία");
    // The semicolon separates the parts of a vCard name. Left unescaped it would cut the family
    // name after "Παπαδοπούλου" and push the rest into the given name.
    contact->LastName = QStringLiteral("Παπαδοπούλου; Β'");
    contact->Email1Address = QStringLiteral("maria@example.org");
    contact->MobileTelephoneNumber = QStringLiteral("6944123456");
    ASSERT_TRUE(contact->Save());
    EXPECT_TRUE(contact->file().endsWith(QStringLiteral(".vcf")));
    read = readBack(contact->file());
    EXPECT_EQ(read[QStringLiteral("fn")].toString(), QStringLiteral("Μαρία Παπαδοπούλου; Β'"));
    EXPECT_EQ(read[QStringLiteral("family")].toString(), QStringLiteral("Παπαδοπούλου; Β'"));
    EXPECT_EQ(read[QStringLiteral("given")].toString(), QStringLiteral("Μαρία"));
    EXPECT_EQ(read[QStringLiteral("email")].toString(), QStringLiteral("maria@example.org"));
    EXPECT_EQ(read[QStringLiteral("tel")].toString(), QStringLiteral("6944123456"));

    // The new item lands in OMAILITEM. The test sets nothing on it, so the subject, the body and
    // the unsent mark read back below are what CREATEMAILITEM filled in.
    outlook.CREATEMAILITEM();
    ASSERT_TRUE(outlook.OMAILITEM);
    EXPECT_EQ(VELTOOUTLOOK::GETCLASS(*outlook.OMAILITEM), OUTLOOK_CLASS_MAIL);
    ASSERT_TRUE(outlook.OMAILITEM->Save());
    read = readBack(outlook.OMAILITEM->file());
    EXPECT_EQ(read[QStringLiteral("subject")].toString(), QStringLiteral("Test"));
    EXPECT_EQ(read[QStringLiteral("type")].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(read[QStringLiteral("body")].toString(), QStringLiteral("Body Test"));
    EXPECT_EQ(read[QStringLiteral("unsent")].toString(), QStringLiteral("1"));

    // Uses the same OMAILITEM member as the mail above, which now holds an appointment; GETCLASS
    // is what tells the two apart. A meeting is written as an ordinary VEVENT plus an extra status
    // property, read back as "1".
    outlook.CREATEMEETINGITEM();
    EXPECT_EQ(VELTOOUTLOOK::GETCLASS(*outlook.OMAILITEM), OUTLOOK_CLASS_APPOINTMENT);
    outlook.OMAILITEM->Subject = QStringLiteral("Συνάντηση ομάδας");
    ASSERT_TRUE(outlook.OMAILITEM->Save());
    read = readBack(outlook.OMAILITEM->file());
    EXPECT_EQ(read[QStringLiteral("component")].toString(), QStringLiteral("VEVENT"));
    EXPECT_EQ(read[QStringLiteral("meeting")].toString(), QStringLiteral("1"));

    EXPECT_EQ(VELTOOUTLOOK::GETCLASS(*appointment), OUTLOOK_CLASS_APPOINTMENT);
    EXPECT_EQ(VELTOOUTLOOK::GETCLASS(*contact), OUTLOOK_CLASS_CONTACT);
    EXPECT_EQ(VELTOOUTLOOK::GETCLASS(*task), OUTLOOK_CLASS_TASK);
    EXPECT_TRUE(opened.isEmpty()) << "saving shows nothing";
}

// The lines of an item's file that hold a control character other than the
// tab, or a line break that is not CR LF: none in a well formed file.
QStringList badLines(const QString& file) {
    // Opened without the Text flag, so Qt leaves the CR LF pairs as they are in the file and they
    // can be checked.
    QFile in(file);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a list.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    QStringList bad;
    if (!data.endsWith("\r\n"))
        bad << QStringLiteral("(no CR LF at the end)");
    // Splitting at LF leaves each line's CR at its end: "A\r\nB\r\n" gives "A\r", "B\r" and an
    // empty piece, which the next line drops.
    QList<QByteArray> lines = data.split('\n');
    lines.removeLast(); // after the last line break
    for (const QByteArray& line : lines) {
        // Takes off one CR only. Any other CR stays in the text and counts as a control character,
        // so "UID:abc\rdef\r" is reported.
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        const bool controls = std::any_of(text.cbegin(), text.cend(), [](char c) {
            // Where char is signed, the bytes of Greek UTF-8 text are negative and would pass as
            // below 0x20; the cast keeps them at 0x80 and above.
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && u != '\t') || u == 0x7f;
        });
        // A line with clean text is still bad when it ends in a bare LF. Bad lines are
        // percent-encoded so the offending byte shows in the failure message, while common
        // punctuation stays readable.
        if (controls || !line.endsWith('\r'))
            bad << QString::fromUtf8(line.toPercentEncoding(" ;:=\\"));
    }
    return bad;
}

// Works from the raw bytes outwards: first no stray control character in the saved files, then the
// values as the standard readers see them, then the program's own search and reader. The rule
// throughout is that line breaks become "\n", the tab stays and other control characters are
// dropped.
TEST_F(OutlookItems, ItemsStayWellFormedWhateverTheirTextsHold) {
    // Every control character a text may carry from a record or a paste.
    const QString controls = QStringLiteral("a") + QChar(0) + QStringLiteral("b\vc\fd") + QChar(0x1c) +
                             QChar(0x1d) + QChar(0x1e) + QChar(0x7f) + QStringLiteral("e\tf");
    // A lone CR is a line break as well: it comes back as "\n" and must not end the content line
    // in the file.
    const QString subject = QStringLiteral("Επανέλεγχος\rΠαπαδόπουλος");
    auto appointment = outlook.APPOINTMENTNEW();
    appointment->Subject = subject;
    appointment->Body = controls + QStringLiteral("\r\nγραμμή");
    appointment->Location = controls;
    appointment->Start = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    ASSERT_TRUE(appointment->Save());
    auto contact = outlook.CONTACTNEW();
    contact->FirstName = controls;
    contact->LastName = QStringLiteral("Π\rΒ");
    contact->Email1Address = QStringLiteral("maria@example.org") + QChar(0x1e);
    contact->MobileTelephoneNumber = QStringLiteral("694\v4123456");
    ASSERT_TRUE(contact->Save());
    // The bytes are checked before any parsing, since a lenient reader could accept a stray
    // character and hide it.
    for (const QString& file : {appointment->file(), contact->file()})
        EXPECT_EQ(badLines(file), QStringList()) << file.toStdString();

    // Read back the same by the standard readers and by the program's own;
    // found by the subject it was given.
    const QString clean = QStringLiteral("abcd") + QStringLiteral("e\tf");
    // The body ended its first line with CR LF, which counts as one break, so a single "\n" is
    // expected before "γραμμή".
    QJsonObject read = readBack(appointment->file());
    EXPECT_EQ(read[QStringLiteral("summary")].toString(), QStringLiteral("Επανέλεγχος\nΠαπαδόπουλος"));
    EXPECT_EQ(read[QStringLiteral("description")].toString(), clean + QStringLiteral("\nγραμμή"));
    EXPECT_EQ(read[QStringLiteral("location")].toString(), clean);
    EXPECT_EQ(readBack(contact->file())[QStringLiteral("given")].toString(), clean);
    // Searched with the original subject, CR included, although the file holds a line feed there.
    // The search must therefore treat both texts as equal.
    const auto found = outlook.APPOINTMENTFINDBYSUBJECT(subject);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file(), appointment->file());

    // Another program's event whose UID holds a raw CR: saved again, it is escaped.
    const QString foreign = QDir(outlookfiles::calendarFolder()).filePath(QStringLiteral("foreign.ics"));
    QFile other(foreign);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The UID holds a raw CR and a vertical tab. After the round trip the CR is an escaped line
    // break and the tab is gone, leaving "abc\ndef@x".
    other.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:abc\rdef\x0b@x\r\nSUMMARY:Ξένο\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // Closing flushes the text to disk before the item reader opens the same path.
    other.close();
    auto reread = OUTLOOKITEM::read(foreign);
    ASSERT_TRUE(reread);
    // A FIFO in an item's place is passed over, never waited for.
    const QString fifo = QFileInfo(foreign).absolutePath() + QStringLiteral("/fifo.ics");
    // Opening a FIFO for reading normally blocks until someone writes to it, so a reader that did
    // not check the file's kind would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(OUTLOOKITEM::read(fifo));
    // The item saves over the file it was read from, so the checks below look at the rewritten
    // foreign.ics.
    ASSERT_TRUE(reread->Save());
    EXPECT_EQ(badLines(foreign), QStringList());
    EXPECT_EQ(readBack(foreign)[QStringLiteral("uid")].toString(), QStringLiteral("abc\ndef@x"));

    // A subject of 600,000 characters: kept to 255, a file the reader takes, found again.
    auto longOne = outlook.APPOINTMENTNEW();
    // At two bytes a letter this is 1,200,000 bytes, more than the 1,048,576 the reader takes.
    // Unless the subject were cut, the program could not read its own file.
    longOne->Subject = QString(600000, u'Ω');
    ASSERT_TRUE(longOne->Save());
    auto back = OUTLOOKITEM::read(longOne->file());
    ASSERT_TRUE(back) << "the reader takes what the writer made";
    EXPECT_EQ(back->Subject, QString(OUTLOOKITEM::MaxSubjectLength, u'Ω'));
    // Asked for with all 600,000 letters while the file keeps 255, so the search has to cut its
    // argument in the same way. The FIFO still lies in the folder being searched.
    ASSERT_TRUE(outlook.APPOINTMENTFINDBYSUBJECT(longOne->Subject));
    // A body past what the reader takes is refused, nothing written.
    auto tooLong = outlook.APPOINTMENTNEW();
    // A body is not shortened as a subject is: its 1,200,000 bytes make Save refuse the item.
    tooLong->Body = QString(600000, u'Ω');
    // The answer is queued before Save, because the message box is modal and would otherwise wait
    // for a user.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(tooLong->Save());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("μεγαλύτερο από 1024 KB")));
    EXPECT_TRUE(tooLong->file().isEmpty() || !QFile::exists(tooLong->file()));
}

// A mail item's recipients are addresses: a display name goes into encoded
// words beside its bare address, never the address itself; one that is no
// address is refused with a message, nothing written.
TEST_F(OutlookItems, AMailItemsRecipientsAreAddresses) {
    outlook.CREATEMAILITEM();
    // Bound to the object OMAILITEM holds now. A later CREATEMAILITEM sets OMAILITEM anew, so this
    // reference is used only before that call.
    auto& mail = *outlook.OMAILITEM;
    // Three recipients parted by a semicolon and by a comma. The comma inside the quoted name is
    // part of the name and must not split it.
    mail.To = QStringLiteral("\"Παπαδόπουλος, Γιώργος\" <g.pap@example.gr>; maria@example.org, Dr Who <who@example.org>");
    // A raw CR LF would end the Subject header and start a new one; it is expected back as one
    // space, with the control character dropped.
    mail.Subject = QStringLiteral("Αποτελέσματα\r\nεξετάσεων") + QChar(0x1e);
    ASSERT_TRUE(mail.Save());
    QFile file(mail.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // Each recipient goes on its own folded line, and the space after CR LF marks it as a
    // continuation of the same header.
    EXPECT_TRUE(raw.contains("<g.pap@example.gr>,\r\n maria@example.org,\r\n Dr Who <who@example.org>\r\n"))
        << raw.toStdString();
    EXPECT_TRUE(raw.contains("?= <g.pap@example.gr>")) << "the display name encoded, the address bare";
    const QJsonObject read = readBack(mail.file());
    // The reader decodes the encoded words, so the Greek name comes back in full; a bare address
    // has an empty display name.
    EXPECT_EQ(read[QStringLiteral("to")].toArray(),
              QJsonArray({QJsonArray{QStringLiteral("Παπαδόπουλος, Γιώργος"), QStringLiteral("g.pap@example.gr")},
                          QJsonArray{QString(), QStringLiteral("maria@example.org")},
                          QJsonArray{QStringLiteral("Dr Who"), QStringLiteral("who@example.org")}}));
    EXPECT_EQ(read[QStringLiteral("subject")].toString(), QStringLiteral("Αποτελέσματα εξετάσεων"));

    outlook.CREATEMAILITEM();
    // A name with no address in it. The message must quote the text that was refused.
    outlook.OMAILITEM->To = QStringLiteral("Γιώργος Παπαδόπουλος");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(outlook.OMAILITEM->Save());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("\"Γιώργος Παπαδόπουλος\" δεν είναι διεύθυνση")));
    // The one file is the first mail's draft; the refused one added nothing.
    EXPECT_TRUE(QDir(outlookfiles::draftsFolder()).entryList(QDir::Files).size() == 1);
}

// Save is never called here, so Display itself has to write the file before handing it over.
TEST_F(OutlookItems, ANewAppointmentDisplayedGoesToTheDesktopsCalendar) {
    auto appointment = outlook.APPOINTMENTNEW();
    appointment->Subject = QStringLiteral("Ραντεβού ΠΑΠΑΔΟΠΟΥΛΟΣ");
    appointment->Start = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    appointment->End = QDateTime(QDate(2024, 3, 5), QTime(9, 20));
    ASSERT_TRUE(appointment->Display());
    // ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(appointment->file()));
    EXPECT_EQ(readBack(opened.first().toLocalFile())[QStringLiteral("summary")].toString(), appointment->Subject);
}

TEST_F(OutlookItems, TheCalendarIsSearchedBySubjectAndEmptiedOnlyWhenConfirmed) {
    // No item has been saved yet in this test, so the command only informs the user and asks
    // nothing.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    outlook.APPOINTMENTDELETEALL();
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Πληροφορία: Δεν βρέθηκαν Ραντεβού"));

    // The second subject looks like part of a query. Were the search a filter put together from
    // text, its quotes and OR could match every item; it has to be compared as plain text.
    for (const QString& subject : {QStringLiteral("Α"), QStringLiteral("Β\" OR \"1\"=\"1"), QStringLiteral("Γ")}) {
        auto item = outlook.APPOINTMENTNEW();
        item->Subject = subject;
        item->Start = QDateTime(QDate(2024, 3, 5), QTime(11, 0));
        ASSERT_TRUE(item->Save());
    }
    // A file another program put there that is no calendar is left alone.
    QFile other(QDir(outlookfiles::calendarFolder()).filePath(QStringLiteral("notes.ics")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The name fits the calendar's pattern but the content does not, so events() counts this file
    // while the deletion must not.
    other.write("not a calendar\n");
    other.close();

    const auto found = outlook.APPOINTMENTFINDBYSUBJECT(QStringLiteral("Β\" OR \"1\"=\"1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Subject, QStringLiteral("Β\" OR \"1\"=\"1"));
    // The match is exact: the lower-case letter finds nothing, nor does the beginning of a longer
    // subject on the next line.
    EXPECT_FALSE(outlook.APPOINTMENTFINDBYSUBJECT(QStringLiteral("β")));
    EXPECT_FALSE(outlook.APPOINTMENTFINDBYSUBJECT(QStringLiteral("Β")));

    // Counts by file name alone, so three appointments and notes.ics make 4.
    const auto events = [] {
        return QDir(outlookfiles::calendarFolder()).entryList({QStringLiteral("*.ics")}, QDir::Files).size();
    };
    // Answering No leaves the folder as it was. The question names 3, not 4, because it counts
    // readable appointments and not files.
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    outlook.APPOINTMENTDELETEALL();
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή!!: Θα διαγραφούν 3 από τα Ραντεβού\nΘέλετε να συνεχίσετε;"));
    EXPECT_EQ(events(), 4);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    outlook.APPOINTMENTDELETEALL();
    EXPECT_EQ(events(), 1) << "only the other program's file stays";
}

} // namespace
