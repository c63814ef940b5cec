/*
 * Answers which kind of window an object is, without needing the window classes themselves. An
 * object may declare its kind as text, which a fixed table expands to the kinds it counts as;
 * otherwise, or when that list lacks the wanted kind, the names along its Qt class chain are
 * compared. The small predicates below are built on this one test.
 */
#include "menus/menu/WindowKinds.h"

#include <QDebug>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "menus/menu/DataWindowMenu.h"

namespace {

// A data window that names its kind: the kinds it counts as, from a fixed list.
// An unknown kind counts as nothing (logged); the Qt class names then decide.
std::optional<QStringList> kindsOfDeclared(const QObject* object) {
    const auto* source = qobject_cast<const DataWindowMenuSource*>(object);
    if (!source)
        return std::nullopt;
    // Each row must spell out the complete chain, the kind itself included, because the lookup
    // does not follow a parent kind to its own row.
    static const QHash<QString, QStringList> table{
        {QStringLiteral("VELTOWINDOW"), {QStringLiteral("VELTOWINDOW")}},
        {QStringLiteral("VELTOFINDWINDOW"),
         {QStringLiteral("VELTOFINDWINDOW"), QStringLiteral("VELTOWINDOW")}},
        {QStringLiteral("VELTOSQLFINDWINDOW"),
         {QStringLiteral("VELTOSQLFINDWINDOW"), QStringLiteral("VELTOFINDWINDOW"),
          QStringLiteral("VELTOWINDOW")}},
        {QStringLiteral("VELTOFINDHELPFILES"),
         {QStringLiteral("VELTOFINDHELPFILES"), QStringLiteral("VELTOFINDWINDOW"),
          QStringLiteral("VELTOWINDOW")}},
        {QStringLiteral("VELTOMAINWINDOW"),
         {QStringLiteral("VELTOMAINWINDOW"), QStringLiteral("VELTOWINDOW")}},
        {QStringLiteral("VELTOSQLMAINWINDOW"),
         {QStringLiteral("VELTOSQLMAINWINDOW"), QStringLiteral("VELTOMAINWINDOW"),
          QStringLiteral("VELTOWINDOW")}},
    };
    const QString kind = source->windowKind().trimmed().toUpper();
    const auto it = table.constFind(kind);
    if (it == table.cend()) {
        qWarning().noquote() << "menus: unknown data window kind" << kind << "ignored";
        return std::nullopt;
    }
    return *it;
}

} // namespace

// The name must be given in upper case as in the table, since both comparisons are case-sensitive.
// A null object is of no class.
bool isWindowOfClass(const QObject* object, const char* className) {
    if (!object)
        return false;
    const QString wanted = QString::fromLatin1(className);
    if (const auto declared = kindsOfDeclared(object); declared && declared->contains(wanted))
        return true;
    // The "::" lets a class inside a namespace match, while a longer name that merely ends in the
    // wanted one does not.
    const QString scoped = QStringLiteral("::") + wanted;
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (name == wanted || name.endsWith(scoped))
            return true;
    }
    return false;
}

bool isFindWindow(const QObject* owner) {
    // A declared SQL find window already passes the first test; the second matters for a Qt class
    // of that name that does not inherit the other.
    return isWindowOfClass(owner, "VELTOFINDWINDOW") ||
           isWindowOfClass(owner, "VELTOSQLFINDWINDOW");
}

bool isRecordWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOMAINWINDOW") ||
           isWindowOfClass(owner, "VELTOSQLMAINWINDOW");
}

bool isCodeTableWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOFINDHELPFILES");
}

bool isDataWindow(const QObject* owner) {
    return isWindowOfClass(owner, "VELTOWINDOW");
}

bool windowSwitch(const QObject* owner, const char* name) {
    // A property that was never set yields an invalid QVariant, which reads as false, as does a
    // null owner.
    return owner && owner->property(name).toBool();
}
