/*
 * Builds a composite rich-text control: a top strip with three push buttons and a formatting bar,
 * and a text control underneath. The constructor makes the buttons first, then the bar and the
 * text control, and the later methods use m_bar and m_edit without null checks. A click travels by
 * button name to ONBUTTONCLICK, which picks the action, while the value goes in and out through
 * SETRTFVALUE and GETRTFVALUE.
 */
#include "office/TextEditorCustomControl.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>

#include "core/ModalRunner.h"
#include "framework/ControlAdditions.h"
#include "office/TextControls.h"
#include "office/TextEditorDialog.h"

namespace {

struct CustomButton {
    const char* name;
    const char* caption;
    int x;
};

// Buttons are 40 wide and placed 41 apart, which leaves a one-pixel gap: 0, 41, 82. The last one
// ends at 122 and the formatting bar starts at 124, so a fourth button means moving the bar.
const CustomButton kCustomButtons[] = {
    {"ButtonZoom", "Zoom", 0},
    {"ButtonPrint", "Print", 41},
    {"ButtonFont", "Font", 82},
};

} // namespace

TEXTEDITORCUSTOMCONTROL::TEXTEDITORCUSTOMCONTROL(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TEXTEDITORCUSTOMCONTROL"));
    CREATEPUSHBUTTONS();
    CREATETEXTCONTROLS();
}

void TEXTEDITORCUSTOMCONTROL::CREATEPUSHBUTTONS() {
    for (const CustomButton& b : kCustomButtons) {
        auto* button = new VELTOPUSHBUTTONTRAPLEFTUP(QString::fromLatin1(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, 0, 40, 28);
        button->setFocusPolicy(Qt::StrongFocus);
        const QString name = QLatin1String(b.name);
        connect(button, &QPushButton::clicked, this, [this, name] { ONBUTTONCLICK(name); });
        button->show();
    }
}

void TEXTEDITORCUSTOMCONTROL::CREATETEXTCONTROLS() {
    m_bar = new VELTOTXBUTTONBAR(this);
    m_bar->setGeometry(124, 0, 1500, 30);
    m_bar->TXBUTTONBARINIT();
    m_bar->show();
    m_edit = new VELTOTXTEXTEDIT(this);
    m_edit->setGeometry(0, 31, 500, 300);
    m_edit->TXTEXTEDITINIT();
    m_edit->setCONTEXTMENU(new VELTOTEXTEDITORCONTEXTMENU(m_edit));
    m_edit->show();
    m_edit->setButtonBarHandle(m_bar);
}

void TEXTEDITORCUSTOMCONTROL::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At 500 by 300 with a bar 30 high the text control gets 498 by 268; qMax keeps a tiny control
    // from asking for a negative size.
    m_edit->setGeometry(0, 31, qMax(0, width() - 2), qMax(0, height() - m_bar->height() - 2));
}

VELTOPUSHBUTTONTRAPLEFTUP* TEXTEDITORCUSTOMCONTROL::button(const QString& name) const {
    // The match is case-sensitive, ButtonZoom and not BUTTONZOOM, and an unknown name gives null.
    return findChild<VELTOPUSHBUTTONTRAPLEFTUP*>(name, Qt::FindDirectChildrenOnly);
}

QString TEXTEDITORCUSTOMCONTROL::GETVALUE() const {
    return GETRTFVALUE(m_edit);
}

void TEXTEDITORCUSTOMCONTROL::SETVALUE(const QString& rtfText) {
    // A value too large to show is named by the field this control is.
    m_edit->setAccessibleName(objectName());
    SETRTFVALUE(m_edit, rtfText);
}

void TEXTEDITORCUSTOMCONTROL::SETFOCUSCLICK() {
    ::SETFOCUSCLICK(m_edit);
}

void TEXTEDITORCUSTOMCONTROL::ONBUTTONCLICK(const QString& buttonName) {
    // Upper-casing lets callers pass the name in any case; a name outside the three does nothing.
    const QString name = buttonName.toUpper();
    if (name == QLatin1String("BUTTONZOOM")) {
        VELTOOPENTEXTEDITOR(m_edit);
    } else if (name == QLatin1String("BUTTONPRINT")) {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (runModal(dialog) == QDialog::Accepted)
            m_edit->PrintDoc(&printer);
    } else if (name == QLatin1String("BUTTONFONT")) {
        OPENFONTDIALOG();
    }
}

void TEXTEDITORCUSTOMCONTROL::OPENFONTDIALOG() {
    m_edit->FontDialog();
}

void TEXTEDITORCUSTOMCONTROL::UNDO() {
    m_edit->undo();
}

void TEXTEDITORCUSTOMCONTROL::CUT() {
    // The clipboard codes are 1 for cut, 2 for copy and 3 for paste, the same as in DDTEXTEDITOR.
    m_edit->CLIPBOARDACTIONS(1);
}

void TEXTEDITORCUSTOMCONTROL::COPY() {
    m_edit->CLIPBOARDACTIONS(2);
}

void TEXTEDITORCUSTOMCONTROL::PASTE() {
    m_edit->CLIPBOARDACTIONS(3);
}

void TEXTEDITORCUSTOMCONTROL::FONTDIALOG() {
    m_edit->FontDialog();
}

void TEXTEDITORCUSTOMCONTROL::COLORDIALOGFOREGROUND() {
    m_edit->ColorDialog(2);
}

void TEXTEDITORCUSTOMCONTROL::COLORDIALOGBACKGROUND() {
    m_edit->ColorDialog(1);
}
