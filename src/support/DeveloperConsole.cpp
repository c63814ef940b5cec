/*
 * A console for evaluating a typed expression against a live object. VELTODEBUGGER picks the
 * object, by default the widget with the focus, and opens DLGDEBUG over its window. RUNBUTTON
 * parses the text and evaluates it, with selfValue supplying properties of the object for names
 * that begin with SELF. VALTOS then turns the result into text, calling itself for nested lists.
 */
#include "support/DeveloperConsole.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "platform/report/ReportExpression.h"

namespace {

// Nesting level shared by the recursive VALTOS calls for indentation. Each raise has to be matched
// by a lowering before the call returns, or later output stays indented.
int& valtosDepth() {
    static int depth = 0;
    return depth;
}

// The prefix RUNBUTTON writes and selfValue looks for.
const QString kSelf = QStringLiteral("SELF.");

} // namespace

QString VALTOS(const QVariant& value, const QString& separator, bool compact, bool dateForm) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NIL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("t") : QStringLiteral("f");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return report::valueText(value);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(dateForm ? QStringLiteral("dd-MM-yyyy")
                                                : QStringLiteral("yyyyMMdd"));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        // Taken before the level is raised, so an outermost list is not indented and each deeper
        // one gets two more blanks.
        const QString indent(2 * valtosDepth(), QLatin1Char(' '));
        ++valtosDepth();
        QString text = QStringLiteral("Array: ") + separator;
        for (qsizetype n = 0; n < list.size(); ++n) {
            const QVariant& element = list.at(n);
            // Elements are numbered from 1, padded to three places. With a line break as
            // separator, the list 10, 20 gives "  1 10" and "  2 20" on separate lines, or on one
            // line when compact.
            text +=
                indent + QStringLiteral("%1 ").arg(n + 1, 3) + VALTOS(element, separator, compact);
            const bool nested = element.typeId() == QMetaType::QVariantList;
            // In compact form only a nested list is followed by a separator; the last element
            // never is.
            if (n + 1 < list.size() && (!compact || nested))
                text += separator;
        }
        --valtosDepth();
        return text;
    }
    default:
        // Objects are shown by class name, and any other type as empty text.
        if (QObject* object = value.value<QObject*>())
            return QString::fromLatin1(object->metaObject()->className());
        return QString();
    }
}

void VELTODEBUGGER(QObject* object) {
    if (!object)
        object = QApplication::focusWidget();
    if (!object)
        return;
    // Climbs the parents to the enclosing window. An object outside any window ends at null, and
    // the console then opens without an owner.
    QObject* owner = object;
    while (owner && !(owner->isWidgetType() && static_cast<QWidget*>(owner)->isWindow()))
        owner = owner->parent();
    DLGDEBUG console(qobject_cast<QWidget*>(owner), object);
    runModal(console);
}

DLGDEBUG::DLGDEBUG(QWidget* owner, QObject* focusedObject)
    : QDialog(owner), OFOCUSEDOBJECT(focusedObject) {
    DialogResource::build(this, QStringLiteral("DLGDebug"));
    m_expression = DialogResource::control<QLineEdit>(this, QStringLiteral("GETEXPRESSION"));
    m_results = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("SAYRESULTS"));
    QFont courier(QStringLiteral("Courier New"), 10);
    // Asks for a fixed-pitch substitute where the named font is not installed, which keeps the
    // numbered lists aligned.
    courier.setStyleHint(QFont::Monospace);
    for (QWidget* w : {static_cast<QWidget*>(m_expression), static_cast<QWidget*>(m_results),
                       DialogResource::control<QWidget>(this, QStringLiteral("OWNERNAME"))})
        w->setFont(courier);
    DialogResource::control<QLineEdit>(this, QStringLiteral("OWNERNAME"))->setReadOnly(true);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("RUNBUTTON")),
            &QPushButton::clicked, this, &DLGDEBUG::RUNBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")),
            &QPushButton::clicked, this, &DLGDEBUG::CANCELBUTTON);
    // Comes last because it fills a control of the layout built above.
    POSTINIT();
}

void DLGDEBUG::POSTINIT() {
    DialogResource::control<QLineEdit>(this, QStringLiteral("OWNERNAME"))
        ->setText(OFOCUSEDOBJECT
                      ? QString::fromLatin1(OFOCUSEDOBJECT->metaObject()->className()).trimmed()
                      : QString());
}

QVariant DLGDEBUG::selfValue(const QString& name, bool* found) const {
    *found = false;
    if (!OFOCUSEDOBJECT || !name.startsWith(kSelf, Qt::CaseInsensitive))
        return {};
    // SELF.OBJECTNAME leaves OBJECTNAME, which matches the property objectName. Case has to be
    // ignored because RUNBUTTON puts the whole text in capitals.
    const QString property = name.mid(kSelf.size());
    const QMetaObject* meta = OFOCUSEDOBJECT->metaObject();
    // Declared properties, inherited ones included, come before dynamic ones of the same name.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QString::fromLatin1(meta->property(i).name()).compare(property, Qt::CaseInsensitive) ==
            0) {
            *found = true;
            return meta->property(i).read(OFOCUSEDOBJECT);
        }
    }
    for (const QByteArray& dynamic : OFOCUSEDOBJECT->dynamicPropertyNames()) {
        if (QString::fromLatin1(dynamic).compare(property, Qt::CaseInsensitive) == 0) {
            *found = true;
            return OFOCUSEDOBJECT->property(dynamic.constData());
        }
    }
    return {};
}

void DLGDEBUG::RUNBUTTON() {
    // Capitals let the replacement below find "self:" however it was typed.
    QString text = m_expression->text().trimmed().toUpper();
    if (text.isEmpty()) {
        m_expression->setFocus();
        return;
    }
    // SELF:NAME reads a property of the object the console was opened for.
    text.replace(QStringLiteral("SELF:"), kSelf);
    const report::Expression expression(text);
    QString error;
    QVariant value;
    if (expression.isValid())
        value = expression.evaluate(
            [this](const QString& name, bool* found) { return selfValue(name, found); }, &error);
    else
        error = expression.error();
    // A parse or evaluation error is shown in place of the value.
    m_results->setPlainText(error.isEmpty() ? VALTOS(value, QStringLiteral("\n"), true) : error);
    m_expression->setFocus();
}
