// Merge symbols: the list of a table's symbols with its print, which tables
// each edition merges, the fields of a user-defined table merged for an owner
// record, and the owner's numbered photos (other editions' tables, on fixture
// tables of both servers).
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "fixtures/OfficeFiles.h"
#include "grid/ArrayServer.h"
#include "office/MergeSymbolsDialog.h"
#include "office/OfficeAutomation.h"
#include "office/UdpMergeSymbols.h"
#include "patients/PrintWindowSupport.h"
#include "printing/udp/UdpDefinitions.h"
#include "sql/SqlFixture.h"
#include "sql/SqlSelect.h"

using testenv::expectModal;

namespace {

// Runs the rest of a test as another edition.
class Edition {
public:
    // The edition is a process-wide setting, so the object keeps the id it found and its
    // destructor puts that back. Objects can therefore be nested, and each must be a named
    // variable: a temporary would restore the old edition at once.
    explicit Edition(int id) : m_saved(AppSettings.applicationId) { AppSettings.applicationId = id; }
    ~Edition() { AppSettings.applicationId = m_saved; }

private:
    int m_saved;
};

// Collects one column over all the rows, which count from 0, so that a whole list can be compared
// in one expectation.
QStringList column(VELTOARRAYSERVER& list, const char* field) {
    QStringList values;
    for (int row = 0; row < list.LastRec(); ++row)
        values << list.FieldGet(row, QLatin1String(field)).toString();
    return values;
}

} // namespace

