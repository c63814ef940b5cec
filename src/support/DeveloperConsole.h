// DLGDEBUG, the developer console: an expression of the program's one
// restricted expression language evaluated for the focused object, whose Qt
// properties it may read as SELF:NAME. It reads only; nothing is called, set
// or run. Opened by Ctrl+F12 while the developer-console switch is on.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

class QLineEdit;
class QPlainTextEdit;

// A value as the console writes it: numbers, texts, dates as yyyymmdd (or
// dd-MM-yyyy with `dateForm`), lists as "Array: " and their numbered elements,
// objects by class name, logicals "t"/"f", no value "NIL".
QString VALTOS(const QVariant& value, const QString& separator = QStringLiteral(" "),
               bool compact = false, bool dateForm = false);

// Opens the console for `object`, or for the focused widget when none is given.
void VELTODEBUGGER(QObject* object = nullptr);

class DLGDEBUG : public QDialog {
    Q_OBJECT
public:
    DLGDEBUG(QWidget* owner, QObject* focusedObject);

    QPointer<QObject> OFOCUSEDOBJECT;

    void POSTINIT();
    void RUNBUTTON();
    void CANCELBUTTON() { reject(); }

private:
    QVariant selfValue(const QString& name, bool* found) const;

    QLineEdit* m_expression = nullptr;
    QPlainTextEdit* m_results = nullptr;
};
