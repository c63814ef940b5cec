/*
 * Finds documents the user recently worked on, using the desktop's recently used list. One
 * function takes the first word-processor document without asking; the other lets the user pick,
 * through a registered picker class if there is one and otherwise through a small list dialog
 * built here. They keep no state and read the list anew on each call. An empty string stands for
 * no document.
 */
#include "documents/OpenDocuments.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/desktop/RecentDocuments.h"

// Returns at the first match, so the order of the desktop's list decides. With a spreadsheet first
// and an .odt file second, the result is the .odt file.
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

namespace {

// The Office documents of the desktop's recently used list, newest first.
QStringList recentOfficeDocuments() {
    // Extensions are compared in upper case, so a new kind has to be added in capitals or it will
    // not match.
    static const QStringList kinds = {QStringLiteral("DOC"), QStringLiteral("DOCX"), QStringLiteral("ODT"),
                                      QStringLiteral("RTF"), QStringLiteral("XLS"),  QStringLiteral("XLSX"),
                                      QStringLiteral("ODS"), QStringLiteral("PPT"),  QStringLiteral("PPTX"),
                                      QStringLiteral("ODP"), QStringLiteral("PUB")};
    QStringList paths;
    for (const desktop::RecentDocument& document : desktop::recentDocuments())
        if (kinds.contains(VELTOGETFILEEXTENSION(document.path).toUpper()))
            paths << document.path;
    return paths;
}

// A pick among those documents: the file names, the full path as a tip.
QString pickRecentOfficeDocument(QWidget* owner) {
    const QStringList paths = recentOfficeDocuments();
    // Without documents a message takes the place of an empty list, and the caller gets the same
    // empty result as after a cancel.
    if (paths.isEmpty()) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Δεν υπάρχουν πρόσφατα ανοιγμένα έγγραφα Office."),
                              QStringLiteral("There are no recently opened Office documents.")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return {};
    }
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("DDGETOPENEDDOCUMENTS"));
    dialog.setWindowTitle(greekOrEnglish(QStringLiteral("Ανοιγμένα έγγραφα Office"), QStringLiteral("Opened Office documents")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("DOCUMENTS"));
    for (const QString& path : paths) {
        // Two documents in different folders may show the same file name, so the full path travels
        // with the item as its data and the result is read from there, not from the visible text.
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), list);
        item->setToolTip(path);
        item->setData(Qt::UserRole, path);
    }
    // The first row is selected from the start, so OK without a click takes the newest document.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(480, 320);
    // Closing the dialog by any way other than acceptance yields nothing. The current item is
    // tested as well, since it is dereferenced just below.
    if (runModal(dialog) != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->data(Qt::UserRole).toString();
}

} // namespace

QString pickOpenDocument(QWidget* owner) {
    // The picker is created by its registered name, so this code needs no header of it. The
    // unique_ptr deletes it on return; a QObject deleted this way also leaves its parent's list of
    // children.
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DDGETOPENEDDOCUMENTS"), owner));
    // qobject_cast gives null both when nothing was created and when the object is no QDialog, so
    // the test below covers the two cases.
    auto* picker = qobject_cast<QDialog*>(made.get());
    // Without the Office subsystem's picker: the desktop's recently used Office documents.
    if (!picker)
        return pickRecentOfficeDocument(owner);
    runModal(*picker);
    // The result is read through properties, while the picker still exists. A property the picker
    // lacks reads as false, which counts as cancelled.
    return picker->property("LFROMOKBUTTON").toBool() ? picker->property("CDOCUMENTPATH").toString() : QString();
}
