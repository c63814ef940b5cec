/*
 * Obtains a signature for each document by exchanging files with a separate signing program. In
 * the plain variant GETSIGNATURE copies the document to the output folder under a fixed name and
 * waits for a reply in the input folder. In the signer variant GENERATEFILENAME must come first,
 * since it sets the paths on which GETSIGNATURESIGNER waits. Both end in readReply, which accepts
 * a reply or names the error, and both use requestTime_ to reject older replies. GFISCAL holds the
 * variant, mode and device data that the methods share.
 */
#include "devices/FiscalSigner.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <unistd.h>

#include "core/AppSettings.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/WaitFunctions.h"
#include "support/SupportPassword.h"

namespace {

// Common ending of both retry questions, so Yes means "try again" and No means "give up" in each
// of them.
const QString kFiscalRetryChoice =
    CR + CR + QStringLiteral("Παρακαλώ, ελέγξτε την ΕΑΦΔΣΣ και το λογισμικό υποστήριξής της") + CR + CR +
    QStringLiteral("Επιλέξτε [Yes/Ναι] για να ξαναπροσπαθήσετε") + CR +
    QStringLiteral("Επιλέξτε [No/Οχι] για να διακόψετε την διαδικασία και να επιστρέψετε στο παραστατικό") + CR +
    CR + QStringLiteral("ΠΡΟΣΟΧΗ!  Μην επιλέξετε [No/Οχι] αν η φορολογική μηχανή έχει εκδόσει δελτίο");

// Waits on the file system in short steps until `done` holds or `seconds`
// have passed; answers whether it held.
template <typename Done>
bool pollFiscalFolder(int seconds, Done done)
{
    // The condition is tested before the time, so it runs at least once even with 0 seconds. The
    // wait blocks the calling thread and processes no events.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return true;
        if (clock.elapsed() > qint64(seconds) * 1000)
            return false;
        QThread::msleep(20);
    }
}

bool fiscalProcessRunning(const QString& name)
{
    // The kernel keeps the first 15 bytes of a program's name.
    const QByteArray wanted = name.toLocal8Bit().left(15);
    // An empty name would be a prefix of any process name and make the check succeed at once.
    if (wanted.isEmpty())
        return false;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile comm(it.next() + QStringLiteral("/comm"));
        // Entries without a readable comm file, such as folders that are not processes or a
        // process that has just ended, are passed over. The comparison is by prefix, so a longer
        // name with the same beginning also counts.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed().startsWith(wanted))
            return true;
    }
    return false;
}

QString fiscalModeSuffix()
{
    return GFISCAL.signerVariant ? QStringLiteral(" ( SIGNER )") : QString();
}

} // namespace

// Sets values only; unlike INIT, it removes no exchange files.
VELTOFISCAL::VELTOFISCAL()
{
    SETDEFAULTVALUES();
}

void VELTOFISCAL::INIT()
{
    SETDEFAULTVALUES();
    // In the signer variant the paths have just been cleared and get a value per document, so
    // there is nothing to remove yet.
    if (!GFISCAL.signerVariant) {
        QFile::remove(CVELTOSIGNATUREFULLPATHOUTPUT);
        QFile::remove(CVELTOSIGNATUREFULLPATHINPUT);
    }
}

