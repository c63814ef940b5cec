/*
 * Builds the modal choice of report sections from a dialog resource and turns its eight tick boxes
 * into a list of booleans. The constructor finds the boxes by object name, wires the two buttons
 * and ends with POSTINIT, which ticks the boxes and so has to follow the lookups. OK raises
 * LOKPRESSED before accepting, and askPrintSections tells a choice from a departure by that flag,
 * not by the dialog's result code. Switches and report variable names are separate lists matched
 * by position alone, so a reordering of one has to be repeated in the other.
 */
#include "patients/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"

using DialogResource::control;

DLGPRINTOPTIONS::DLGPRINTOPTIONS(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DLGPrintOptions"));
    setObjectName(QStringLiteral("DLGPRINTOPTIONS"));
    const auto box = [this](const char* name) {
        return control<QCheckBox>(this, QLatin1String(name));
    };
    ODCSHOWFIRST = box("SHOWFIRST");
    ODCSHOWKLIR = box("SHOWKLIR");
    ODCSHOWGYNAIK = box("SHOWGYNAIK");
    ODCSHOWATOM = box("SHOWATOM");
    ODCSHOWTHER = box("SHOWTHER");
    ODCSHOWPICT = box("SHOWPICT");
    ODCSHOWCURE = box("SHOWCURE");
    ODCSHOWEXET = box("SHOWEXET");
    // The frame is made after the boxes; it must not cover them.
    if (auto* frame = control<QGroupBox>(this, QStringLiteral("GROUPBOX1")))
        frame->lower();
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DLGPRINTOPTIONS::OKBUTTON);
    // "Εξοδος" leaves the dialog with LOKPRESSED still false, like Escape.
    connect(control<QPushButton>(this, QStringLiteral("CANCEL")), &QPushButton::clicked, this,
            &QDialog::reject);
    setWindowTitle(QStringLiteral("Επιλογές Εκτύπωσης Εικόνας"));
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);
    POSTINIT();
}

QList<QCheckBox*> DLGPRINTOPTIONS::sectionBoxes() const {
    return {ODCSHOWFIRST, ODCSHOWKLIR, ODCSHOWGYNAIK, ODCSHOWATOM,
            ODCSHOWTHER,  ODCSHOWPICT, ODCSHOWCURE,   ODCSHOWEXET};
}

QList<bool> DLGPRINTOPTIONS::sectionSwitches() const {
    QList<bool> switches;
    for (const QCheckBox* box : sectionBoxes())
        switches << box->isChecked();
    return switches;
}

void DLGPRINTOPTIONS::POSTINIT() {
    for (QCheckBox* box : sectionBoxes())
        box->setChecked(true);
}

void DLGPRINTOPTIONS::OKBUTTON() {
    LOKPRESSED = true;
    accept();
}

// Entry i names the variable for entry i of sectionSwitches(): lShowAtom stands fourth here
// because SHOWATOM is the fourth box.
QStringList printSectionVariableNames() {
    return {QStringLiteral("lShowFirst"),  QStringLiteral("lShowKlir"),
            QStringLiteral("lShowGynaik"), QStringLiteral("lShowAtom"),
            QStringLiteral("lShowTher"),   QStringLiteral("lShowPict"),
            QStringLiteral("lShowCure"),   QStringLiteral("lShowExet")};
}

std::optional<QList<bool>> askPrintSections(QWidget* owner) {
    DLGPRINTOPTIONS dialog(owner);
    runModal(dialog);
    if (!dialog.LOKPRESSED)
        return std::nullopt;
    // Every box unticked prints the patient's page with no section.
    return dialog.sectionSwitches();
}

// The patient window creates the dialog through this registration, then reads LOKPRESSED as a
// property and finds the boxes by object name, so those names are part of the contract.
TOLVARIN_REGISTER_CLASS(DLGPRINTOPTIONS, QDialog, QWidget)
