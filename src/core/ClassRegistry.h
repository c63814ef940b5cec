// The program's fixed registry of classes: name, base class name and factory.
// Classes register where they are defined (TOLVARIN_REGISTER_CLASS); windows
// named in data are created only through it, and the start-up checks the class
// tree with it (VELTOINHERITANCECHECKER). Names compare without regard to case.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ClassRegistry {
public:
    using Factory = std::function<QObject*(QObject* owner)>;

    // Adds a class (a later registration of the same name is refused).
    static bool add(const QString& name, const QString& baseName, Factory factory = {});
    // For tests that register classes of their own.
    static void remove(const QString& name);

    static bool contains(const QString& name);
    static QString baseOf(const QString& name);
    // A class counts as deriving from itself.
    static bool derivesFrom(const QString& name, const QString& ancestor);
    // Every registered class in registration order.
    static QStringList classNames();
    // A new object of the named class, or nullptr for unknown or abstract classes.
    static QObject* create(const QString& name, QObject* owner = nullptr);
};

#define TOLVARIN_REGISTER_CLASS_WITH(Class, Base, Factory)                                        \
    namespace {                                                                                    \
    const bool registered_##Class =                                                                \
        ClassRegistry::add(QStringLiteral(#Class), QStringLiteral(#Base), Factory);                \
    }

// A class created by name with its owner (OwnerType: QObject, QWidget, ...).
#define TOLVARIN_REGISTER_CLASS(Class, Base, OwnerType)                                            \
    TOLVARIN_REGISTER_CLASS_WITH(Class, Base, [](QObject* owner) -> QObject* {                    \
        return new Class(qobject_cast<OwnerType*>(owner));                                         \
    })

// A class that is never created by name (a base class, a table class).
#define TOLVARIN_REGISTER_ABSTRACT_CLASS(Class, Base)                                              \
    TOLVARIN_REGISTER_CLASS_WITH(Class, Base, ClassRegistry::Factory())

// `true` when at least one class deriving from `base` does not derive from
// `required` (after showing a message naming them). Classes whose upper-cased
// name occurs in `exclusion` are skipped.
bool VELTOINHERITANCECHECKER(const QString& base, const QString& required,
                             const QString& exclusion = QString());