// The order matters: the folder is derived from the application name, and the blank signature and
// the fault text both need the signature length.
void VELTOFISCAL::SETDEFAULTVALUES()
{
    CSOFTWAREAPPLICATIONNAME = GFISCAL.signerVariant ? QStringLiteral("DCR-Signer") : QStringLiteral("MultiTax");
    setInstallationFolder(QDir::homePath() + QLatin1Char('/') + CSOFTWAREAPPLICATIONNAME);
    NSIGNATURELENGTH = 77;
    NREADBUFFERLENGTH = 350;
    // Seconds that one poll lasts before the user is asked or told; readReply may go through
    // several such periods.
    NSIGNATURESEARCHDELAY = 15;
    CSIGNATUREEMPTY = QString(NSIGNATURELENGTH, QLatin1Char(' '));
    CSIGNATURE = CSIGNATUREEMPTY;
    CERRORMESSAGE.clear();
    COMPILEERRORMODETEXT();
    // Assigned as a whole, so repeated calls do not pile up entries. The numbers are the modes
    // CONTROLMODE understands.
    GFISCAL.modes = {
        {QStringLiteral("ΛΕΙΤΟΥΡΓΙΑ ΜΕ ΕΑΦΔΣΣ DCR-STAR10/20") + QLatin1Char(' ') + fiscalModeSuffix(), 0},
        {QStringLiteral("ΛEITOYΡΓΙΑ ΒΛΑΒΗΣ ΜΕ DCR-STAR10/20") + QLatin1Char(' ') + fiscalModeSuffix(), 1},
    };
    if (AppSettings.applicationId != 2)
        GFISCAL.modes.append({QStringLiteral("ΛΕΙΤΟΥΡΓΙΑ ΜΕ ΑΛΛΗ ΕΑΦΔΣΣ ΤΥΠΟΥ-Α"), 3});
}

// Derives the exchange paths from the folder. The signer variant shares one folder for both
// directions and leaves the file names empty until GENERATEFILENAME; the plain variant uses the
// same fixed name in two folders, so document and reply differ only by folder.
void VELTOFISCAL::setInstallationFolder(const QString& folder)
{
    CSOFTWAREINSTALLATIONDIR = folder;
    if (GFISCAL.signerVariant) {
        CVELTOOUTPUTDIR = folder + QStringLiteral("/Velto");
        CVELTOINPUTDIR = CVELTOOUTPUTDIR;
        CVELTOSIGNATUREFILE.clear();
        CVELTOSIGNATUREFULLPATHOUTPUT.clear();
        CVELTOSIGNATUREFULLPATHINPUT.clear();
    } else {
        CVELTOOUTPUTDIR = folder + QStringLiteral("/VeltoOut");
        CVELTOINPUTDIR = folder + QStringLiteral("/VeltoIn");
        CVELTOSIGNATUREFILE = QStringLiteral("_Fiscal.Txt");
        CVELTOSIGNATUREFULLPATHOUTPUT = CVELTOOUTPUTDIR + QLatin1Char('/') + CVELTOSIGNATUREFILE;
        CVELTOSIGNATUREFULLPATHINPUT = CVELTOINPUTDIR + QLatin1Char('/') + CVELTOSIGNATUREFILE;
    }
}

// Gives the fault text the exact width of a signature: a 60-character footer, a blank and a
// 10-character number make 71, so 6 blanks are added. Longer text is cut at the right, where the
// number stands. It must run again after the footer, number or length changes.
void VELTOFISCAL::COMPILEERRORMODETEXT()
{
    const QString text = GFISCAL.faultFooter + QLatin1Char(' ') + GFISCAL.deviceNumber;
    CSIGNATUREERRORMODE = text.left(NSIGNATURELENGTH).leftJustified(NSIGNATURELENGTH, QLatin1Char(' '));
}

void VELTOFISCAL::CONTROLMODE(int mode)
{
    GFISCAL.mode = mode;
    // Another number is stored as the mode but leaves both flags as they were.
    if (mode == 0 || mode == 1 || mode == 3) {
        GFISCAL.faultMode = mode == 1;
        GFISCAL.otherDevice = mode == 3;
    }
    COMPILEERRORMODETEXT();
}

