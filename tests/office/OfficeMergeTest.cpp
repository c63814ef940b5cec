// The template merge's handles as the generator uses them: a letter merged for
// a patient with its header, footer and photo; the formats refused with their
// messages; e-mail templates merged into a new message for the mail program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include "common/TestEnv.h"
#include "core/TemporaryOutputs.h"
#include "fixtures/OfficeFiles.h"
#include "fixtures/OfficeTextBounds.h"
#include "office/OfficeAutomation.h"
#include "office/OutlookMail.h"
#include "platform/office/OfficePackage.h"
#include "platform/process/DesktopOpen.h"
#include "patients/PrintWindowSupport.h"

using namespace officefiles;
using testenv::expectModal;

namespace {

QString fileIn(const QString& name) {
    return QDir(testenv::root()).filePath(name);
}

QString writeFile(const QString& name, const QByteArray& data) {
    QFile file(fileIn(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return file.fileName();
}

const QString PatientName = QStringLiteral("Παπαδόπουλος <Γιώργος> & Υιοί");

} // namespace

TEST(OfficeMerge, ALetterIsMergedForAPatientWithItsHeaderFooterAndPhoto) {
    // The template: symbols cut over runs, a photo placeholder; a letterhead
    // with a symbol and a footer with the signature.
    const QString body = QStringLiteral(
        "<w:p><w:r><w:t>@</w:t></w:r><w:r><w:t>@1</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Υπόψιν: @@4</w:t></w:r></w:p>"
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>@@</w:t></w:r><w:r><w:t>6,</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Ασθενής: @@3 (@@3)</w:t></w:r></w:p>") +
        wordDrawing(1, QStringLiteral("P#001"), QStringLiteral("rId9"));
    const QString letter = fileIn(QStringLiteral("Επιστολή.docx"));
    ASSERT_TRUE(writeZip(letter, docx(body, relation("rId9", "image", "media/image1.png"),
                                      {{QStringLiteral("word/media/image1.png"), picture(0xff000000)}})));
    const QString header = fileIn(QStringLiteral("header.docx"));
    ASSERT_TRUE(writeZip(header, docx(QStringLiteral("<w:p><w:r><w:t>Ιατρείο - @@2</w:t></w:r></w:p>"))));
    const QString footer = fileIn(QStringLiteral("footer.docx"));
    ASSERT_TRUE(writeZip(footer, docx(QStringLiteral("<w:p><w:r><w:t>Με εκτίμηση, @@2</w:t></w:r></w:p>"))));
    const QString photo = writeFile(QStringLiteral("photo.png"), picture(0xff20a040));

    VELTOWORD word;
    ASSERT_TRUE(word.LWORDOPENED);
    ASSERT_TRUE(word.OPEN(letter));
    ASSERT_TRUE(word.INSERTFILETOSTART(header));
    ASSERT_TRUE(word.INSERTFILETOEND(footer));
    const QStringList values{QStringLiteral("5 Μαρτίου 2024"), QStringLiteral("Δρ. Ζωή Αλεξίου"),
                             PatientName, QStringLiteral("κου Γ. Παπαδόπουλου"),
                             QString(), QStringLiteral("Αγαπητέ κύριε Παπαδόπουλε")};
    for (int i = 0; i < values.size(); ++i)
        word.SEARCHANDREPLACETEXT(QStringLiteral("@@%1").arg(i + 1), values[i]);
    EXPECT_TRUE(word.SEARCHTEXT(QStringLiteral("@@1"))); // made only when saved
    EXPECT_TRUE(word.SEARCHANDREPLACEIMAGE(QStringLiteral(" p#001 "), photo));
    EXPECT_FALSE(word.SEARCHANDREPLACEIMAGE(QStringLiteral("P#002"), photo));
    ASSERT_TRUE(word.SAVE());
    word.CLOSE();

    const QByteArray main = zipEntry(letter, QStringLiteral("word/document.xml"));
    EXPECT_EQ(paragraphs(main, QStringLiteral("p"), QStringLiteral("t")),
              (QStringList{QStringLiteral("Ιατρείο - Δρ. Ζωή Αλεξίου"),
                           QStringLiteral("5 Μαρτίου 2024"),
                           QStringLiteral("Υπόψιν: κου Γ. Παπαδόπουλου"),
                           QStringLiteral("Αγαπητέ κύριε Παπαδόπουλε,"),
                           QStringLiteral("Ασθενής: ") + PatientName + QStringLiteral(" (") +
                               PatientName + QLatin1Char(')'),
                           QString(), QStringLiteral("Με εκτίμηση, Δρ. Ζωή Αλεξίου")}));
    EXPECT_FALSE(main.contains("@@"));
    EXPECT_TRUE(main.contains("&lt;Γιώργος&gt; &amp; Υιοί"));
    // The photo is the placeholder's picture now.
    QString target;
    for (const QString& name : zipNames(letter))
        if (name.startsWith(QLatin1String("word/media/")) && zipEntry(letter, name) == picture(0xff20a040))
            target = name;
    EXPECT_FALSE(target.isEmpty());
}

// A FIFO in a template's place is refused, naming it, and never waited for:
// its open would wait for a writer, its read for data.
TEST(OfficeMerge, AFifoInATemplatesPlaceIsRefusedNamingIt) {
    for (const char* name : {"letter.docx", "letter.eml"}) {
        SCOPED_TRACE(name);
        const QString fifo = fileIn(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        expectModal(testenv::clickButton(QMessageBox::Ok));
        if (fifo.endsWith(QLatin1String(".eml"))) {
            VELTOOUTLOOK outlook;
            EXPECT_FALSE(outlook.CREATEMERGEMAILITEMFROMFILE(fifo));
        } else {
            VELTOWORD word;
            EXPECT_FALSE(word.OPEN(fifo));
        }
        ASSERT_FALSE(testenv::shownModals().isEmpty());
        EXPECT_TRUE(testenv::shownModals().last().contains(fifo)) << testenv::shownModals().last().toStdString();
    }
}

// A merge whose values would make a document or an e-mail past what the
// program writes is told as such, naming the template, and nothing is
// written: 100,000 symbols of a 400 KB template, each given 1,000 characters.
TEST(OfficeMerge, AMergePastTheTextItWritesIsToldNamingTheTemplate) {
    const QString symbols = QStringLiteral("@@1 ").repeated(100000);
    const QString value(1000, u'Ω');
    const QString letter = fileIn(QStringLiteral("many.docx"));
    ASSERT_TRUE(writeZip(letter, docx(QStringLiteral("<w:p><w:r><w:t>") + symbols + QStringLiteral("</w:t></w:r></w:p>"))));
    const QByteArray before = zipEntry(letter, QStringLiteral("word/document.xml"));
    VELTOWORD word;
    ASSERT_TRUE(word.OPEN(letter));
    word.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), value);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(word.SAVE());
    QString shown = testenv::shownModals().value(testenv::shownModals().size() - 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("θα είχε πάνω από 8 MB κειμένου XML"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(letter)) << shown.toStdString();
    EXPECT_EQ(zipEntry(letter, QStringLiteral("word/document.xml")), before);

    const QString mail = writeFile(QStringLiteral("many.eml"), "Subject: x\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
                                                                    symbols.toUtf8());
    VELTOOUTLOOK outlook;
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(mail));
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), value);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(outlook.SAVEAS(fileIn(QStringLiteral("merged.eml"))));
    shown = testenv::shownModals().value(testenv::shownModals().size() - 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("το e-mail θα είχε πάνω από 8 MB κειμένου"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(mail)) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fileIn(QStringLiteral("merged.eml"))));
}

