// Controls declared as data: a window lists its controls (name, kind, caption,
// bound column, field descriptor) and one builder makes the widgets; the
// window then reaches them by name and moves values between them and a row.
//
// Memos are the program's memo edit (its popup offers the window's ready
// comments); numbers and texts are plain edits unless the window names the
// program's field edit for them (ControlSpec::editClass).
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "fields/FieldBase.h"

class QFormLayout;

enum class ControlKind { Text, Number, Date, Check, Combo, Memo, Button, Label };

struct ControlSpec {
    ControlSpec(QString name, ControlKind kind, QStringList caption, QString column = {},
                std::shared_ptr<const FIELDSPEC> spec = {}, QStringList choices = {})
        : name(std::move(name)), kind(kind), caption(std::move(caption)), column(std::move(column)),
          spec(std::move(spec)), choices(std::move(choices))
    {
    }
    QString name;                          // object name, unique in the window
    ControlKind kind = ControlKind::Text;
    QStringList caption;                   // {Greek, English, Turkish}
    QString column;                        // bound column, "" for an unbound control
    std::shared_ptr<const FIELDSPEC> spec; // picture, length and checks, or none
    QStringList choices;                   // combo box entries (the stored value is the text)
    // The stored value of each choice, when it is not the text (a list of
    // {text, code} rows): the combo then shows `choices` alone, with no blank
    // row of its own, and a stored value none of them has stays as it is.
    QVariantList values;
    // A number edit shows a stored 0 as empty (no value); what is typed,
    // 0 included, shows as typed.
    bool blankWhenZero = false;
    // The program's field edit the window names for a number or a text
    // ("RIGHTSLE", "ESCRIGHTSLE"): the edit shows and takes the value through
    // its field descriptor (a number in its picture, typed keystroke by
    // keystroke; Up and Down move between the fields). Empty: a plain edit.
    QString editClass;
};

class ControlTable {
public:
    // Builds one widget per spec into `layout` (a label in front of bound controls).
    void build(const QList<ControlSpec>& specs, QWidget* parent, QFormLayout* layout);
    // One control the caller lays out itself: made from its control definition, or `widget`
    // taken as it is; either way named, listed and loaded like the others.
    QWidget* add(const ControlSpec& spec, QWidget* parent, QWidget* widget = nullptr);

    QWidget* widget(const QString& name) const { return m_widgets.value(name.toUpper()); }
    QList<ControlSpec> specs() const { return m_specs; }
    QStringList boundColumns() const;

    // Shows the values of a row (column names compared ignoring case) and marks
    // every control unchanged; with `within`, only the controls inside it (a
    // page made after the row was read), the others keeping what they hold.
    void load(const QHash<QString, QVariant>& rowByUpperColumn, const QWidget* within = nullptr);
    // What the controls show becomes what was loaded (just stored): every
    // control unchanged, nothing shown again.
    void takeShownAsLoaded();
    // The stored form of a bound control's value (dates as the 23-character text).
    QVariant value(const ControlSpec& spec) const;
    // Columns whose control holds another value than the one loaded: typed by
    // the user or written by the window's code alike.
    QStringList changedColumns() const;
    // Those columns with the values to store.
    QHash<QString, QVariant> changedValues() const;
    // Every bound control, and every date edit of the window's own, passes its
    // checks; otherwise the message is shown, the control gets the focus and
    // the answer is false (nothing is cleared). Controls kept hidden are not
    // the user's entries and are passed over.
    bool validate() const;
    // View mode: every control but the buttons named in `keep` disabled.
    void disableAll(const QStringList& keep);
    // Every control made editable (true) or read-only (false) in the view-mode
    // look; captions, read-only edits and lists keep theirs, and the controls
    // named in `keep` are left alone.
    void setAllEditable(bool editable, const QStringList& keep = {});
    // The controls that setAllEditable switches, in the order declared.
    QList<QWidget*> switchableControls(const QStringList& keep = {}) const;
    // Whether a control other than a caption or a list holds a value (a
    // non-blank text, a number other than 0, a date, a ticked box); with
    // `within`, only the controls inside that widget count.
    bool anyValues(const QWidget* within = nullptr) const;
    // The first enabled edit or combo box, in the order declared; none when
    // there is none.
    QWidget* firstFocusable() const;
    // The spec of a control of this table; none for a widget it did not build.
    const ControlSpec* specOf(const QWidget* control) const;
    // A date control left with a date that does not exist or lies outside
    // 01-01-1753 .. 31-12-7900, the focus going on within its form: the
    // message names what was typed, a date outside the range is emptied (a
    // date that does not exist stays for correction), the control takes the
    // focus back, and false is answered.
    bool checkDateRange(QWidget* control) const;

    // New {text, code} rows of a combo of the table (its code table changed):
    // the combo lists them and still shows the value it showed, as a row of
    // its own when the rows lack it; nothing counts as changed by the user.
    void setChoices(const QString& name, const QStringList& choices, const QVariantList& values);

    // Puts a value into a control as the user would: a combo picks the row of
    // that stored value, an edit gets the text (marked as typed), a box its tick.
    // A text longer than the edit takes is refused with a message naming
    // `field` and the limit, the edit left as it was. True when put.
    static bool putAsUser(QWidget* control, const QVariant& value, const QString& field = {});

    // A date typed as dd-mm-yyyy: the date, the empty date for an empty edit, or
    // an invalid QDate with `ok` false for a date that does not exist.
    static QDate parseDate(const QString& text, bool* ok);
    // The dates the program stores: 1 January 1753 to 31 December 7900.
    static bool inDateRange(const QDate& date);

private:
    QWidget* make(const ControlSpec& spec, QWidget* parent) const;
    QString displayText(const ControlSpec& spec, const QVariant& value) const;
    bool touched(const ControlSpec& spec) const;
    // The text an edit or a memo shows.
    static QString shownText(const QWidget* control);
    // What the control shows now becomes what it showed at loading.
    void noteShown(const ControlSpec& spec);

    QList<ControlSpec> m_specs;
    QHash<QString, QPointer<QWidget>> m_widgets;
    QHash<QString, QVariant> m_loaded; // by upper-case column
    QHash<QString, QString> m_shown;   // edits and memos by upper-case name: the text shown at loading
};

