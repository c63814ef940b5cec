/*
 * Builds the OEM or ANSI question from its dialog resource and leaves the answer in two public
 * fields; cancelling only rejects, so the opener then finds both fields as they were.
 */
#include "printing/reports/DbfTypeDialog.h"

#include <QPushButton>
#include <QRadioButton>

#include "gui/DialogResource.h"

using DialogResource::control;

DLWDBFTYPE::DLWDBFTYPE(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DLWDbfType"));
    setObjectName(QStringLiteral("DLWDbfType"));
    m_oem = control<QRadioButton>(this, QStringLiteral("OEMBUTTON"));
    m_ansi = control<QRadioButton>(this, QStringLiteral("ANSIBUTTON"));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DLWDBFTYPE::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DLWDBFTYPE::CANCELBUTTON);
}

void DLWDBFTYPE::OKBUTTON() {
    // Anything but a ticked OEM button counts as ANSI, so the result is 2 even with neither
    // ticked.
    NDBFTYPE = m_oem->isChecked() ? 1 : 2;
    LFROMOKBUTTON = true;
    accept();
}

void DLWDBFTYPE::CANCELBUTTON() {
    reject();
}
