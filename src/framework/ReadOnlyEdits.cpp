/*
 * Sets up display-only controls in their constructors: both read-only edits pass through one
 * helper for colour, focus and enabled state, while the titles differ only in the background they
 * hand to their base.
 */
#include "framework/ReadOnlyEdits.h"

#include <QPalette>

#include "core/ClassRegistry.h"

namespace {

const QColor kReadOnlyText(0, 0, 128);

// Dark blue in every state: the control is disabled so it takes no input.
void readOnlyLook(QWidget* edit) {
    // Works on a copy of the control's palette, so the roles not set here keep their colours.
    QPalette palette = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, kReadOnlyText);
    edit->setPalette(palette);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setEnabled(false);
    edit->update();
}

} // namespace

TOLVARIN_REGISTER_CLASS(READONLYSLE, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(READONLYMLE, QPlainTextEdit, QWidget)

READONLYSLE::READONLYSLE(QWidget* owner) : QLineEdit(owner) {
    setReadOnly(true);
    setFrame(false);
    readOnlyLook(this);
}

READONLYMLE::READONLYMLE(QWidget* owner) : QPlainTextEdit(owner) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    readOnlyLook(this);
}

VELTOFIXEDTEXTTITLE::VELTOFIXEDTEXTTITLE(const QColor& background, const QString& text,
                                         QWidget* owner)
    : QLabel(text, owner) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    // A label does not paint its own background by default; without this the Window colour set
    // above would not show.
    setAutoFillBackground(true);
}
