// What the patient and appointment print windows share: an MDI data window
// laid out by a dialog resource, its radio groups, its controls' values by
// name, the four report texts collected piece by piece, and the run of one
// report over the open connection after the destination is chosen.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "framework/VeltoWindow.h"

class QButtonGroup;

// The WHERE text, sort column and two titles of a print. Each piece is added
// with its own leading joiner (" And ", " Και ", " KAI "); finish() cuts the
// first joiner of each text and gives an empty condition title its default.
struct PrintWhereTexts {
    QString where;
    QString sort;
    QString conditionTitle;
    QString filterTitle;

    void addWhere(const QString& piece) { where += QStringLiteral(" And ") + piece; }
    void addCondition(const QString& piece) { conditionTitle += QStringLiteral(" Και ") + piece; }
    void addFilter(const QString& piece, const QString& joiner = QStringLiteral(" KAI ")) {
        filterTitle += joiner + piece;
    }
    void finish(const QString& emptyConditionTitle);
};

class PrintWindowBase : public VELTOWINDOW {
    Q_OBJECT
public:
    // Value of a control by name: an edit's value (numbers, dates, texts), a
    // check box's state, a combo box's code, a radio group's chosen value.
    Q_INVOKABLE QVariant value(const QString& name) const;
    Q_INVOKABLE void setValue(const QString& name, const QVariant& value);

    Q_INVOKABLE virtual void PREVALIDATE() = 0;
    Q_INVOKABLE virtual void PRINTBUTTON() = 0;
    Q_INVOKABLE void CANCELBUTTON() { close(); }
    // The four texts of the report from the window's choices.
    void CREATEWHERESTRING(QString& where, QString& sort, QString& conditionTitle,
                           QString& filterTitle) const;
    virtual PrintWhereTexts whereTexts() const = 0;

protected:
    PrintWindowBase(QWidget* owner, const QString& resource, const QString& caption);

    template <class T> T* ctl(const char* name) const {
        return m_panel->findChild<T*>(QLatin1String(name));
    }
    // The radio buttons of one option group; the group answers with the
    // value of the pressed one (its name in the form "RadioCode1").
    QButtonGroup* radioGroup(const char* groupName,
                             const QList<QPair<const char*, QString>>& members);
    // Gives an edit (a RIGHTSLE of the resource) its field descriptor.
    void setFieldSpec(const char* edit, const QString& catalogueName);
    void setColumnSpec(const char* edit, const QString& tableClass, const QString& column);
    // Runs PREVALIDATE whenever one of these buttons changes.
    void revalidateOn(const QStringList& buttons);
    // The translator where the language asks for it; the radio defaults.
    void POSTINIT();

    // Asks the destination and runs the report with the window's texts.
    // `sections` are further {number, name, value} variables. False when
    // nothing was printed.
    bool runReport(const QString& caption, const QString& reportFile, const PrintWhereTexts& texts,
                   const QVariantList& sections = {});

private:
    QWidget* m_panel = nullptr;
    QHash<QString, QButtonGroup*> m_groups; // by group name
};
