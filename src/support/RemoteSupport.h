// The remote-support launcher of the online-support menu. Each menu item has a
// configured program (a full path in the settings); it is started in place,
// never copied, and only when the program file and its folder belong to the
// administrator (root) and nobody else may write them. Only administrators may
// start it, and only after they agreed (Yes; the default answer is No).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// The launcher's variants: 1 the support desk, 2 and 3 the two client versions.
enum class RemoteSupportMode { SupportDesk = 1, ClientV2 = 2, ClientV3 = 3 };

// The setting that holds the program of a variant, and the support telephone.
QString remoteSupportProgramSetting(RemoteSupportMode mode);
inline const QString kSupportTelephoneSetting = QStringLiteral("SupportTelephone");

// Why the program may not be started (a text for the user); empty when it may.
// `owner` is the user the file and its folder must belong to.
QString remoteSupportProgramProblem(const QString& path, uid_t owner);

// Replaceable for tests: the owner the program must have (root by default) and
// the starter (QProcess::startDetached by default; true when it started).
using RemoteSupportStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
void setRemoteSupportStarter(RemoteSupportStarter starter);
void setRemoteSupportOwner(uid_t owner);

// The whole launch: rights, configuration, consent, checks, start. Every
// refusal is shown to the user; true when the program was started.
bool OPENONLINESUPPORT(RemoteSupportMode mode);
