/*
 * Checks the exchange with the fiscal signer: its texts, file names and modes, and the whole path
 * from a document to its signature. A document goes out as a file, a thread playing the signer
 * answers with another, and the reply ends up as a signature or an error message. Settings and
 * results are shared through the global GFISCAL, so tests reset it and set the variant before they
 * create the fiscal object. Answers to message boxes are queued before the call that shows them.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/MessageBox.h"
#include "devices/FiscalSigner.h"
#include "support/SupportPassword.h"

using testenv::clickButton;
using testenv::expectModal;
using testenv::shownModals;

namespace {

// A signature is accepted at exactly 77 characters; the cases with 76 and 78 are refused.
const QString kSignature77 = QString(77, QLatin1Char('A'));

// The signer software, as the exchange sees it: it takes the document from
// the output folder and writes its reply into the input folder.
class FakeSigner {
public:
    // The thread looks for the document every 5 ms, serves a single one and ends. The paths and
    // the reply are copied into it, so the caller's strings may change meanwhile. With
    // takeDocument the document is removed before the reply is written; otherwise it is left for
    // the exchange to remove.
    FakeSigner(QString documentPath, QString replyPath, QByteArray reply, bool takeDocument)
        : worker_([=, this] {
              while (!stop_) {
                  if (QFile::exists(documentPath)) {
                      QFile document(documentPath);
                      if (document.open(QIODevice::ReadOnly))
                          received_ = document.readAll();
                      if (takeDocument)
                          QFile::remove(documentPath);
                      QFile out(replyPath);
                      if (out.open(QIODevice::WriteOnly))
                          out.write(reply);
                      return;
                  }
                  QThread::msleep(5);
              }
          })
    {
    }
    // Joins the thread even when a test ends early; destroying a thread that can still be joined
    // would end the whole program.
    ~FakeSigner() { finish(); }
    // Stops the signer; answers the document it took.
    QByteArray finish()
    {
        // The text received is read after the join, because the thread writes it without a lock. A
        // second call, such as the one from the destructor, finds nothing left to join and gives
        // the same text.
        stop_ = true;
        if (worker_.joinable())
            worker_.join();
        return received_;
    }

private:
    // Members are initialised in the order they are declared. The thread comes last, so the flag
    // and the buffer exist before it starts using them.
    std::atomic<bool> stop_{false};
    QByteArray received_;
    std::thread worker_;
};

// The signer's process is looked for among the running programs; the tests
// say whether it runs.
class TestFiscal : public VELTOFISCAL {
public:
    bool running = true;
    // Replaces the search for the process but still sets the shared flag and shows message 10,
    // which the tests then compare.
    bool CHECKIFSOFTWAREISRUNNING() override
    {
        GFISCAL.softwareFound = running;
        if (!running)
            SHOWERRORMESSAGE(10);
        return running;
    }
};

class FiscalSignerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global, so each test starts from fresh ones. The device number and the
        // first issuer line are filled in to give the owner-data check nothing to report.
        GFISCAL = FiscalSettings{};
        GFISCAL.deviceNumber = QStringLiteral("ABC12345678");
        GFISCAL.issuerData[0] = QStringLiteral("ΙΑΤΡΕΙΟ");
        install = testenv::root() + QStringLiteral("/MultiTax");
        ASSERT_TRUE(QDir().mkpath(install));
        document = testenv::root() + QStringLiteral("/receipt.prn");
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The same bytes, line ends included, are later compared with what the signer received.
        file.write("RECEIPT 42\r\nTOTAL 30.00\r\n");
    }

    // A fiscal object over the test's folders, checked and ready.
    void prepare(TestFiscal& fiscal)
    {
        // CHECKSYSTEM comes last because it works on the installation folder set just before. The
        // copy pause is dropped to keep the tests quick.
        fiscal.INIT();
        fiscal.setInstallationFolder(install);
        fiscal.NSIGNATURESEARCHDELAY = 2;
        fiscal.copyPauseSeconds = 0;
        ASSERT_TRUE(fiscal.CHECKSYSTEM());
    }

    QString install;
    QString document;
};

TEST(FiscalErrorTexts, DeviceCodesGiveTheirDescriptionAndAction)
{
    struct Case {
        int code;
        const char* description; // empty: both texts stay empty
        const char* action;
    };
    // A null action means that some text must be there but its wording isn't checked. Codes 7, 8
    // and -1 have no texts at all, while 37 and 250 share one description.
    const Case cases[] = {
        {0, "Κανένα σφάλμα - επιτυχές", "Καμμία"},
        {6, "Ζητήθηκε λάθος κωδικός", "Διορθώστε τον κωδικό (άγνωστος)"},
        {7, "", ""},
        {8, "", ""},
        {-1, "", ""},
        {9, "Λάθος τύπος εκτύπωσης", "Διορθώστε τον συγκεκριμένο τύπο εκτύπωσης"},
        {25, "Ανιχνεύτηκε τέλος χαρτιού στην ΕΑΦΔΣΣ", "Βάλτε χαρτί και ξαναδοκιμάστε"},
        {36, "Προειδοποίηση ημερομηνίας για κλείσιμο Ζ", nullptr},
        {37, "Πρόβλημα επικοινωνίας με το φορολογικό μηχανισμό", nullptr},
        {250, "Πρόβλημα επικοινωνίας με το φορολογικό μηχανισμό", nullptr},
    };
    for (const Case& c : cases) {
        // Both texts start filled, so a code without texts must clear them and not just leave them
        // alone.
        QString description = QStringLiteral("old");
        QString action = QStringLiteral("old");
        fiscalDeviceError(c.code, description, action);
        EXPECT_EQ(description, QString::fromUtf8(c.description)) << c.code;
        if (c.action)
            EXPECT_EQ(action, QString::fromUtf8(c.action)) << c.code;
        else
            EXPECT_FALSE(action.isEmpty()) << c.code;
    }
}

TEST(FiscalErrorTexts, ClassCodesBuildTheirMessages)
{
    GFISCAL = FiscalSettings{};
    VELTOFISCAL fiscal;
    // The number is read from the signer's reply: "025" gives 25, whose description and action
    // make the second and third lines. Letters in its place count as 0, which brings the
    // description of code 0.
    fiscal.CERRORMESSAGE = QStringLiteral("#ERROR  025");
    EXPECT_EQ(fiscal.GETERRORTEXT(11), QStringLiteral("Πρόβλημα σήμανσης No : 25") + CR +
                                           QStringLiteral("Ανιχνεύτηκε τέλος χαρτιού στην ΕΑΦΔΣΣ") + CR +
                                           QStringLiteral("Βάλτε χαρτί και ξαναδοκιμάστε"));
    fiscal.CERRORMESSAGE = QStringLiteral("#ERROR  xyz");
    EXPECT_TRUE(fiscal.GETERRORTEXT(11).startsWith(QStringLiteral("Πρόβλημα σήμανσης No : 0") + CR +
                                                   QStringLiteral("Κανένα σφάλμα")));
    // An empty device name still shows its quotes.
    EXPECT_EQ(fiscal.GETERRORTEXT(2), QStringLiteral("Δεν βρέθηκε το directory του software ελέγχου ") + CR +
                                          QStringLiteral("της φορολογικής μηχανής \"\""));
    EXPECT_TRUE(fiscal.GETERRORTEXT(10).contains(QStringLiteral("\"MultiTax\"") + CR +
                                                 QStringLiteral("της φορολογικής μηχανής \"\"")));
    EXPECT_EQ(fiscal.GETERRORTEXT(4), QStringLiteral("To directory ") + fiscal.CVELTOOUTPUTDIR +
                                          QStringLiteral(" δεν δημιουργήθηκε"));
    // Codes without a message of their own, here 0 and 16, give an empty text.
    EXPECT_TRUE(fiscal.GETERRORTEXT(0).isEmpty());
    EXPECT_TRUE(fiscal.GETERRORTEXT(16).isEmpty());
}

TEST(FiscalFileNames, TimeAndLastFourDigitsOfTheDocument)
{
    struct Case {
        bool signer;
        const char* time;
        qint64 number;
        const char* name;
    };
    // Hours, minutes and the last four digits make the name, and seconds are left out: 09:05:59
    // with 123456 gives 0905 and 3456. Short numbers are filled with zeros, so 42 becomes 0042.
    const Case cases[] = {
        {false, "09:05:59", 123456, "/09053456.PRN"},
        {false, "14:30:00", 42, "/14300042.PRN"},
        {true, "23:59:01", 7, "/23590007.txt"},
    };
    for (const Case& c : cases) {
        GFISCAL = FiscalSettings{};
        GFISCAL.signerVariant = c.signer;
        VELTOFISCAL fiscal;
        // The variable is static so that the lambda below can read it without a capture.
        static QString clock;
        clock = QString::fromLatin1(c.time);
        fiscal.currentTime = [] {
            return QDateTime(QDate(2026, 3, 2), QTime::fromString(clock, QStringLiteral("HH:mm:ss")));
        };
        EXPECT_EQ(fiscal.GENERATEFILENAME(c.number), QString::fromLatin1(c.name));
        if (c.signer) {
            // In the signer variant the document and its reply share one name, ".txt" going out
            // and ".sg" coming back. In the other variant the reply has a fixed name whatever the
            // document.
            EXPECT_EQ(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT, fiscal.CVELTOOUTPUTDIR + "/23590007.txt");
            EXPECT_EQ(fiscal.CVELTOSIGNATUREFULLPATHINPUT, fiscal.CVELTOINPUTDIR + "/23590007.sg");
        } else {
            EXPECT_EQ(fiscal.CVELTOSIGNATUREFILE, QStringLiteral("_Fiscal.Txt"));
        }
    }
}

TEST(FiscalModes, ModeListAndFlags)
{
    GFISCAL = FiscalSettings{};
    AppSettings.applicationId = 14;
    VELTOFISCAL fiscal;
    // Creating the object is enough to fill the list of modes in the shared settings.
    ASSERT_EQ(GFISCAL.modes.size(), 3);
    EXPECT_EQ(GFISCAL.modes[0].first, QStringLiteral("ΛΕΙΤΟΥΡΓΙΑ ΜΕ ΕΑΦΔΣΣ DCR-STAR10/20 "));
    EXPECT_EQ(GFISCAL.modes[2].second, 3);
    // Modes 1 and 2 both turn the fault mode on. Mode 3 turns it off again and marks another
    // device, so the flags are set anew at each change.
    fiscal.CONTROLMODE(1);
    EXPECT_TRUE(GFISCAL.faultMode);
    fiscal.CONTROLMODE(2);
    EXPECT_EQ(GFISCAL.mode, 2);
    EXPECT_TRUE(GFISCAL.faultMode);
    EXPECT_FALSE(GFISCAL.otherDevice);
    fiscal.CONTROLMODE(3);
    EXPECT_FALSE(GFISCAL.faultMode);
    EXPECT_TRUE(GFISCAL.otherDevice);

    GFISCAL.deviceNumber = QStringLiteral("ABC1");
    fiscal.COMPILEERRORMODETEXT();
    // The fault text has the length of a real signature, 77, even with the short device number
    // "ABC1".
    EXPECT_EQ(fiscal.CSIGNATUREERRORMODE.size(), 77);
    EXPECT_TRUE(fiscal.CSIGNATUREERRORMODE.startsWith(GFISCAL.faultFooter + QStringLiteral(" ABC1 ")));

    // The maintenance password is the support password, checked by its hash.
    EXPECT_FALSE(fiscal.withoutModePasswordMatches(QString()));
    supportpassword::set(QStringLiteral("κλειδί-7"));
    EXPECT_TRUE(fiscal.withoutModePasswordMatches(QStringLiteral("κλειδί-7")));
    EXPECT_FALSE(fiscal.withoutModePasswordMatches(QStringLiteral("κλειδί-8")));

    GFISCAL.signerVariant = true;
    AppSettings.applicationId = 2;
    // The second object replaces the shared list: 2 modes remain, not 3 and 2 together.
    VELTOFISCAL signer;
    ASSERT_EQ(GFISCAL.modes.size(), 2);
    EXPECT_TRUE(GFISCAL.modes[1].first.endsWith(QStringLiteral(" ( SIGNER )")));
    // The application id is global too, so it goes back to 14 for the tests that follow.
    AppSettings.applicationId = 14;
}

TEST_F(FiscalSignerTest, SystemCheckMakesPrivateFoldersAndReportsWhatIsMissing)
{
    TestFiscal fiscal;
    prepare(fiscal);
    // The mask keeps just the bits that must be off, so the result has to be empty. Group write
    // isn't part of the check.
    for (const QString& folder : {fiscal.CVELTOOUTPUTDIR, fiscal.CVELTOINPUTDIR})
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFileDevice::Permissions()) << folder.toStdString();

    // Missing owner data is told and the check goes on; a signer that does
    // not run fails it.
    GFISCAL.deviceNumber = QStringLiteral("   ");
    GFISCAL.issuerData[0].clear();
    fiscal.LCHECKOWNERDATA = true;
    fiscal.running = false;
    // Two answers are queued because two boxes come up in one check: first 15 for the owner data,
    // then 10 for the signer that doesn't run.
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(fiscal.CHECKSYSTEM());
    ASSERT_EQ(shownModals().size(), 2);
    EXPECT_EQ(shownModals()[0], QStringLiteral("Προσοχή: ") + messageTextForScreen(fiscal.GETERRORTEXT(15)));
    EXPECT_EQ(shownModals()[1], QStringLiteral("Προσοχή: ") + messageTextForScreen(fiscal.GETERRORTEXT(10)));

    // The exchange paths move with the installation folder. The folders made by prepare lie under
    // the earlier one, so the check below looks at a new path, which must not be created.
    fiscal.setInstallationFolder(testenv::root() + QStringLiteral("/NoSigner"));
    fiscal.LCHECKOWNERDATA = false;
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(fiscal.CHECKSYSTEM());
    EXPECT_FALSE(GFISCAL.softwareFound);
    EXPECT_FALSE(QFileInfo::exists(fiscal.CVELTOOUTPUTDIR));
}

TEST_F(FiscalSignerTest, RepliesAreAcceptedOrRefusedByTheirText)
{
    struct Case {
        QByteArray reply;
        bool accepted;
        int error; // the message shown when refused
    };
    const QByteArray signature = kSignature77.toLatin1();
    // Blanks around a signature are trimmed. "#ERROR" is known in either letter case and gives
    // message 11, while other text that speaks of an error gives 14. The last reply isn't 77
    // characters long either, so the word must be looked for before the length is judged.
    const Case cases[] = {
        {"  " + signature + "   ", true, 0},
        {signature.left(76), false, 9},
        {signature + "B", false, 9},
        {"#ERROR  025", false, 11},
        {"#error  025", false, 11},
        {"device error: paper", false, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        TestFiscal fiscal;
        prepare(fiscal);
        if (!c.accepted)
            expectModal(clickButton(QMessageBox::Ok));
        bool result = false;
        {
            // The signer is made after prepare, as it copies the paths it is given. It leaves the
            // document in place, so the check further down shows that the exchange itself removes
            // it.
            FakeSigner signer(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT, fiscal.CVELTOSIGNATUREFULLPATHINPUT, c.reply, false);
            result = fiscal.GETSIGNATURE(document);
            EXPECT_EQ(signer.finish(), QByteArray("RECEIPT 42\r\nTOTAL 30.00\r\n"));
        }
        EXPECT_EQ(result, c.accepted);
        // A refused reply leaves 77 spaces, so the signature keeps its width in both outcomes.
        EXPECT_EQ(fiscal.CSIGNATURE, c.accepted ? kSignature77 : QString(77, QLatin1Char(' ')));
        // Neither file outlives the exchange.
        EXPECT_FALSE(QFile::exists(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT));
        EXPECT_FALSE(QFile::exists(fiscal.CVELTOSIGNATUREFULLPATHINPUT));
        if (c.accepted) {
            // The boxes shown add up over the whole loop, so this holds only while the accepted
            // case stands first in the list.
            EXPECT_TRUE(shownModals().isEmpty());
        } else {
            ASSERT_FALSE(shownModals().isEmpty());
            // The expected text comes from the same object, because message 11 is built from the
            // reply it still holds.
            EXPECT_EQ(shownModals().last(),
                      QStringLiteral("Προσοχή: ") + messageTextForScreen(fiscal.GETERRORTEXT(c.error)));
        }
    }
}

TEST_F(FiscalSignerTest, NoReplyAsksAndNoEndsWithoutFurtherMessage)
{
    TestFiscal fiscal;
    prepare(fiscal);
    // With no delay and no signer thread, each wait ends at once and leads straight to the
    // question.
    fiscal.NSIGNATURESEARCHDELAY = 0;
    // Yes hands the document over again; No gives up.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::No));
    EXPECT_FALSE(fiscal.GETSIGNATURE(document));
    // One box for each attempt; the No adds no third.
    ASSERT_EQ(shownModals().size(), 2);
    EXPECT_TRUE(shownModals()[0].contains(QStringLiteral("Δεν βρέθηκε το αρχείο επιστροφής υπογραφής \"") +
                                          fiscal.CVELTOSIGNATUREFULLPATHINPUT + "\""));
    EXPECT_FALSE(QFile::exists(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT));

    // A document that cannot be handed over is told once.
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(fiscal.GETSIGNATURE(testenv::root() + QStringLiteral("/missing.prn")));
    EXPECT_EQ(shownModals().last(), QStringLiteral("Προσοχή: ") + messageTextForScreen(fiscal.GETERRORTEXT(1)));
}

TEST_F(FiscalSignerTest, SignerVariantNeverTakesAStaleReply)
{
    // Set before the object is created, so that it starts out in this variant.
    GFISCAL.signerVariant = true;
    TestFiscal fiscal;
    prepare(fiscal);
    fiscal.NSIGNATURESEARCHDELAY = 0;
    // Settles both paths from the number; they must be known before the test can place files
    // there.
    fiscal.GENERATEFILENAME(42);

    // A signature left from an earlier document of the same name.
    QFile stale(fiscal.CVELTOSIGNATUREFULLPATHINPUT);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(kSignature77.toLatin1());
    // The text is written out before the time is set. Left in the buffer, it would be written at
    // closing and give the file a fresh time again.
    stale.flush();
    stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    stale.close();
    expectModal(clickButton(QMessageBox::No));
    EXPECT_FALSE(fiscal.GETSIGNATURESIGNER(QString()));
    // The old file holds a well-formed signature, so its age is what must keep it out: the result
    // stays 77 spaces.
    EXPECT_EQ(fiscal.CSIGNATURE, QString(77, QLatin1Char(' ')));

    // The print file the signer never takes is asked about.
    QFile print(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT);
    // No signer thread runs here, so the print file stays where it is and the call has to ask.
    ASSERT_TRUE(print.open(QIODevice::WriteOnly));
    print.close();
    expectModal(clickButton(QMessageBox::No));
    EXPECT_FALSE(fiscal.GETSIGNATURE(document));
    EXPECT_TRUE(shownModals().last().contains(QStringLiteral("Δεν έχει διαγραφεί το αρχείο εκτύπωσης")));

    // The signer takes the print file and answers: accepted, and read once.
    fiscal.NSIGNATURESEARCHDELAY = 5;
    // The new number gives both files a new path, away from those used above. The signer copies
    // the paths, so it is created after this call.
    fiscal.GENERATEFILENAME(43);
    QFile nextPrint(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT);
    // The print file is there before the signer starts, so the thread finds it on its first look.
    // It removes the file and then writes the reply.
    ASSERT_TRUE(nextPrint.open(QIODevice::WriteOnly));
    nextPrint.close();
    FakeSigner signer(fiscal.CVELTOSIGNATUREFULLPATHOUTPUT, fiscal.CVELTOSIGNATUREFULLPATHINPUT,
                      kSignature77.toLatin1(), true);
    EXPECT_TRUE(fiscal.GETSIGNATURE(document));
    EXPECT_EQ(fiscal.CSIGNATURE, kSignature77);
    // An accepted reply is deleted, so it can't answer for a later document.
    EXPECT_FALSE(QFile::exists(fiscal.CVELTOSIGNATUREFULLPATHINPUT));
}

} // namespace
