/*
 * Acts on single widgets handed in by the caller: resizing, enabling, clicking, selecting text,
 * retitling tabs, and turning a window's position into text and back. Clicks, selections and caret
 * scrolling go through the event queue, as posted mouse events or zero-delay timers, so they run
 * after the code that asked for them. windowPlacement writes the ten-field text that
 * setWindowPlacement reads, so the two must keep the same field order; the VELTOWINDOW accessors
 * just forward to that pair.
 */
#include "framework/ControlAdditions.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "core/VariantValues.h"
#include "framework/VeltoWindow.h"

namespace {

// Shared by plain and rich edits, which have the same cursor interface but no common text-edit
// base. Positions are clamped to the text, because QTextCursor refuses one outside it.
template <class Edit> void selectText(Edit* edit, int start, int end) {
    QTextCursor cursor = edit->textCursor();
    // The count includes the closing paragraph separator: "hello" counts 6, so 5 is the last
    // position, and a request for 2 to 99 selects 2 to 5.
    const int last = cursor.document()->characterCount() - 1;
    cursor.setPosition(qBound(0, start, last));
    cursor.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
    // textCursor() gave a copy, so the selection shows once the copy is set back.
    edit->setTextCursor(cursor);
}

void postClick(QWidget* control, QEvent::Type type) {
    // Through the window the control lives in, as the windowing system would
    // deliver a real click, so the click also gives the control the focus.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QWidget* top = control->window();
    // A window without a native handle yet cannot receive the event, so it goes straight to the
    // control, at the control's own origin.
    QObject* target = top->windowHandle() ? static_cast<QObject*>(top->windowHandle()) : control;
    const QPointF local =
        target == control ? QPointF(0, 0) : QPointF(control->mapTo(top, QPoint(0, 0)));
    QApplication::postEvent(target,
                            new QMouseEvent(type, local, control->mapToGlobal(QPointF(0, 0)),
                                            Qt::LeftButton, buttons, Qt::NoModifier));
}

} // namespace

void RESIZETRIGGER(QWidget* control) {
    if (!control)
        return;
    control->resize(control->width() + 1, control->height());
    control->resize(control->width() - 1, control->height());
}

void SETENABLE(QWidget* control, const QVariant& flag) {
    // The type is tested before the value: the number 0 would read as false, yet it enables the
    // control.
    if (control)
        control->setEnabled(flag.typeId() != QMetaType::Bool || flag.toBool());
}

void SETFOCUSCLICK(QWidget* control) {
    if (!control)
        return;
    // The press has to be queued before the release; events posted with equal priority arrive in
    // that order.
    postClick(control, QEvent::MouseButtonPress);
    postClick(control, QEvent::MouseButtonRelease);
}

QSize CUSTOMSIZE(QComboBox* combo, const QSize& size) {
    if (combo)
        combo->resize(size);
    return size;
}

void VELTOSETSELECTION(QWidget* edit, int start, int end) {
    if (!edit)
        return;
    // The edit is the timer's context object, so nothing runs if it is destroyed first. Line edits
    // take a start and a length, hence end - start: 2 to 5 becomes a length of 3.
    QTimer::singleShot(0, edit, [edit, start, end] {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->setSelection(start, end - start);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
            selectText(plain, start, end);
        else if (auto* rich = qobject_cast<QTextEdit*>(edit))
            selectText(rich, start, end);
        else if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit())
            combo->lineEdit()->setSelection(start, end - start);
    });
}

void VELTOSCROLLTOCURSOR(QWidget* edit) {
    if (!edit)
        return;
    QTimer::singleShot(0, edit, [edit] {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
            plain->ensureCursorVisible();
        else if (auto* rich = qobject_cast<QTextEdit*>(edit))
            rich->ensureCursorVisible();
    });
}

bool SETTABTEXT(QTabWidget* tabs, const QString& page, const QString& text) {
    if (!tabs || text.isEmpty())
        return false;
    // The first page whose object name matches, ignoring case, is the one renamed.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName().compare(page, Qt::CaseInsensitive) == 0) {
            tabs->setTabText(i, text);
            return true;
        }
    return false;
}

void SETTABCAPTION(QTabWidget* tabs, const QString& page, const QString& text) {
    SETTABTEXT(tabs, page, text);
}

QList<QWidget*> A_PAGES(const QTabWidget* tabs) {
    QList<QWidget*> pages;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        pages << tabs->widget(i);
    return pages;
}

QList<QObject*> VELTOGETALLCHILDREN(const QWidget* window) {
    return window ? window->findChildren<QObject*>() : QList<QObject*>();
}

QString windowPlacement(const QWidget* window) {
    if (!window)
        return {};
    const int show = window->isMaximized() ? 3 : window->isMinimized() ? 2 : 1;
    // For a maximised or minimised window this is the rectangle it returns to. Qt keeps no such
    // rectangle for a child widget, so its current geometry is used.
    const QRect normal = window->isWindow() ? window->normalGeometry() : window->geometry();
    const QRect r = normal.isValid() ? normal : window->geometry();
    // The right and bottom edges are left + width and top + height, not QRect::right() and
    // bottom(), which are one less. Left 100 and width 300 are written as 100 and 400, and the
    // reader gets 300 back by subtracting.
    return QStringLiteral("0,%1,-1,-1,-1,-1,%2,%3,%4,%5")
        .arg(show)
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height());
}

void setWindowPlacement(QWidget* window, const QString& placement) {
    if (!window)
        return;
    const QStringList pieces = placement.split(QLatin1Char(','));
    if (placement.isEmpty() || pieces.size() != 10) {
        // Centred in the parent, or on the screen for a window of its own.
        const QRect area = window->parentWidget() ? window->parentWidget()->rect()
                                                  : window->screen()->availableGeometry();
        QRect frame = window->geometry();
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
        window->showNormal();
        return;
    }
    QList<int> n;
    for (const QString& piece : pieces)
        n << piece.trimmed().toInt(); // a piece that is no number counts as 0
    // Fields 6 to 9 are the edges: "0,3,-1,-1,-1,-1,100,50,400,250" gives a 300 by 200 window at
    // (100, 50), then maximised. The geometry is set before the state, so the window has a normal
    // rectangle to return to.
    window->setGeometry(QRect(QPoint(n[6], n[7]), QSize(n[8] - n[6], n[9] - n[7])));
    // More states are accepted than windowPlacement writes: 6 and 7 also minimise, 4 shows without
    // activating, and a number not listed shows the window normally.
    switch (n[1]) {
    case 3:
        window->showMaximized();
        break;
    case 2:
    case 6:
    case 7:
        window->showMinimized();
        break;
    case 4:
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        break;
    default:
        window->showNormal();
        break;
    }
}

QString VELTOWINDOW::PLACEMENT() const {
    return windowPlacement(this);
}

void VELTOWINDOW::setPLACEMENT(const QString& placement) {
    setWindowPlacement(this, placement);
}

QVariant VELTOFONT::CHARSET(const QVariant& value)
{
    // The mask keeps the low byte, so 417 is stored as 161, while the caller gets 417 back
    // unchanged.
    if (isNumberValue(value))
        m_charset = int(value.toLongLong()) & 0xFF;
    return value;
}