TEST(OfficeMerge, FormatsThatCannotBeWrittenSaySo) {
    const QString old = writeFile(QStringLiteral("old.doc"), "binary");
    const QString macros = writeFile(QStringLiteral("m.docm"), "zip");
    VELTOWORD word;
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(word.OPEN(old));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(word.OPEN(macros));
    VELTOPOWERPOINT slides;
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(slides.OPEN(fileIn(QStringLiteral("deck.ppt"))));
    EXPECT_FALSE(slides.CREATEFROMPROFILE(2));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOPUBLISHER publisher;
    EXPECT_FALSE(publisher.LPUBLISHEROPENED);
    const QStringList shown = testenv::shownModals();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(".docx, .odt"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("μακροεντολές (.docm)")));
    EXPECT_TRUE(shown[2].contains(QStringLiteral(".pptx")));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("Publisher (.pub)")));
}

// The sample profile: its presentation is a private file the desktop is
// handed, with the first slide's shapes made again on the copy after the two
// blank slides, and a merge can work on it like on any presentation.
TEST(OfficeMerge, TheSampleProfileMakesItsPresentationAndShowsIt) {
    QList<QUrl> opened;
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("impress.desktop"); },
                             [&](const QUrl& url) {
                                 opened << url;
                                 return true;
                             }});
    VELTOPOWERPOINT slides;
    EXPECT_TRUE(slides.CREATEFROMPROFILE(1));
    desktopopen::setBackend({});
    const QString file = slides.fileName();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions() & 0x0077, 0) << "a private folder";

    office::Package package;
    QString error;
    ASSERT_TRUE(package.open(file, &error)) << error.toStdString();
    const QByteArray first = package.read(QStringLiteral("ppt/slides/slide1.xml"));
    for (const char* part : {"name=\"Shape1\"", "txBox=\"1\"", "<a:t>Test</a:t>", "64E737", "name=\"Shape2\"",
                             "232378", "<a:off x=\"127000\" y=\"127000\"/><a:ext cx=\"1905000\" cy=\"254000\"/>"})
        EXPECT_TRUE(first.contains(part)) << part;
    EXPECT_EQ(first.count("<p:sp>"), 3);
    EXPECT_FALSE(package.read(QStringLiteral("ppt/slides/slide2.xml")).contains("<p:sp>"));
    EXPECT_EQ(package.read(QStringLiteral("ppt/slides/slide3.xml")), first);
    EXPECT_FALSE(package.contains(QStringLiteral("ppt/slides/slide4.xml")));

    EXPECT_TRUE(slides.SEARCHTEXT(QStringLiteral("Test")));
    slides.SEARCHANDREPLACETEXT(QStringLiteral("Test"), QStringLiteral("Δοκιμή"));
    ASSERT_TRUE(slides.SAVE());
    VELTOPOWERPOINT again;
    ASSERT_TRUE(again.OPEN(file));
    EXPECT_TRUE(again.SEARCHTEXT(QStringLiteral("Δοκιμή")));
}

