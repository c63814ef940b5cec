// Opening a document, folder or web address with the desktop's program, in
// place of the Windows shell's "execute" operation. The result is a number in
// the shell's own scheme: above 32 for success, otherwise the code whose
// meaning is nearest to what the checks made before opening found:
//   2 file not found, 3 folder not found, 5 refused (not a plain file, folder
//   or allowed address), 31 no program for the type (or for the verb).
// Only an existing regular file or folder that is not executable, or an http,
// https or mailto address, is handed to the desktop; programs are never run,
// and neither are launchers (.desktop files, programs of other
// systems) that would start one when opened.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace desktopopen {

inline constexpr int kOpened = 42;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoAssociation = 31;

// verb: "open" (or "explore" for folders, "edit" for documents); others give 31.
int open(const QString& target, const QString& verb = QStringLiteral("open"));

// What the desktop offers; tests replace it.
struct Backend {
    // The desktop file of the default program for a MIME type; empty when none.
    std::function<QString(const QString& mimeType)> defaultProgram;
    // Hands a URL to the desktop; false when nothing took it.
    std::function<bool(const QUrl& url)> openUrl;
};
// Installs a backend; an empty one restores the desktop's own.
void setBackend(Backend backend);

} // namespace desktopopen
