/*
 * Stacks a form of declared controls, any body a subclass inserts and a button row, and can keep
 * the geometry in the settings under the class name. SHOW() restores it before the modal run, and
 * done() stores it before the dialog closes. A close by the user comes through closeEvent() or
 * reject(), which ask closeBoxEnabled() first; done() does not ask, so a button can end the dialog
 * through it while the box is off.
 */
#include "framework/VeltoDialog.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "framework/DataWindowBehaviour.h"
#include "framework/WindowPlacement.h"
#include "gui/CloseBox.h"
#include "gui/EnterOnButton.h"
#include "gui/WindowGeometry.h"
#include "platform/settings/RegistryManager.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTODIALOG, QDialog)

VELTODIALOG::VELTODIALOG(QWidget* owner) : QDialog(owner) {
    m_layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_layout->addLayout(m_form);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_layout->addLayout(m_buttons);
    m_focusWatch = new EditFocusWatch(
        this, [this](QWidget* control, bool gained) { EDITFOCUSCHANGE(control, gained); });
}

// The child controls are deleted by the base classes, after m_controls is gone, so a focus report
// that late would reach a destroyed table.
VELTODIALOG::~VELTODIALOG() {
    // The controls let the focus go while they are destroyed: no more reports.
    delete m_focusWatch;
}

// Inserting at the button row's index pushes the row down, so several bodies stand in the order
// they were added.
void VELTODIALOG::addBodyLayout(QLayout* layout, int stretch) {
    m_layout->insertLayout(m_layout->indexOf(m_buttons), layout, stretch);
}

void VELTODIALOG::addBodyWidget(QWidget* widget, int stretch) {
    m_layout->insertWidget(m_layout->indexOf(m_buttons), widget, stretch);
}

void VELTODIALOG::EDITFOCUSCHANGE(QWidget* control, bool gained) {
    if (!gained)
        m_controls.checkDateRange(control);
}

void VELTODIALOG::SETINITIALFOCUS() {
    if (QWidget* first = m_controls.firstFocusable())
        giveFirstFocus(first);
}

void VELTODIALOG::ENABLEALLCONTROLS() {
    m_allControls.enable(m_controls, this);
}

void VELTODIALOG::DISABLEALLCONTROLS() {
    m_allControls.disable(m_controls, this);
}

void VELTODIALOG::SETVELTOBUTTONS() {
    setOkCancelPictures(this);
}

// className() names the most derived class that declares Q_OBJECT; a subclass without it would
// share its base's key and saved geometry.
QString VELTODIALOG::dialogClassName() const {
    return QString::fromLatin1(metaObject()->className()).toUpper();
}

void VELTODIALOG::POSTINIT() {
    // Without the application icon a dialog shows none.
    setWindowIcon(LAPPICONENABLE && parentWidget() ? parentWidget()->window()->windowIcon()
                                                   : QIcon());
    SETINITIALFOCUS();
}

void VELTODIALOG::declareControls(const QList<ControlSpec>& specs) {
    m_controls.build(specs, this, m_form);
}

QPushButton* VELTODIALOG::addButton(const QString& name, const QStringList& caption,
                                    std::function<void()> slot) {
    enterPressesFocusedButton();
    auto* button = new QPushButton(GLT(caption), this);
    button->setObjectName(name);
    // QDialog turns on auto-default for its push buttons, under which Enter in an edit field could
    // press one.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [slot = std::move(slot)] { slot(); });
    return button;
}

void VELTODIALOG::REGISTRYCONTROLOPEN() {
    const QString key = dialogClassName();
    if (!LSAVEPOSITIONANDDIMENSION) {
        setMinimumSize(size());
        return;
    }
    // Two records are kept per class: the one flagged false gives the minimum size, the one
    // flagged true the last geometry. The first opening writes both from the present geometry, and
    // later closes overwrite only the second.
    if (ISWINDOWINREGISTRY(key)) {
        WindowMargins def;
        WindowMargins cur;
        LOADWINDOWPOSITIONANDDIMENSION(key, def.height, def.width, def.leftMargin, def.bottomMargin,
                                       false);
        setMinimumSize(def.width, def.height);
        LOADWINDOWPOSITIONANDDIMENSION(key, cur.height, cur.width, cur.leftMargin, cur.bottomMargin,
                                       true);
        if (VELTOISWINDOWTOPINSHELL(cur.bottomMargin, cur.height, workAreaOf(this).height()))
            applyMargins(this, cur);
        return;
    }
    const WindowMargins now = marginsOf(this);
    const RegistryWriteBatch once;
    SAVEWINDOWPOSITIONANDDIMENSION(key, now.height, now.width, now.leftMargin, now.bottomMargin,
                                   false);
    SAVEWINDOWPOSITIONANDDIMENSION(key, now.height, now.width, now.leftMargin, now.bottomMargin,
                                   true);
}

void VELTODIALOG::REGISTRYCONTROLCLOSE() {
    if (!LSAVEPOSITIONANDDIMENSION || isMinimized() || isMaximized() || !VELTOISWINDOWINSHELL(this))
        return;
    QWidget* shell = parentWidget() ? parentWidget()->window() : nullptr;
    // A dialog whose parent window is not maximized keeps its earlier record; one without a parent
    // passes this test.
    if (shell && !shell->isMaximized())
        return;
    const WindowMargins m = marginsOf(this);
    SAVEWINDOWPOSITIONANDDIMENSION(dialogClassName(), m.height, m.width, m.leftMargin,
                                   m.bottomMargin, true);
}

int VELTODIALOG::SHOW() {
    REGISTRYCONTROLOPEN();
    return runModal(*this);
}

void VELTODIALOG::GETUNIQUETEMPDBFINFO(const QString& folder, const QString& baseName) {
    tempDbf = uniqueTempDbfNames(folder, baseName);
}

void VELTODIALOG::reject() {
    // Escape comes here too: with the close box off only the dialog's own buttons end it.
    if (!closeBoxEnabled(this))
        return;
    QDialog::reject();
}

void VELTODIALOG::done(int result) {
    // A done() reached again from inside QDialog::done(), such as from a slot on finished(), does
    // not store the geometry twice; the flag is reset afterwards so that a reopened dialog stores
    // again.
    if (!m_closing) {
        m_closing = true;
        REGISTRYCONTROLCLOSE();
    }
    QDialog::done(result);
    m_closing = false;
}

void VELTODIALOG::closeEvent(QCloseEvent* event) {
    // The frame and the window manager's close key; the program may still close it.
    if (!closeBoxEnabled(this) && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