TEST(OfficeMerge, AnEmailTemplateBecomesANewMessageForTheMailProgram) {
    // A saved message: a Greek subject in encoded words, an HTML body in
    // quoted-printable, a plain body in base64 and an attachment.
    const QByteArray attachment = QByteArray("%PDF-1.4 attached").toBase64();
    const QByteArray eml =
        "From: iatreio@example.gr\r\n"
        "Subject: =?UTF-8?B?" + QStringLiteral("Αποτελέσματα @@1").toUtf8().toBase64() + "?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
        "--outer\r\n"
        "Content-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
        "--inner\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        QStringLiteral("Αγαπητέ/ή @@1,\nμε εκτίμηση @@2").toUtf8().toBase64() + "\r\n"
        "--inner\r\n"
        "Content-Type: text/html; charset=iso-8859-7\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<p>=C1=E3=E1=F0=E7=F4=DD @@1,</p><p>@@2</p>\r\n"
        "--inner--\r\n"
        "--outer\r\n"
        "Content-Type: application/pdf; name=\"a.pdf\"\r\n"
        "Content-Disposition: attachment; filename=\"a.pdf\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        attachment + "\r\n"
        "--outer--\r\n";
    const QString templ = writeFile(QStringLiteral("template.eml"), eml);
    VELTOOUTLOOK outlook;
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(templ));
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), PatientName);
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@2"), QStringLiteral("Δρ. <Ζωή> @@1"));
    const QString merged = fileIn(QStringLiteral("merged.eml"));
    ASSERT_TRUE(outlook.SAVEAS(merged));

    VELTOOUTLOOK reread;
    ASSERT_TRUE(reread.CREATEMERGEMAILITEMFROMFILE(merged));
    EXPECT_EQ(reread.SUBJECT(), QStringLiteral("Αποτελέσματα ") + PatientName);
    EXPECT_EQ(reread.BODY(), QStringLiteral("Αγαπητέ/ή ") + PatientName +
                                 QStringLiteral(",\nμε εκτίμηση Δρ. <Ζωή> @@1"));
    EXPECT_EQ(reread.HTMLBODY(),
              QStringLiteral("<p>Αγαπητέ ") + PatientName.toHtmlEscaped() +
                  QStringLiteral(",</p><p>Δρ. &lt;Ζωή&gt; @@1</p>"));
    QFile written(merged);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray raw = written.readAll();
    EXPECT_TRUE(raw.contains(attachment)); // the attachment as it was
    EXPECT_TRUE(raw.contains("X-Unsent: 1"));
    EXPECT_EQ(QFile(templ).size(), eml.size()); // the template is never changed

    // Saved without a name of its own, the message is kept among the items'
    // drafts (owner-only, one file however often it is saved, kept when the
    // program ends) and goes from there to the mail program.
    printtest::OpenedFiles opened;
    ASSERT_TRUE(outlook.SAVE());
    ASSERT_TRUE(outlook.SAVE());
    ASSERT_TRUE(outlook.DISPLAY());
    ASSERT_EQ(opened.files.size(), 1);
    EXPECT_EQ(QFileInfo(opened.files[0]).absolutePath(), outlookfiles::draftsFolder());
    EXPECT_TRUE(opened.files[0].endsWith(QLatin1String(".eml")));
    EXPECT_EQ(QDir(outlookfiles::draftsFolder()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QFile(opened.files[0]).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    removeTemporaryOutputs();
    EXPECT_TRUE(QFile::exists(opened.files[0]));

    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(outlook.CREATEMERGEMAILITEMFROMFILE(fileIn(QStringLiteral("item.msg"))));
}

// Templates from outside are bounded: parts nested past the limit and files
// past the stated size are refused with a message naming the limit; a large
// template of many lines is read in one pass (each line was once a copy of the
// rest of the message, which never ended), its text still merged.
TEST(OfficeMerge, AnEmailTemplateIsReadWithinItsBounds) {
    const auto nested = [](int levels, const QByteArray& inner) {
        QByteArray message = inner;
        for (int level = levels; level > 0; --level) {
            const QByteArray boundary = "b" + QByteArray::number(level);
            message = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary + "\r\n" +
                      message + "\r\n--" + boundary + "--\r\n";
        }
        return "Subject: x\r\n" + message;
    };
    const QByteArray text = "Content-Type: text/plain; charset=utf-8\r\n\r\nDear @@1\r\n";
    VELTOOUTLOOK outlook;
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(writeFile(QStringLiteral("deep16.eml"), nested(16, text))));
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), PatientName);
    EXPECT_EQ(outlook.BODY(), QStringLiteral("Dear ") + PatientName + QStringLiteral("\r\n"));

    QByteArray lines = "Content-Type: text/plain\r\n\r\n@@1\r\n";
    for (int i = 0; i < 400000; ++i)
        lines += "line " + QByteArray::number(i % 10) + "\r\n";
    const QString many = writeFile(QStringLiteral("many.eml"), nested(3, lines));
    ASSERT_LT(QFileInfo(many).size(), 16 << 20);
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(many));
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), QStringLiteral("Γεια"));
    EXPECT_TRUE(outlook.BODY().startsWith(QStringLiteral("Γεια\r\nline 0\r\n")));
    EXPECT_TRUE(outlook.BODY().endsWith(QStringLiteral("line 9\r\n")));

    // Parts side by side: a thousand are read, one more is refused however
    // small each is (a 2 MB file of 300,000 empty parts, one just under 16 MB).
    const auto wide = [](qsizetype parts, const QByteArray& part) {
        QByteArray message = "Subject: x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
        message.reserve(message.size() + parts * (part.size() + 7));
        for (qsizetype i = 0; i < parts; ++i)
            message += "--b\r\n" + part + "\r\n";
        return message + "--b--\r\n";
    };
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(writeFile(QStringLiteral("wide1000.eml"), wide(1000, text))));
    EXPECT_EQ(outlook.BODY(), QStringLiteral("Dear @@1\r\n"));
    const QString widest = writeFile(QStringLiteral("wide16.eml"), wide(((16 << 20) - 100) / 7, QByteArray()));
    ASSERT_LT(QFileInfo(widest).size(), 16 << 20);
    const QStringList tooWide{writeFile(QStringLiteral("wide1001.eml"), wide(1001, text)),
                              writeFile(QStringLiteral("wide2mb.eml"), wide(300000, QByteArray())), widest};

    QByteArray large = nested(1, "Content-Type: application/pdf\r\n\r\n" + QByteArray((16 << 20) + 1, 'x'));
    const QString tooLarge = writeFile(QStringLiteral("large.eml"), large);
    large.clear();
    const QString deep = writeFile(QStringLiteral("deep17.eml"), nested(17, text));
    const QList<QPair<QString, QString>> refusals = {
        {deep, QStringLiteral("περισσότερα από 16 επίπεδα")},
        {tooLarge, QStringLiteral("μεγαλύτερο από 16 MB")},
        {tooWide[0], QStringLiteral("περισσότερα από 1000 μέρη")},
        {tooWide[1], QStringLiteral("περισσότερα από 1000 μέρη")},
        {tooWide[2], QStringLiteral("περισσότερα από 1000 μέρη")},
    };
    for (const auto& [file, why] : refusals) {
        SCOPED_TRACE(file.toStdString());
        expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(outlook.CREATEMERGEMAILITEMFROMFILE(file));
        const QString shown = testenv::shownModals().last();
        EXPECT_TRUE(shown.contains(why)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file)) << "the message names the file";
    }
}

