/*
 * Copies tables from the NTX sub-folder into the program's own tables, one dictionary entry after
 * another, in a single blocking run. GOBUTTON starts TRANSFERDATA, which reuses the caution labels
 * for its progress and final text. Each entry is handled on its own: a failure is shown in a
 * warning box and the loop goes on with the next table. A source file is deleted only after its
 * target has been filled and closed without error.
 */
#include "maintenance/dbf/NtxToCdxDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/DbfDataDictionary.h"
#include "platform/dbf/DbfTable.h"

TOLVARIN_REGISTER_CLASS(DLGNTXTOCDX, QDialog, QWidget)

DLGNTXTOCDX::DLGNTXTOCDX(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DlgNTXToCDX"));
    QLabel* caution = line("MSGLINE1");
    caution->setFont(QFont(QStringLiteral("MS Sans Serif"), 14));
    caution->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 0, 0); }"));
    connect(button("GOBUTTON"), &QPushButton::clicked, this, &DLGNTXTOCDX::GOBUTTON);
    connect(button("CANCELBUTTON"), &QPushButton::clicked, this, &DLGNTXTOCDX::CANCELBUTTON);
    if (GLFORCEENGLISH)
        SETENGLISH();
}

// The cast is there because this accessor is const while the control lookup is given a non-const
// dialog; button below does the same.
QLabel* DLGNTXTOCDX::line(const char* name) const {
    return DialogResource::control<QLabel>(const_cast<DLGNTXTOCDX*>(this), QString::fromLatin1(name));
}

QPushButton* DLGNTXTOCDX::button(const char* name) const {
    return DialogResource::control<QPushButton>(const_cast<DLGNTXTOCDX*>(this), QString::fromLatin1(name));
}

void DLGNTXTOCDX::SETENGLISH() {
    setWindowTitle(QStringLiteral("Data Transfer To CDX File System"));
    line("MSGLINE1")->setText(QStringLiteral("Caution !"));
    line("MSGLINE2")->setText(QStringLiteral("Data transfer will be performed on your files !"));
    line("MSGLINE3")->setText(QStringLiteral("Proceed, if only you are absolutely sure !"));
    button("GOBUTTON")->setText(QStringLiteral("Transfer"));
    button("CANCELBUTTON")->setText(QStringLiteral("Cancel"));
}

void DLGNTXTOCDX::TRANSFERDATA() {
    line("MSGLINE1")->hide();
    line("MSGLINE3")->hide();
    line("MSGLINE2")->setText(greekOrEnglish(QStringLiteral("Παρακαλώ Περιμένετε..."), QStringLiteral("Please Wait...")));
    // Neither button can be used during the run, and GOBUTTON stays disabled afterwards, so one
    // dialog performs one transfer.
    button("GOBUTTON")->setEnabled(false);
    button("CANCELBUTTON")->setEnabled(false);
    const QString sources = dbfWorkFolder() + QStringLiteral("NTX/");
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        const QString title = entry.title;
        const QString source = sources + entry.dbfFile.trimmed() + QStringLiteral(".DBF");
        // A missing source skips the entry before its target is opened, so the target keeps its
        // rows. This is also what happens to tables whose source was removed by an earlier run.
        if (!QFileInfo::exists(source)) {
            VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το Αρχείο ") + title + QStringLiteral(" Δεν Εντοπίστηκε..."),
                                           QStringLiteral("The File ") + title + QStringLiteral(" Could Was Not Found...")));
            continue;
        }
        line("MONITOR")->setText(greekOrEnglish(QStringLiteral("Μεταφορά Δεδομένων Αρχείου "),
                                                QStringLiteral("Transfering Data Of File ")) +
                                 title + QStringLiteral("..."));
        // Lets the monitor text be painted while mouse and keyboard input stays queued, so the
        // user cannot act on the dialog in the middle of a table.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The target is emptied only once it is held: exclusively and locked.
        DbfTable target;
        if (!target.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), DbfTable::OpenMode::Exclusive) ||
            !target.lockFile()) {
            VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το Αρχείο ") + title + QStringLiteral(" Είναι Κλειδωμένο..."),
                                           QStringLiteral("The File ") + title + QStringLiteral(" Is Locked...")) +
                            CR + GLT(target.error().texts()));
            continue;
        }
        // The append runs only if the emptying succeeded.
        const bool appended = target.zap() && target.appendFrom(source);
        // Taken before unlocking and closing, so that those calls cannot replace the error to be
        // shown.
        const DbfError failure = target.error();
        target.unlockAll();
        const bool closed = target.close();
        // Both results count, because closing can still fail after the rows were appended. On
        // failure the source stays on disk and can be transferred again.
        if (!appended || !closed) {
            VELTOWARNINGBOX(GLT(failure.texts()));
            continue;
        }
        QFile::remove(source);
        // The memo path is derived from the source path for the dBase III format. Not every table
        // has a memo file, hence the test before removal.
        const QString memo = DbfTable::memoPathFor(source, DbfFormat::DBase3);
        if (QFileInfo::exists(memo))
            QFile::remove(memo);
    }
    line("MONITOR")->hide();
    line("MSGLINE2")->setText(greekOrEnglish(QStringLiteral("Η Διαδικασία Ολοκληρώθηκε"), QStringLiteral("Procedure Completed")));
    // The same button now closes the finished dialog. It still calls reject, so the dialog's
    // result does not tell a completed transfer from a cancelled one.
    button("CANCELBUTTON")->setText(greekOrEnglish(QStringLiteral("Συνέχεια"), QStringLiteral("Continoue")));
    button("CANCELBUTTON")->setEnabled(true);
}
