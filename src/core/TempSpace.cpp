/*
 * Compares the free space behind the temporary folder with a fixed minimum and can warn the user.
 * A probe answers when one is set; otherwise the storage information of the nearest existing
 * folder is read.
 */
#include "core/TempSpace.h"

#include <QDir>
#include <QStorageInfo>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "platform/settings/AppPaths.h"

namespace {

tempspace::FreeSpaceProbe& probe() {
    static tempspace::FreeSpaceProbe p;
    return p;
}

// The folder may not exist yet; its nearest existing parent lives on the same file system.
QString existingAncestor(QString folder) {
    QDir dir(folder);
    // With /tmp/a/b missing and /tmp present, the walk ends at /tmp. The parent comparison stops
    // it where a path is its own parent.
    while (!dir.exists() && !dir.isRoot()) {
        const QString parent = QFileInfo(dir.absolutePath()).path();
        if (parent == dir.absolutePath())
            break;
        dir.setPath(parent);
    }
    return dir.absolutePath();
}

} // namespace

namespace tempspace {

void setFreeSpaceProbe(FreeSpaceProbe p) {
    probe() = std::move(p);
}

qint64 freeBytes(const QString& folder) {
    if (probe())
        return probe()(folder);
    const QStorageInfo storage(existingAncestor(folder));
    // An unknown size is reported as -1, which the check below treats as too little space.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace tempspace

bool VELTOCHECKTEMPSPACE(bool showWarning) {
    // Exactly 50000000 bytes free still counts as too little.
    if (tempspace::freeBytes(AppPaths::tempDir()) > tempspace::MINIMUM_FREE_BYTES)
        return true;
    if (showWarning) {
        const QString text =
            GLFORCEENGLISH
                ? QStringLiteral("Have in mind, that the availiable space for the temporary\r"
                                 "report file is not the optimum one")
                : QStringLiteral(
                      "Εχετε υπ' όψιν σας, ότι ο διαθέσιμος χώρος για το προσωρινό αρχείο\r"
                      "της εκτύπωσης δεν είναι ο βέλτιστος");
        VELTOWARNINGBOX(text);
    }
    return false;
}