// A subject is one line of at most 255 characters, as the mail items keep it,
// however long the template's or the values merged into it; a header block
// larger than any message's is refused, naming the file.
TEST(OfficeMerge, AnEmailSubjectAndHeadersAreBounded) {
    const QByteArray body = "Content-Type: text/plain; charset=utf-8\r\n\r\nDear @@1\r\n";
    const QString value = QStringLiteral("Παπαδόπουλος\r\n").repeated(500000);
    VELTOOUTLOOK outlook;
    ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(
        writeFile(QStringLiteral("subject.eml"), "Subject: @@9 " + QByteArray(200000, 'x') + "\r\n" + body)));
    outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@9"), value);
    const QString subject = outlook.SUBJECT();
    EXPECT_EQ(subject.size(), OUTLOOKITEM::MaxSubjectLength);
    EXPECT_TRUE(subject.startsWith(QStringLiteral("Παπαδόπουλος Παπαδόπουλος"))) << subject.left(40).toStdString();
    const QString merged = fileIn(QStringLiteral("subject-merged.eml"));
    ASSERT_TRUE(outlook.SAVEAS(merged));
    EXPECT_LT(QFileInfo(merged).size(), 4096);
    VELTOOUTLOOK reread;
    ASSERT_TRUE(reread.CREATEMERGEMAILITEMFROMFILE(merged));
    EXPECT_EQ(reread.SUBJECT(), subject);

    const QString crowded =
        writeFile(QStringLiteral("headers.eml"), "Subject: " + QByteArray(300 * 1024, 'x') + "\r\n" + body);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(outlook.CREATEMERGEMAILITEMFROMFILE(crowded));
    const QString shown = testenv::shownModals().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("επικεφαλίδες μεγαλύτερες από 256 KB"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(crowded));
}

