/*
 * Keeps the registered classes in a list in registration order, with an index from case-folded
 * name to position in that list. Look-ups go through the index; a class chain is walked by base
 * name, one look-up per step. The inheritance check walks the chains of the registered names and
 * reports the offenders together in one message. List and index must change together, or a look-up
 * would give another class's entry.
 */
#include "core/ClassRegistry.h"

#include <QHash>
#include <QVector>

#include "core/MessageBox.h"

namespace {

struct Entry {
    QString name;
    QString baseName;
    ClassRegistry::Factory factory;
};

// Function-local so registrations from other files' static initialisers find it ready.
QVector<Entry>& entries()
{
    static QVector<Entry> list;
    return list;
}

// Names are matched without regard to case: each entry's position by its
// case-folded name, so a look-up (the start-up's inheritance check makes one
// for every step of every class's chain) does not walk the whole list.
QHash<QString, qsizetype>& positions()
{
    static QHash<QString, qsizetype> byName;
    return byName;
}

// The result points into the list's own storage, so it holds only until the next add or remove;
// use it at once and do not keep it.
const Entry* find(const QString& name)
{
    const auto found = positions().constFind(name.toCaseFolded());
    return found == positions().cend() ? nullptr : &entries().at(*found);
}

} // namespace

bool ClassRegistry::add(const QString& name, const QString& baseName, Factory factory)
{
    if (name.isEmpty() || find(name))
        return false;
    // The size before the append is the position the new entry is about to take, so this line has
    // to come first.
    positions().insert(name.toCaseFolded(), entries().size());
    entries().append({name, baseName, std::move(factory)});
    return true;
}

void ClassRegistry::remove(const QString& name)
{
    entries().removeIf(
        [&](const Entry& entry) { return entry.name.compare(name, Qt::CaseInsensitive) == 0; });
    // A removal moves the later entries down, so every position is worked out again: with A, B and
    // C listed, removing A takes B from 1 to 0.
    positions().clear();
    for (qsizetype i = 0; i < entries().size(); ++i)
        positions().insert(entries().at(i).name.toCaseFolded(), i);
}

bool ClassRegistry::contains(const QString& name)
{
    return find(name) != nullptr;
}

QString ClassRegistry::baseOf(const QString& name)
{
    const Entry* entry = find(name);
    return entry ? entry->baseName : QString();
}

bool ClassRegistry::derivesFrom(const QString& name, const QString& ancestor)
{
    // The walk starts at the name itself and compares before looking up, so even an unregistered
    // base name can match; after it, baseOf gives the empty text and the walk ends.
    QString current = name;
    // The chain is bounded by the number of classes, so a faulty cycle cannot hang.
    for (qsizetype steps = 0; !current.isEmpty() && steps <= entries().size(); ++steps) {
        if (current.compare(ancestor, Qt::CaseInsensitive) == 0)
            return true;
        current = baseOf(current);
    }
    return false;
}

QStringList ClassRegistry::classNames()
{
    QStringList names;
    for (const Entry& entry : entries())
        names << entry.name;
    return names;
}

QObject* ClassRegistry::create(const QString& name, QObject* owner)
{
    const Entry* entry = find(name);
    // An abstract class is registered with an empty factory, which tests false here; calling it
    // would throw.
    return entry && entry->factory ? entry->factory(owner) : nullptr;
}

bool VELTOINHERITANCECHECKER(const QString& base, const QString& required,
                             const QString& exclusion)
{
    const QString excluded = exclusion.toUpper();
    QStringList offenders;
    for (const QString& name : ClassRegistry::classNames()) {
        // The base counts as deriving from itself, so without this it would be listed as an
        // offender whenever it does not derive from the required class.
        if (name.compare(base, Qt::CaseInsensitive) == 0)
            continue;
        // A plain substring test, so the list needs no particular separator, and a name that is
        // part of a longer one in it is skipped as well.
        if (!excluded.isEmpty() && excluded.contains(name.trimmed().toUpper()))
            continue;
        if (ClassRegistry::derivesFrom(name, base) && !ClassRegistry::derivesFrom(name, required))
            offenders << name;
    }
    if (offenders.isEmpty())
        return false;
    const QString text =
        (offenders.size() == 1 ? QStringLiteral("Η παρακάτω κλάση ")
                               : QStringLiteral("Οι παρακάτω κλάσεις ")) +
        QStringLiteral("δεν είναι INHERIT FROM ") + required.trimmed() + QStringLiteral(" : ") +
        QStringLiteral("\r\r") + offenders.join(QStringLiteral(", ")) + QStringLiteral("\r\r") +
        QStringLiteral("Παρακαλούμε, επικοινωνήστε με την VELTO Α.Ε.");
    MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return true;
}