// Code 0 means there is nothing left to tell, for instance after the user gave up or already saw
// the message.
void VELTOFISCAL::SHOWERRORMESSAGE(int code)
{
    if (code != 0)
        MSGBOX(QStringLiteral("Προσοχή"), GETERRORTEXT(code), QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// Builds the file name with a leading slash, ready to append to a folder: document 123456 at 14:05
// gives "/14053456.PRN", or ".txt" for the signer. In the signer variant it also points the output
// and input paths at this document.
QString VELTOFISCAL::GENERATEFILENAME(qint64 documentNumber)
{
    // The reply to this document must be written from now on.
    const QDateTime now = currentTime();
    const QDateTime clock = practiceNow();
    // Cut to the whole second, so a reply whose file time has no fraction is not taken as older: a
    // request at 10:15:30.700 counts from 10:15:30.000.
    requestTime_ = clock.addMSecs(-clock.time().msec());
    const QString hhmm = now.toString(QStringLiteral("HHmm"));
    // Padding to ten digits before taking four keeps the part at full width: 7 becomes
    // "0000000007", then "0007".
    const QString lastFour = QStringLiteral("%1").arg(documentNumber, 10, 10, QLatin1Char('0')).right(4);
    const QString base = QLatin1Char('/') + hhmm + lastFour;
    if (!GFISCAL.signerVariant)
        return base + QStringLiteral(".PRN");
    CVELTOSIGNATUREFILE = base;
    CVELTOSIGNATUREFULLPATHOUTPUT = CVELTOOUTPUTDIR + base + QStringLiteral(".txt");
    // The reply shares the document's base name, and the extension alone tells them apart in the
    // common folder.
    CVELTOSIGNATUREFULLPATHINPUT = CVELTOINPUTDIR + base + QStringLiteral(".sg");
    return base + QStringLiteral(".txt");
}

// True means the printing went well; with offerReprint the text explains that No prints the signed
// document again.
bool VELTOFISCAL::ASKPRINTDONEMESSAGE(bool offerReprint)
{
    QString text = QStringLiteral("Η εκτύπωση τελείωσε κανονικά ;");
    if (offerReprint)
        text += CR + CR + QStringLiteral("Επιλέξτε [Yes/Ναι] για ολοκλήρωση της κίνησης") + CR +
                QStringLiteral("Επιλέξτε [Νο/Οχι] για επανεκτύπωση σημασμένου παραστατικού");
    return MSGBOX(QStringLiteral("Επιβεβαίωση"), text, QStringLiteral("?"), QStringLiteral("YN"), 1).toBool();
}

// True sends the caller's loop back to waiting for the reply; false abandons the signature.
bool VELTOFISCAL::GETUSERCHOICE()
{
    const QString text = QStringLiteral("Δεν βρέθηκε το αρχείο επιστροφής υπογραφής \"") +
                         CVELTOSIGNATUREFULLPATHINPUT + QLatin1Char('"') + CR +
                         QStringLiteral("χωρίς το οποίο είναι αδύνατη η έκδοση του παραστατικού") + kFiscalRetryChoice;
    return MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("!"), QStringLiteral("YN"), 1, true).toBool();
}

bool VELTOFISCAL::GETUSERCHOICESIGNEROUTPUT()
{
    const QString text = QStringLiteral("Δεν έχει διαγραφεί το αρχείο εκτύπωσης \"") + CVELTOSIGNATUREFULLPATHOUTPUT +
                         QLatin1Char('"') + CR +
                         QStringLiteral("και αυτό σημαίνει ότι δεν έχει ξεκινήσει η διαδικασία σήμανσης.") +
                         kFiscalRetryChoice;
    return MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("!"), QStringLiteral("YN"), 1, true).toBool();
}

void VELTOFISCAL::SHOWSYSTEM()
{
    const QString text =
        QStringLiteral("Directory Software : ") + CSOFTWAREINSTALLATIONDIR + QStringLiteral(" ( ") +
        (GFISCAL.softwareFound ? QStringLiteral("FOUND") : QStringLiteral("NOT FOUND")) + QStringLiteral(" )") + CR +
        QStringLiteral("Directory Output : ") + CVELTOOUTPUTDIR + CR + QStringLiteral("Directory Input : ") +
        CVELTOINPUTDIR + CR + QStringLiteral("Αρχείο Υπογραφής : ") + CVELTOSIGNATUREFILE + CR +
        QStringLiteral("Αρχείο Υπογραφής Full Path Output : ") + CVELTOSIGNATUREFULLPATHOUTPUT + CR +
        QStringLiteral("Αρχείο Υπογραφής Full Path Input : ") + CVELTOSIGNATUREFULLPATHINPUT;
    MSGBOX(QStringLiteral("Πληροφορίες συστήματος αρχείων Fiscal"), text, QStringLiteral("i"), QStringLiteral("O"), 1,
           true);
}

