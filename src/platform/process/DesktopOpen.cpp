/*
 * Decides whether a target may go to the desktop and answers with a shell-style code. open() trims
 * the target and sorts it in a fixed order: the allowed web prefixes, then anything else shaped
 * like a URL, which is refused, then a local path. The web and local branches make their checks
 * first, ask for a default program next and hand the URL over last. Both desktop calls go through
 * one shared backend, whose functions can be replaced separately.
 */
#include "platform/process/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>

namespace desktopopen {
namespace {

// xdg-mime answers from the desktop's association lists. Without it the
// association cannot be told beforehand and the desktop's own answer counts.
QString xdgDefaultProgram(const QString& mimeType) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return QStringLiteral("?");
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // This is also false when the tool could not be started. The "?" is not empty, so callers take
    // it as a program and go on to openUrl(), whose answer then decides.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QStringLiteral("?");
    }
    // No output means that no program is set, which callers turn into kNoAssociation.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

Backend& backend() {
    static Backend current;
    return current;
}

QString defaultProgram(const QString& mimeType) {
    return backend().defaultProgram ? backend().defaultProgram(mimeType)
                                    : xdgDefaultProgram(mimeType);
}

bool openUrl(const QUrl& url) {
    return backend().openUrl ? backend().openUrl(url) : QDesktopServices::openUrl(url);
}

bool isWebAddress(const QString& target) {
    static const QStringList prefixes = {QStringLiteral("http://"), QStringLiteral("https://"),
                                         QStringLiteral("mailto:")};
    for (const QString& prefix : prefixes)
        if (target.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Judges by the text before the first colon. "C:\a" has its colon at 1 and counts as a path,
// "/tmp/a:b" has slashes before it and does too, while "notes:1.txt" has five letters before it,
// so open() refuses it.
bool looksLikeUrl(const QString& target) {
    const int colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2) // a drive letter "C:" is not a scheme
        return false;
    for (int i = 0; i < colon; ++i) {
        const QChar c = target.at(i);
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

int openWebAddress(const QString& target, const QString& verb) {
    if (verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0)
        return kNoAssociation;
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid())
        return kFileNotFound;
    const bool mail = url.scheme().compare(QStringLiteral("mailto"), Qt::CaseInsensitive) == 0;
    const QString handler =
        defaultProgram(mail ? QStringLiteral("x-scheme-handler/mailto")
                            : QStringLiteral("x-scheme-handler/") + url.scheme().toLower());
    if (handler.isEmpty())
        return kNoAssociation;
    return openUrl(url) ? kOpened : kNoAssociation;
}

bool startsAProgram(const QMimeType& type, const QFileInfo& info) {
    static const char* const launchers[] = {"application/x-desktop",      "application/x-executable",
                                            "application/x-sharedlib",    "application/x-ms-dos-executable",
                                            "application/x-msdownload",   "application/x-msi",
                                            "application/x-ms-shortcut"};
    // inherits() also matches types derived from a listed one.
    for (const char* launcher : launchers)
        if (type.inherits(QLatin1String(launcher)))
            return true;
    // The suffix is tested as well, for a launcher whose detected type is another one.
    return info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0;
}

int openLocal(const QString& target, const QString& verb) {
    const QFileInfo info(target);
    // With /tmp there and /tmp/none not, a missing "/tmp/a.txt" gives 2 and "/tmp/none/a.txt"
    // gives 3.
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        return folder.isDir() ? kFileNotFound : kPathNotFound;
    }
    const bool isFolder = info.isDir();
    // Folders are exempt, since their execute permission only means that they can be entered. A
    // device, socket or pipe is neither file nor folder and is refused.
    if (!isFolder && (!info.isFile() || info.isExecutable()))
        return kAccessDenied;
    const bool open = verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) == 0;
    const bool explore = verb.compare(QStringLiteral("explore"), Qt::CaseInsensitive) == 0;
    const bool edit = verb.compare(QStringLiteral("edit"), Qt::CaseInsensitive) == 0;
    if (!(open || (explore && isFolder) || (edit && !isFolder)))
        return kNoAssociation;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Launchers and programs of other systems start programs when opened:
    // refused like an executable.
    if (!isFolder && startsAProgram(type, info))
        return kAccessDenied;
    const QString mimeType = isFolder ? QStringLiteral("inode/directory") : type.name();
    if (defaultProgram(mimeType).isEmpty())
        return kNoAssociation;
    return openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kOpened : kNoAssociation;
}

} // namespace

int open(const QString& target, const QString& verb) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return kFileNotFound;
    if (isWebAddress(trimmed))
        return openWebAddress(trimmed, verb);
    if (looksLikeUrl(trimmed))
        return kAccessDenied; // file:, javascript:, ftp: and the like are refused
    return openLocal(trimmed, verb);
}

void setBackend(Backend replacement) {
    backend() = std::move(replacement);
}

} // namespace desktopopen
