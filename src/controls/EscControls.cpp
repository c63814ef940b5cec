/*
 * Makes a plain Escape in a control close the window around it, or one further out.
 * installEscapeRule attaches an event filter to the control; on the key press the filter climbs
 * the owner windows and queues the close, while the event itself continues to the control. The
 * file also registers the Escape variants of the controls as classes.
 */
#include "controls/EscControls.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "controls/ControlOwner.h"
#include "core/ClassRegistry.h"

namespace {

// Escape asks the target window to close, then the key goes on to the control.
class EscapeRule : public QObject {
public:
    // The control is the filter's parent, so the filter is deleted together with it.
    EscapeRule(QWidget* control, int levels) : QObject(control), m_levels(levels) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Escape with Shift, Ctrl or another modifier closes nothing. The cast below holds
            // because installEscapeRule takes only widgets.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                closeTarget(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void closeTarget(QWidget* control) const {
        QWidget* target = ownerWindowOf(control);
        // Level 1 is the control's own window, and each further level goes one owner out: 2 closes
        // the window around a page. With fewer windows than levels the target ends up null and
        // nothing is closed.
        for (int level = 1; level < m_levels && target; ++level)
            target = ownerWindowOf(target);
        if (!target)
            return;
        // Queued, so the key reaches the control first; a window already
        // closing takes no harm from a second request.
        QPointer<QWidget> window = target;
        // The target is also the timer's context, so the call is dropped if the window is deleted
        // before the event loop runs it.
        QTimer::singleShot(0, target, [window] {
            if (window && window->isVisible())
                window->close();
        });
    }

    int m_levels;
};

} // namespace

// Each call adds another filter, so one call per control is enough.
void installEscapeRule(QWidget* control, int levels) {
    control->installEventFilter(new EscapeRule(control, levels));
}

// inherits() compares class names along the meta-object chain, so derived classes match too and
// neither type has to be known here.
bool isReadOnlyMarker(const QWidget* control) {
    return control->inherits("VELTOMULTILINEEDITREADONLY") ||
           control->inherits("ESCVELTOMULTILINEEDITREADONLY");
}

TOLVARIN_REGISTER_CLASS(ESCSINGLELINEEDIT, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(ESCMULTILINEEDIT, QPlainTextEdit, QWidget)
TOLVARIN_REGISTER_CLASS(ESCCOMBOBOX, QComboBox, QWidget)
TOLVARIN_REGISTER_CLASS(ESCPUSHBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCCHECKBOX, QCheckBox, QWidget)
TOLVARIN_REGISTER_CLASS(ESCRADIOBUTTON, QRadioButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCLISTBOX, QListWidget, QWidget)
TOLVARIN_REGISTER_CLASS(ESCLISTVIEW, QTreeWidget, QWidget)
TOLVARIN_REGISTER_CLASS(ESCRIGHTSLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(ESCCALENDARSLE, CALENDARSLE, QWidget)
TOLVARIN_REGISTER_CLASS(ESCTIMESLE, TIMESLE, QWidget)
TOLVARIN_REGISTER_CLASS(ESCTIMESPINNERSLE, TIMESPINNERSLE, QWidget)
TOLVARIN_REGISTER_CLASS(ESCICONPUSHBUTTON, ICONPUSHBUTTON, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOMULTILINEEDIT, VELTOMULTILINEEDIT, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOMULTILINEEDITRTF, VELTOMULTILINEEDITRTF, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOMLEPUSHBUTTON, VELTOMLEPUSHBUTTON, QWidget)
TOLVARIN_REGISTER_CLASS(ESCOWNERPUSHBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCOWNERICONPUSHBUTTON, ICONPUSHBUTTON, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOMULTILINEEDITREADONLY, ESCMULTILINEEDIT, QWidget)
TOLVARIN_REGISTER_ABSTRACT_CLASS(ESCSPINNERSLE, SPINNERSLE)
