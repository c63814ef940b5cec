// Dialog resources: the layout of a dialog (size, font, caption and controls in
// dialog units) kept as resources/dialogs/<RESOURCE>.json, and the one builder
// that turns it into Qt widgets.
//
// Dialog units follow the dialog font's own metrics, as on the system the
// layouts were designed for: x = average character width * units / 4,
// y = character height * units / 8. Controls are named after the resource's
// control names, so a window binds to them with control<T>(dialog, "NAME").
//
// Control kinds: "text" (QLabel; "align": left/right/center), "button"
// (QPushButton; "default": true), "edit" (QLineEdit; "password", "maxLength"),
// "multiline" (QPlainTextEdit), "richedit" (QTextEdit; "readOnly"), "combo" (QComboBox; "sorted"), "group"
// (QGroupBox), "check" (QCheckBox), "radio" (QRadioButton), "link" (QLabel showing a link),
// "bitmap" and "icon" (QLabel showing "image", a resource path or a theme
// icon name), "progress" (QProgressBar), "radio" (QRadioButton), "list"
// (QListWidget; "sorted", "multi"), "listview" (QTreeWidget as a report
// list), "slider" (QSlider, horizontal unless "vertical") and "custom" (a QWidget of the registered "class"). "class" names a registered widget class (ClassRegistry) to use
// instead of the kind's standard widget; it must derive from that widget.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <optional>

struct DialogControlSpec {
    int id = 0;
    QString kind;
    QString name;
    QString text;
    QRect units; // position and size in dialog units
    QVariantMap extra;
};

struct DialogResourceSpec {
    QString name;
    QString caption;
    QSize units;
    QString fontFamily;
    int fontPointSize = 8;
    QVector<DialogControlSpec> controls;
};

class QLabel;

namespace DialogResource {

// Reads ":/dialogs/<name>.json" (case as given); nothing when missing or invalid.
std::optional<DialogResourceSpec> load(const QString& name);
std::optional<DialogResourceSpec> parse(const QByteArray& json);

// The font a resource asks for; the Windows dialog fonts map to the desktop's UI font.
QFont fontFor(const QString& family, int pointSize);
// Dialog units of a font to pixels.
QRect toPixels(const QRect& units, const QFont& font);
QSize toPixels(const QSize& units, const QFont& font);

// Builds the resource's controls on `dialog` (font, fixed client size, caption,
// children named after the controls). False (and nothing built) when the
// resource does not exist.
bool build(QWidget* dialog, const QString& name);
bool build(QWidget* dialog, const DialogResourceSpec& spec);

// Gives a link of a built dialog the keyboard with its link marked, so Enter
// opens it: after a task run from the link, whose windows took the keyboard
// (or left it to another window), or after the link's text was set again.
void focusLink(QLabel* label);

// A fixed text of a built dialog that must show its text whole: it wraps at
// its width and, when the text needs more lines than it has room for, grows
// downwards; the controls below it move down, the frames around it and the
// dialog grow by as much.
void growToText(QWidget* dialog, QLabel* label);

// The built control of that name (nullptr when missing or of another type).
template <class T> T* control(QWidget* dialog, const QString& name)
{
    return dialog->findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace DialogResource