TEST(MergeSymbols, TheListShowsEachEditionsSymbolsAndPrintsThem) {
    Edition tolvarin(14);
    // The last argument, the owner's record, is null: listing the symbols needs no data to merge.
    DLGOFFICEMERGESYMBOLS dialog(nullptr, UDP_TABLE_SMSLOG, nullptr);
    EXPECT_EQ(column(*dialog.OFIXED, "ExprSymbol"),
              (QStringList{"@@1", "@@2", "@@3", "@@4", "@@5", "@@6"}));
    EXPECT_EQ(column(*dialog.OFIXED, "ExprName").first(), QStringLiteral("Ημερομηνία"));
    const QStringList fields = column(*dialog.OFIELD, "ExprSymbol");
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields.first(), QStringLiteral("##001"));
    EXPECT_EQ(fields.last(), QStringLiteral("##012"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαθεσιμα σύμβολα για merge - Ιστορικό SMS"));

    // The lines follow the three groups: a heading at 0, the six fixed symbols at 1 to 6, a blank
    // line at 7, then the next heading at 8. A change in the number of fixed symbols moves the
    // later indexes.
    const QStringList lines = dialog.printLines();
    EXPECT_EQ(lines.first(), QStringLiteral("ΔΙΑΘΕΣΙΜΑ ΣΤΑΘΕΡΑ ΣΥΜΒΟΛΑ"));
    EXPECT_EQ(lines[1], QStringLiteral("@@1") + QString(8, QLatin1Char(' ')) + QStringLiteral("Ημερομηνία"));
    EXPECT_EQ(lines[7], QStringLiteral(" "));
    EXPECT_EQ(lines[8], QStringLiteral("ΔΙΑΘΕΣΙΜΑ ΣΥΜΒΟΛΑ ΠΕΔΙΩΝ"));
    EXPECT_EQ(lines.last(), QStringLiteral("Δεν υπάρχουν διαθέσιμα σύμβολα φωτογραφίες"));

    // Printed to a PDF: the title and every line, and no print table left behind.
    printtest::OpenedFiles opened;
    // PRINTBUTTON does not return until its windows are closed, so their answers are queued
    // beforehand, in the order the windows appear: the choice of printing, then the file name.
    expectModal(printtest::choosePdf);
    expectModal(testenv::acceptSaveAs());
    dialog.PRINTBUTTON();
    ASSERT_EQ(opened.files.size(), 1);
    const QString text = printtest::pdfText(opened.files[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Αναλυτική Εκτύπωση Διαθέσιμων Συμβόλων Merge"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("##012")));
    EXPECT_TRUE(text.contains(QStringLiteral("Κωδικός μηνύματος")));
    EXPECT_TRUE(QDir(qEnvironmentVariable("TOLVARIN_TMPDIR"))
                    .entryList({QStringLiteral("TOLVARTMP*"), QStringLiteral("TolvarTmp*")}, QDir::Files)
                    .isEmpty());

    {
        // Takes over from edition 14 until the closing brace, after which 14 is in force again.
        Edition ophthalmology(5);
        DLGOFFICEMERGESYMBOLS patient(nullptr, 0, nullptr);
        // Fourteen symbols are numbered with two digits, where the list of six above has @@1 and
        // not @@01.
        const QStringList fixed = column(*patient.OFIXED, "ExprSymbol");
        ASSERT_EQ(fixed.size(), 14);
        EXPECT_EQ(fixed.first(), QStringLiteral("@@01"));
        EXPECT_EQ(fixed.last(), QStringLiteral("@@14"));
        EXPECT_TRUE(column(*patient.OFIELD, "ExprSymbol").isEmpty());
    }
    {
        Edition property(1);
        DLGOFFICEMERGESYMBOLS photos(nullptr, 5, nullptr);
        // The photo line closes the list here too, but this edition and table have photo symbols,
        // so it gives their range in place of the refusal seen above.
        EXPECT_TRUE(photos.printLines().last().endsWith(QStringLiteral("P#001 - P#999")));
    }
}

TEST(MergeSymbols, EachEditionMergesItsOwnTables) {
    struct Case {
        int edition;
        int table;
        bool mergeable;
    };
    // The answer depends on the pair and not on the table alone: table 1 is merged by editions 4
    // and 7 but not by 14.
    for (const Case& c : {Case{14, 1, false}, Case{14, UDP_TABLE_SMSLOG, false}, Case{4, 1, true},
                          Case{4, 3, true}, Case{4, 5, false}, Case{2, 701, true},
                          Case{7, 1, true}, Case{7, 2, false}}) {
        Edition edition(c.edition);
        EXPECT_EQ(VELTOCANUDPTABLEMERGE(c.table), c.mergeable)
            << "edition " << c.edition << " table " << c.table;
    }
    expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOUDPTABLECANNOTMERGEMESSAGE(UDP_TABLE_SMSLOG);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    // Table 0 has no name to show, so the message leaves out the quoted part. The list of shown
    // boxes grows over both calls, which is why they are compared together and in order.
    VELTOUDPTABLECANNOTMERGEMESSAGE(0);
    EXPECT_EQ(testenv::shownModals(),
              (QStringList{QStringLiteral("Πληροφορία: Τα δεδομένα της ενότητας \"Ιστορικό SMS\" "
                                          "δεν εμπλέκονται στις διαδικασίες merge"),
                           QStringLiteral("Πληροφορία: Τα δεδομένα της ενότητας δεν εμπλέκονται "
                                          "στις διαδικασίες merge")}));
}

// Adds nothing to SqlTest; its own name is what the last line of the file ties to the servers.
class UdpMergeTest : public SqlTest {};

TEST_P(UdpMergeTest, FieldsOfTheOwnerRecordAndItsPhotosGoIntoTheDocument) {
    // The owner record of a table with a catalogue (the SMS log's).
    createTable(QStringLiteral("SmsFixture"),
                QStringLiteral("SRecipient VARCHAR(60), SPhone VARCHAR(20), SMessage VARCHAR(200)"));
    // The values are awkward on purpose: markup characters that must arrive unescaped, and a
    // message that itself contains a symbol.
    exec(QStringLiteral("INSERT INTO SmsFixture (SRecipient, SPhone, SMessage) VALUES (?, ?, ?)"),
         {QStringLiteral("Ζωή <Α> & Β"), QStringLiteral("6900000000"), QStringLiteral("κείμενο ##004")});
    SQLSelect owner(QStringLiteral("SELECT * FROM SmsFixture"));
    ASSERT_TRUE(owner.Execute());
    // ##003, ##004 and ##005 become the recipient, the phone and the message. The ##004 that
    // arrives inside the message stays, so merged text is not searched again, and ##0031 stays
    // because a further digit makes it another symbol.
    EXPECT_EQ(VELTOMERGEUDPSYMBOLS(OFFICE_WORD, QStringLiteral("Προς ##003 (##004): ##005, ##0031"),
                                   UDP_TABLE_SMSLOG, 1, &owner),
              QStringLiteral("Προς Ζωή <Α> & Β (6900000000): κείμενο ##004, ##0031"));
    // With 0 in place of the owner's number nothing is merged, even though a record is supplied.
    EXPECT_EQ(VELTOMERGEUDPSYMBOLS(OFFICE_WORD, QStringLiteral("##003"), UDP_TABLE_SMSLOG, 0, &owner),
              QStringLiteral("##003"));

    // The owner's numbered photos: only existing files, numbers 1 to 999, in number order.
    const QString seven = QDir(testenv::root()).filePath(QStringLiteral("seven.png"));
    const QString three = QDir(testenv::root()).filePath(QStringLiteral("three.png"));
    for (const auto& [path, colour] : {std::pair{seven, 0xff0000ffu}, std::pair{three, 0xffff0000u}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(officefiles::picture(colour));
    }
    exec(QStringLiteral("CREATE TABLE DmPDocs (PID INTEGER, DPhotoNum INTEGER, DDocFile VARCHAR(250))"));
    // Of owner 8's rows only 7 and 3 qualify: the file of 5 does not exist, 1000 is past the range
    // although its file exists, and 2 has no file. Photo 1 belongs to owner 9. Number 7 is
    // inserted before 3 so that the order of the result has to come from sorting.
    exec(QStringLiteral("INSERT INTO DmPDocs VALUES (8, 7, ?), (8, 3, ?), (8, 5, ?), (8, 1000, ?), "
                        "(8, 2, NULL), (9, 1, ?)"),
         {seven, three, QDir(testenv::root()).filePath(QStringLiteral("missing.png")), seven, three});
    const QList<UdpPhoto> photos = VELTOMERGEUDP_GET_PROSFORA_PHOTOS(8);
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0].number, 3);
    EXPECT_EQ(photos[1].number, 7);
    EXPECT_EQ(photos[1].file, seven);
    EXPECT_TRUE(VELTOMERGEUDP_GET_PROSFORA_PHOTOS(0).isEmpty());

    const QString document = QDir(testenv::root()).filePath(QStringLiteral("photos.docx"));
    // The three placeholders share one relation and so one image file. Filling P#003 must
    // therefore give it a picture of its own, or the other two would change with it.
    ASSERT_TRUE(officefiles::writeZip(
        document, officefiles::docx(officefiles::wordDrawing(1, QStringLiteral("P#003"), QStringLiteral("rId3")) +
                                        officefiles::wordDrawing(2, QStringLiteral("P#005"), QStringLiteral("rId3")) +
                                        officefiles::wordDrawing(3, QStringLiteral("P#007"), QStringLiteral("rId3")),
                                    officefiles::relation("rId3", "image", "media/image1.png"),
                                    {{QStringLiteral("word/media/image1.png"), officefiles::picture(0xff000000)}})));
    VELTOWORD word;
    ASSERT_TRUE(word.OPEN(document));
    mergeUdpPhotos(officeMergeTarget(&word), 8);
    // The names below are read from the file on disk, so the merged document has to be saved
    // first.
    ASSERT_TRUE(word.SAVE());
    int filled = 0;
    // The shared placeholder image is called image1.png and is not counted by this prefix; only
    // the files added by the merge are.
    for (const QString& name : officefiles::zipNames(document))
        if (name.startsWith(QLatin1String("word/media/picture")))
            ++filled;
    EXPECT_EQ(filled, 2); // photo 5's file is missing: its placeholder stays
}

TOLVARIN_SQL_SERVERS(UdpMergeTest);