void VELTOFISCAL::SHOWNOFISCALERROR()
{
    MSGBOX(QStringLiteral("Προσοχή"),
           QStringLiteral("Δεν έχει εντοπιστεί εγκατάσταση φορολογικού μηχανισμού") + CR +
               QStringLiteral("Δεν μπορείτε να προχωρήσετε σε έκδοση παραστατικών"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOFISCAL::SHOWERRORMODEWARNING()
{
    MSGBOX(QStringLiteral("Προσοχή - Υπενθύμηση"),
           QStringLiteral("Ο φορολογικός μηχανισμός είναι σε κατάσταση βλάβης") + CR +
               QStringLiteral("Τα παραστατικά σας εκδίδονται ΧΩΡΙΣ σήμαση"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOFISCAL::SHOWWITHOUTMODEWARNING()
{
    MSGBOX(QStringLiteral("Προσοχή"),
           QStringLiteral("Λειτουργία του λογισμικού αυτού με ΕΑΦΔΣΣ τύπου-Α") + CR +
               QStringLiteral("διαφορετική από την DCR-STAR10, γίνεται με αποκλειστική ευθύνη") + CR +
               QStringLiteral("του εγκαταστάτη της συγκεκριμένης μηχανής. ") + CR + CR +
               QStringLiteral("Το λογισμικό δεν προβλέπει καμμία σχετική εξειδικευμένη λειτουργία") + CR +
               QStringLiteral("συνεργασίας με φορολογικούς μηχανισμούς άλλου τύπου από την DCR-STAR10."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

bool VELTOFISCAL::withoutModePasswordMatches(const QString& typed) const
{
    return supportpassword::matches(typed);
}

bool VELTOFISCAL::CHECKDEFINITIONOFSIGNATUREFILE()
{
    if (!CVELTOSIGNATUREFILE.isEmpty())
        return true;
    SHOWERRORMESSAGE(3);
    return false;
}

bool VELTOFISCAL::prepareFolder(const QString& folder)
{
    // The exchange folders hold documents and signatures: this user's alone.
    QFileInfo info(folder);
    // mkdir creates a single level, so the installation folder must already exist; CHECKSYSTEM
    // tests that first.
    if (!info.exists() && !QDir().mkdir(folder))
        return false;
    // QFileInfo caches what it read, so without this a folder just created could still appear
    // missing.
    info.refresh();
    // Refuses a plain file of that name and a folder owned by another user, whose permissions this
    // user could not normally change.
    if (!info.isDir() || info.ownerId() != ::getuid())
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool VELTOFISCAL::CHECKEXISTANCEOFVELTOINPUTDIR()
{
    if (prepareFolder(CVELTOINPUTDIR))
        return true;
    SHOWERRORMESSAGE(5);
    return false;
}

bool VELTOFISCAL::CHECKEXISTANCEOFVELTOOUTPUTDIR()
{
    if (prepareFolder(CVELTOOUTPUTDIR))
        return true;
    SHOWERRORMESSAGE(4);
    return false;
}

bool VELTOFISCAL::CHECKEXISTANCEOFSOFTWAREINSTALLATIONDIR()
{
    GFISCAL.softwareFound = QFileInfo(CSOFTWAREINSTALLATIONDIR).isDir();
    if (!GFISCAL.softwareFound)
        SHOWERRORMESSAGE(2);
    return GFISCAL.softwareFound;
}

bool VELTOFISCAL::CHECKIFSOFTWAREISRUNNING()
{
    // Overwrites the result of the folder check, so after CHECKSYSTEM the flag can be false
    // although the folder exists.
    GFISCAL.softwareFound = fiscalProcessRunning(CSOFTWAREAPPLICATIONNAME);
    if (!GFISCAL.softwareFound)
        SHOWERRORMESSAGE(10);
    return GFISCAL.softwareFound;
}

// Runs the checks in order of dependence and stops at the first failure, so the user sees one
// message from this chain and no folder is created for absent software. The owner-data check only
// warns here and does not affect the answer; GETSIGNATURE is where missing data blocks the work.
bool VELTOFISCAL::CHECKSYSTEM()
{
    if (LCHECKOWNERDATA)
        CHECKEXISTANCEOFOWNERDATA();
    bool result = CHECKEXISTANCEOFSOFTWAREINSTALLATIONDIR();
    result = result && CHECKIFSOFTWAREISRUNNING();
    // The signer variant has no file name before GENERATEFILENAME, so testing for one would fail
    // too early.
    if (!GFISCAL.signerVariant)
        result = result && CHECKDEFINITIONOFSIGNATUREFILE();
    result = result && CHECKEXISTANCEOFVELTOOUTPUTDIR();
    result = result && CHECKEXISTANCEOFVELTOINPUTDIR();
    return result;
}

bool VELTOFISCAL::PREGETSIGNATURECHECK()
{
    return CHECKEXISTANCEOFOWNERDATA();
}

bool VELTOFISCAL::CHECKEXISTANCEOFOWNERDATA()
{
    QString issuer;
    // Joining the parts means one non-blank part is enough for the issuer to count as present.
    for (const QString& part : GFISCAL.issuerData)
        issuer += part;
    const bool issuerPresent = !issuer.trimmed().isEmpty();
    const bool numberPresent = !GFISCAL.deviceNumber.trimmed().isEmpty();
    if (issuerPresent && numberPresent)
        return true;
    SHOWERRORMESSAGE(!issuerPresent && !numberPresent ? 15 : !issuerPresent ? 12 : 13);
    return false;
}

bool VELTOFISCAL::SCANFORSIGNATUREFILE()
{
    // A reply counts once it is this user's, written after the request was
    // handed over, and its size has stopped changing (the signer has finished
    // writing it).
    qint64 lastSize = -1;
    return pollFiscalFolder(NSIGNATURESEARCHDELAY, [&] {
        const QFileInfo reply(CVELTOSIGNATUREFULLPATHINPUT);
        if (!reply.isFile() || reply.ownerId() != ::getuid() ||
            reply.lastModified() < requestTime_) {
            // A reply that disappears or fails a test starts the size comparison afresh.
            lastSize = -1;
            return false;
        }
        const bool settled = reply.size() > 0 && reply.size() == lastSize;
        lastSize = reply.size();
        return settled;
    });
}

// The answer is true while the document is still there after the wait, the opposite sense of
// SCANFORSIGNATUREFILE. Its removal is taken as the sign that signing has begun.
bool VELTOFISCAL::SCANFORVELTOOUTPUTFILE()
{
    return !pollFiscalFolder(NSIGNATURESEARCHDELAY, [&] { return !QFile::exists(CVELTOSIGNATUREFULLPATHOUTPUT); });
}

// Reads and consumes the reply, and sets CSIGNATURE only on success, so the blank value set by the
// caller survives a failure. pendingError receives the code the caller has to show.
bool VELTOFISCAL::readReply(int& pendingError)
{
    QFile file(CVELTOSIGNATUREFULLPATHINPUT);
    bool opened = false;
    for (int period = 0; period < NOPENCLOSEPERIODS && !opened; ++period) {
        opened = pollFiscalFolder(NSIGNATURESEARCHDELAY, [&] { return file.open(QIODevice::ReadOnly); });
        if (!opened)
            SHOWERRORMESSAGE(7);
    }
    if (!opened) {
        pendingError = 0; // told already
        return false;
    }
    QByteArray buffer = file.read(NREADBUFFERLENGTH);
    file.close();
    // Read once: the next document never sees this reply.
    QFile::remove(CVELTOSIGNATUREFULLPATHINPUT);
    buffer = buffer.leftJustified(int(NREADBUFFERLENGTH), ' ');
    QString reply = QString::fromLatin1(buffer);
    // Only blanks are cut, not line breaks: 77 characters followed by a newline count as 78 and
    // give error 9. A reply of blanks alone becomes empty and ends the same way.
    qsizetype first = 0;
    while (first < reply.size() && reply.at(first) == QLatin1Char(' '))
        ++first;
    qsizetype last = reply.size();
    while (last > first && reply.at(last - 1) == QLatin1Char(' '))
        --last;
    reply = reply.mid(first, last - first);
    const QString upper = reply.toUpper();
    // Must be tested before the general search below, which would also match it and lose the
    // device code. The upper-case copy serves the tests only; the message keeps the reply as
    // received.
    if (upper.startsWith(QStringLiteral("#ERROR"))) {
        pendingError = 11;
        CERRORMESSAGE = reply;
        return false;
    }
    if (upper.contains(QStringLiteral("ERROR"))) {
        pendingError = 14;
        CERRORMESSAGE = reply;
        return false;
    }
    if (reply.size() != NSIGNATURELENGTH) {
        pendingError = 9;
        return false;
    }
    CSIGNATURE = reply;
    return true;
}

// Removes old files, checks the owner data, hands the document over and waits, asking the user
// after each fruitless wait. The document copy is removed from the output folder before the reply
// is read, whatever the outcome of the wait.
bool VELTOFISCAL::GETSIGNATURE(const QString& documentFile)
{
    if (GFISCAL.signerVariant)
        return GETSIGNATURESIGNER(documentFile);
    CSIGNATURE = CSIGNATUREEMPTY;
    CERRORMESSAGE.clear();
    int pendingError = 0;
    // QFile::copy does not overwrite, so a file left in the output folder would make the hand-over
    // fail.
    QFile::remove(CVELTOSIGNATUREFULLPATHOUTPUT);
    QFile::remove(CVELTOSIGNATUREFULLPATHINPUT);
    if (!CHECKEXISTANCEOFOWNERDATA())
        return false;
    const auto handOver = [&] {
        VELTODELAY(copyPauseSeconds);
        const QDateTime now = practiceNow();
        // Taken after the pause but before the copy: a quick reply is then still newer than the
        // request, while one written earlier is refused.
        requestTime_ = now.addMSecs(-now.time().msec());
        return QFile::copy(documentFile, CVELTOSIGNATUREFULLPATHOUTPUT);
    };
    bool ok = handOver();
    if (!ok)
        pendingError = 1;
    while (ok) {
        if (SCANFORSIGNATUREFILE())
            break;
        // Withdraws the unanswered document, both to free the name for the next copy and to leave
        // nothing behind if the user gives up.
        QFile::remove(CVELTOSIGNATUREFULLPATHOUTPUT);
        if (!GETUSERCHOICE()) {
            ok = false;
            break;
        }
        if (!handOver()) {
            // Shown at once, because a failed retry leaves pendingError at 0 and the call at the
            // end stays silent.
            SHOWERRORMESSAGE(1);
            ok = false;
            break;
        }
        if (OWAITWINDOW)
            OWAITWINDOW->show();
    }
    QFile::remove(CVELTOSIGNATUREFULLPATHOUTPUT);
    if (!ok && pendingError != 1)
        pendingError = 0;
    if (ok)
        ok = readReply(pendingError);
    if (!ok)
        SHOWERRORMESSAGE(pendingError);
    return ok;
}

// Ignores its argument: the document is expected in the output folder under the name from
// GENERATEFILENAME. It waits first for that file to vanish, then for the reply. Retries only wait
// again and copy nothing, so requestTime_ stays that of the name's creation.
bool VELTOFISCAL::GETSIGNATURESIGNER(const QString&)
{
    CSIGNATURE = CSIGNATUREEMPTY;
    CERRORMESSAGE.clear();
    int pendingError = 0;
    if (!CHECKEXISTANCEOFOWNERDATA())
        return false;
    while (SCANFORVELTOOUTPUTFILE()) {
        // Giving up returns without a further message, since the user has just answered the
        // question; the document file is left in place.
        if (!GETUSERCHOICESIGNEROUTPUT())
            return false;
        if (OWAITWINDOW)
            OWAITWINDOW->show();
    }
    while (!SCANFORSIGNATUREFILE()) {
        if (!GETUSERCHOICE())
            return false;
        if (OWAITWINDOW)
            OWAITWINDOW->show();
    }
    const bool ok = readReply(pendingError);
    if (!ok)
        SHOWERRORMESSAGE(pendingError);
    return ok;
}
