/*
 * Reads the kernel version and the system's name and joins them into one support line.
 * Construction runs REFRESH, which fills the number fields and hands over to compose; compose
 * reads those public fields and sets NOSTYPE and SOSNAME. Since REFRESH marks the system as
 * platform 3, the Windows names come out only when a caller sets the fields itself and then calls
 * compose.
 */
#include "core/OsVersion.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace {
constexpr quint32 kOtherSystem = 3;
} // namespace

VELTOOSVERSION::VELTOOSVERSION() {
    REFRESH();
}

void VELTOOSVERSION::REFRESH() {
    // The kernel's numbers: "6.1.0-18-amd64" gives 6, 1 and 0.
    const QRegularExpressionMatch numbers =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?")).match(QSysInfo::kernelVersion());
    // Without a leading major.minor pair the numbers become 0 and the error text stands as the
    // line; compose is not called.
    if (!numbers.hasMatch()) {
        DWMAJORVERSION = DWMINORVERSION = DWBUILDNUMBER = DWPLATFORMID = 0;
        SOSNAME = QStringLiteral("Error in Geting Windows Version");
        return;
    }
    DWMAJORVERSION = numbers.captured(1).toUInt();
    DWMINORVERSION = numbers.captured(2).toUInt();
    // The third number is optional: for "6.1" the capture is empty and toUInt gives 0.
    DWBUILDNUMBER = numbers.captured(3).toUInt();
    DWPLATFORMID = kOtherSystem;
    SZCSDVERSION.clear();
    WSERVICEPACKMAJOR = WSERVICEPACKMINOR = 0;
    WSUITEMASK = 0;
    WPRODUCTTYPE = 1;
    // Either variable counts as soon as it is set, even to an empty value.
    const bool remote = qEnvironmentVariableIsSet("SSH_CONNECTION") || qEnvironmentVariableIsSet("SSH_CLIENT");
    compose(QSysInfo::prettyProductName(), remote);
}

void VELTOOSVERSION::compose(const QString& systemName, bool remote) {
    struct Release {
        int code;
        const char* name;
    };
    // Code 0 with an empty name stays when no release matches, for instance platform 2 with
    // version 6.1.
    Release release{0, ""};
    if (DWPLATFORMID == 0) {
        release = {1, "Win32S  Version on Windows 3.1 "};
    } else if (DWPLATFORMID == 1) {
        if (DWMINORVERSION == 0)
            release = {2, "Windows 95"};
        else if (DWMINORVERSION == 10)
            release = SZCSDVERSION.startsWith(u'A') ? Release{4, "Windows 98 Second Edition"} : Release{3, "Windows 98"};
        else if (DWMINORVERSION == 90)
            release = {5, "Windows ME"};
    } else if (DWPLATFORMID == 2) {
        if (DWMAJORVERSION == 3)
            release = {6, "Windows NT 3.51"};
        else if (DWMAJORVERSION == 4)
            release = {7, "Windows NT4"};
        else if (DWMAJORVERSION == 5 && DWMINORVERSION == 0)
            release = {8, "Windows 2000"};
        else if (DWMAJORVERSION == 5 && DWMINORVERSION == 1)
            release = {9, "Windows XP"};
        else if (DWMAJORVERSION == 5 && DWMINORVERSION == 2)
            release = {10, "Windows Server 2003"};
        else if (DWMAJORVERSION == 6 && DWMINORVERSION == 0)
            release = WPRODUCTTYPE == 1 ? Release{11, "Windows Vista"} : Release{12, "Windows Server Longhorn"};
    }
    NOSTYPE = release.code;
    // The system's own name serves platform 3 alone; an unmatched Windows version leaves the name
    // empty. "Debian GNU/Linux 12" with kernel 6.1.0 starts the line with that name, followed by
    // version 6.1, service pack 0.0 and build 0.
    QString line = release.code != 0 || DWPLATFORMID != kOtherSystem ? QString::fromLatin1(release.name) : systemName;
    // The mask bits are tried in order and the first match wins: for product type 3 a mask of 0x82
    // gives DataCenter Server, not Advanced Server. Product type 2 gets no edition.
    if (DWPLATFORMID == 2) {
        if (WPRODUCTTYPE == 1)
            line += (WSUITEMASK & 0x200) ? QStringLiteral("     Home Edition") : QStringLiteral("     Professional");
        else if (WPRODUCTTYPE == 3)
            line += (WSUITEMASK & 0x80)                          ? QStringLiteral("   DataCenter Server")
                    : (WSUITEMASK & 0x2)                         ? QStringLiteral("   Advanced Server")
                    : DWMINORVERSION == 2 && (WSUITEMASK & 0x400) ? QStringLiteral("   Web Server")
                                                                  : QStringLiteral("   Standard Server");
    }
    line += QStringLiteral("      Version:  ") + QString::number(DWMAJORVERSION) + u'.' + QString::number(DWMINORVERSION);
    line += QStringLiteral("      SP:  ") + QString::number(WSERVICEPACKMAJOR) + u'.' + QString::number(WSERVICEPACKMINOR);
    line += QStringLiteral("      Build:  ") + QString::number(DWBUILDNUMBER);
    if (remote)
        line += QStringLiteral("       App running on a Remote Session");
    SOSNAME = line;
}
