/*
 * Starts the configured remote-support program after a fixed chain of tests. OPENONLINESUPPORT
 * runs the chain and stops at the first refusal: rights, a configured path, the user's consent,
 * then the state of the file and its folder. The required owner and the start function are kept in
 * function-local statics, which the two setters replace for the whole process.
 */
#include "support/RemoteSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"

namespace {

// Empty until setRemoteSupportStarter() fills it; OPENONLINESUPPORT takes an empty function to
// mean QProcess::startDetached.
RemoteSupportStarter& starter()
{
    static RemoteSupportStarter s;
    return s;
}

uid_t& trustedOwner()
{
    static uid_t owner = 0;
    return owner;
}

QString pick(const char* greek, const char* english)
{
    return GLFORCEENGLISH ? QString::fromUtf8(english) : QString::fromUtf8(greek);
}

// The file or folder is the owner's and nobody else may write it.
bool heldByOwner(const QString& path, uid_t owner)
{
    // lstat() describes a symbolic link itself instead of its target, which is what lets the test
    // below turn links away. A path that cannot be examined counts as not held.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // With the right owner, mode 0755 passes, while 0775 fails on the group's write bit and 0757
    // on the write bit of others.
    return !S_ISLNK(st.st_mode) && st.st_uid == owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void caution(const QString& text)
{
    MSGBOX(cautionHeading(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

bool consented()
{
    const QString phone = VELTOGETSTRREGISTRYVALUE(kSupportTelephoneSetting).trimmed();
    const QString text =
        GLFORCEENGLISH
            ? QStringLiteral("With this option, and always in simultaneous telephone "
                             "with relevant staff of Velto on the ") +
                  phone +
                  QStringLiteral(" phone number you can take On Line technical or support "
                                 "advice in a single connection.") +
                  CR + CR + QStringLiteral("This link requires your consent to take place.")
            : QStringLiteral("Με την επιλογή αυτή, και πάντα σε ταυτόχρονη τηλεφωνική επικοινωνία "
                             "με αρμόδιο προσωπικό της Velto στο ") +
                  phone +
                  QStringLiteral(", μπορεί να σας παρασχεθεί On Line τεχνική ή συμβουλευτική "
                                 "υποστήριξη για μία και μοναδική σύνδεση.") +
                  CR + CR +
                  QStringLiteral("Η σύνδεση αυτή απαιτεί την συγκατάθεση σας για να πραγματοποιηθεί.");
    return MSGBOX(cautionHeading(), text, QStringLiteral("!"), QStringLiteral("YN"), 2, true).toBool();
}

} // namespace

QString remoteSupportProgramSetting(RemoteSupportMode mode)
{
    switch (mode) {
    case RemoteSupportMode::SupportDesk:
        return QStringLiteral("RemoteSupportDeskProgram");
    case RemoteSupportMode::ClientV2:
        return QStringLiteral("RemoteSupportProgramV2");
    case RemoteSupportMode::ClientV3:
        break;
    }
    // ClientV3 leaves the switch to arrive here, which also gives the function a result for a
    // value outside the enumerators.
    return QStringLiteral("RemoteSupportProgramV3");
}

// The tests go from existence to ownership to the execute right, and the first that fails supplies
// the text. A relative path is reported as not found even if such a file exists.
QString remoteSupportProgramProblem(const QString& path, uid_t owner)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.isAbsolute() || !info.isFile())
        return pick("Το αρχείο ", "File ") + path + pick(" δεν βρέθηκε", " was not found");
    const QString folder = info.absolutePath();
    if (!heldByOwner(path, owner) || !heldByOwner(folder, owner))
        return pick("Το αρχείο ", "File ") + name +
               pick(" δεν εκτελείται: το ίδιο ή ο φάκελός του ", " is not started: it or its folder ") +
               folder +
               pick(" μπορεί να αλλάξει από χρήστη εκτός του διαχειριστή.",
                    " may be changed by a user other than the administrator.");
    if (!info.isExecutable())
        return pick("Το αρχείο ", "File ") + name + pick(" δεν είναι εκτελέσιμο.", " is not executable.");
    return {};
}

// Passing an empty function brings back the default start through QProcess.
void setRemoteSupportStarter(RemoteSupportStarter s)
{
    starter() = std::move(s);
}

void setRemoteSupportOwner(uid_t owner)
{
    trustedOwner() = owner;
}

bool OPENONLINESUPPORT(RemoteSupportMode mode)
{
    if (!VELTOISUSERADMINISTRATOR()) {
        NOACCESSMESSAGE();
        return false;
    }
    const QString program = VELTOGETSTRREGISTRYVALUE(remoteSupportProgramSetting(mode)).trimmed();
    if (program.isEmpty()) {
        MSGBOX(cautionHeading(),
               pick("Δεν έχει οριστεί πρόγραμμα απομακρυσμένης υποστήριξης.",
                    "No remote-support program is configured."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    if (!consented())
        return false;
    // Placed after the consent dialog, so the file is judged as it stands once the user has
    // answered, not as it was while the question was open.
    if (const QString problem = remoteSupportProgramProblem(program, trustedOwner());
        !problem.isEmpty()) {
        caution(problem);
        return false;
    }
    const QString folder = QFileInfo(program).absolutePath();
    // The program gets no arguments and its own folder as working directory. Started detached, it
    // keeps running when this application closes.
    const bool started = starter() ? starter()(program, {}, folder)
                                   : QProcess::startDetached(program, {}, folder);
    if (!started)
        caution(pick("Η εκκίνηση του προγράμματος ", "Starting the program ") + program +
                pick(" απέτυχε.", " failed."));
    return started;
}
