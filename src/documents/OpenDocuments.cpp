#include "documents/OpenDocuments.h"

#include <QDialog>
#include <memory>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/desktop/RecentDocuments.h"

QString VELTOGETOPENDOCUMENTS(bool /*showMessage*/) {
    // Nothing is started here, so there is no program that could fail to start.
    for (const desktop::RecentDocument& document : desktop::recentDocuments()) {
        const QString extension = VELTOGETFILEEXTENSION(document.path).toUpper();
        if (VELTOISWORDDOCUMENT(document.path) || extension == QLatin1String("ODT") ||
            extension == QLatin1String("RTF"))
            return document.path;
    }
    return {};
}

QString pickOpenDocument(QWidget* owner) {
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DDGETOPENEDDOCUMENTS"), owner));
    auto* picker = qobject_cast<QDialog*>(made.get());
    if (!picker) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Η επιλογή από τα ανοικτά αρχεία Office δεν είναι διαθέσιμη σε αυτό "
                                             "το σύστημα."),
                              QStringLiteral("Picking from the opened Office files is not available on this "
                                             "system.")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return {};
    }
    runModal(*picker);
    return picker->property("LFROMOKBUTTON").toBool() ? picker->property("CDOCUMENTPATH").toString() : QString();
}
