/*
 * Prepares a dialog around one record: the constructor reads mode and identifiers from the
 * parameter list and lays out the resource, then POSTINIT sets the caption and locks the controls.
 * The constructor does not call POSTINIT, so a subclass does it once its controls exist; controls
 * added later would stay editable in view mode.
 */
#include "framework/AjendaDialog.h"

#include <QCoreApplication>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/SystemFunctions.h"
#include "gui/DialogResource.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOAJENDADIALOG, QDialog)

VELTOAJENDADIALOG::VELTOAJENDADIALOG(QWidget* owner, const QString& resource,
                                     const QVariantList& parameters)
    : QDialog(owner) {
    // During construction a virtual call reaches this class's PREINIT, not an override, so a
    // subclass reads further parameters from APARAMETERS afterwards.
    PREINIT(parameters);
    if (!resource.isEmpty())
        DialogResource::build(this, resource);
}

void VELTOAJENDADIALOG::PREINIT(const QVariantList& parameters) {
    APARAMETERS = parameters;
    // value() yields an invalid variant past the end of the list, so a short list leaves the
    // missing numbers at 0.
    NUSERACTION = parameters.value(0).toInt();
    NMASTERID = parameters.value(1).toLongLong();
    NDETAILID = parameters.value(2).toLongLong();
    NDETAILRECNO = parameters.value(3).toLongLong();
}

void VELTOAJENDADIALOG::POSTINIT() {
    // Kept without the mode so SETWINDOWCAPTION can run again without stacking suffixes; a second
    // POSTINIT would take the finished caption as its base.
    CINITIALCAPTION = windowTitle();
    SETWINDOWCAPTION();
    if (NUSERACTION == 3) {
        // View mode: nothing takes input; the buttons that close the dialog stay.
        for (QWidget* control : findChildren<QWidget*>())
            if (control->inherits("QLineEdit") || control->inherits("QTextEdit") ||
                control->inherits("QPlainTextEdit") || control->inherits("QComboBox") ||
                control->inherits("QAbstractSpinBox") || control->inherits("QCheckBox") ||
                control->inherits("QRadioButton") || control->inherits("QAbstractItemView"))
                SETREADONLY(control, true);
    }
    OAPP = QCoreApplication::instance();
}

void VELTOAJENDADIALOG::SETWINDOWCAPTION() {
    QString mode;
    switch (NUSERACTION) {
    case 1:
        mode = GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("New")});
        break;
    case 2:
        mode = GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Edit")});
        break;
    case 3:
        mode = GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("View")});
        break;
    default:
        break;
    }
    setWindowTitle(CINITIALCAPTION + QStringLiteral(" - ") + mode);
}