// A document under a password is named as such, not as damaged, wherever it
// is opened: as the template, as its header or footer, and as a workbook;
// the form Office gives an encrypted .docx (a compound file) and a zip of
// encrypted entries. A zip bomb is named as what it is, with the file, and so
// is a template with more text than a template can hold, by itself or with
// the header joined into it.
TEST(OfficeMerge, ADocumentThatCannotBeReadIsNamedForWhatItIs) {
    const QByteArray compoundFile = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(4096, '\0');
    const QString compound = writeFile(QStringLiteral("locked.docx"), compoundFile);
    const QString zipped = fileIn(QStringLiteral("locked-entries.docx"));
    int error = 0;
    zip_t* raw = zip_open(QFile::encodeName(zipped).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(raw, nullptr);
    for (const char* name : {"[Content_Types].xml", "word/document.xml"}) {
        const zip_int64_t index = zip_file_add(raw, name, zip_source_buffer(raw, "<x/>", 4, 0), 0);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_file_set_encryption(raw, zip_uint64_t(index), ZIP_EM_AES_256, "secret"), 0);
    }
    ASSERT_EQ(zip_close(raw), 0);
    const QString letter = fileIn(QStringLiteral("letter.docx"));
    ASSERT_TRUE(writeZip(letter, docx(QStringLiteral("<w:p><w:r><w:t>@@1</w:t></w:r></w:p>"))));
    const QString bomb = fileIn(QStringLiteral("bomb.docx"));
    ASSERT_TRUE(writeZip(bomb, docx(QStringLiteral("<w:p/>"), {},
                                    {{QStringLiteral("word/bomb.xml"), QByteArray(8 << 20, 'a')}})));
    const QString encrypted = QStringLiteral("κρυπτογραφημένο (προστατεύεται με κωδικό)");
    const QString wordy = fileIn(QStringLiteral("wordy.docx"));
    const QString half = fileIn(QStringLiteral("half.docx"));
    const QString wordyHeader = fileIn(QStringLiteral("wordy-header.docx"));
    ASSERT_TRUE(writePackage(wordy, docxOfBytes(office::MaxXmlText + 1)));
    ASSERT_TRUE(writePackage(half, docxOfBytes(office::MaxXmlText / 2)));
    ASSERT_TRUE(writePackage(wordyHeader, docxOfBytes(office::MaxXmlText / 2 + 1)));
    const QString tooMuchText =
        QStringLiteral("Το έγγραφο έχει περισσότερο κείμενο απ' όσο μπορεί να έχει ένα υπόδειγμα (το πολύ 5 MB");

    struct Case {
        const char* what;
        std::function<bool()> open;
        QString file;
        QString why;
    };
    VELTOWORD word;
    const QList<Case> cases = {
        {"an encrypted template", [&] { return word.OPEN(compound); }, compound, encrypted},
        {"a template of encrypted entries", [&] { return word.OPEN(zipped); }, zipped, encrypted},
        {"an encrypted header", [&] { return word.OPEN(letter) && word.INSERTFILETOSTART(compound); }, compound,
         QStringLiteral("Η κεφαλίδα δεν μπήκε στο έγγραφο.\nΤο έγγραφο είναι ") + encrypted},
        {"an encrypted footer", [&] { return word.OPEN(letter) && word.INSERTFILETOEND(zipped); }, zipped,
         QStringLiteral("Το υποσέλιδο δεν μπήκε στο έγγραφο.\nΤο έγγραφο είναι ") + encrypted},
        {"a zip bomb", [&] { return word.OPEN(bomb); }, bomb, QStringLiteral("πάνω από 100 φορές το μέγεθός του")},
        {"a template of too much text", [&] { return word.OPEN(wordy); }, wordy, tooMuchText},
        {"a header that takes the template past the text it can hold",
         [&] { return word.OPEN(half) && word.INSERTFILETOSTART(wordyHeader); }, wordyHeader,
         QStringLiteral("Η κεφαλίδα δεν μπήκε στο έγγραφο.\n") + tooMuchText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(c.open());
        const QString shown = testenv::shownModals().last();
        EXPECT_TRUE(shown.contains(c.why)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QLatin1Char('\n') + c.file)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1String("zip"))) << "no technical text";
    }
}
