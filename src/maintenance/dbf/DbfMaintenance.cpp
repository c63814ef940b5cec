/*
 * Checks, creates, reindexes and packs the DBF data files listed in AppDbfDataDictionary. Tables
 * and orders are numbered from 1, and the lists that the checks return are what the functions
 * creating missing tables and indexes take. Indexes come in two kinds, chosen by dbfUsesNtxFiles:
 * one NTX file per order, or one CDX file per table that holds its orders as tags. Work that
 * rewrites a data file or its indexes first takes the file exclusively, while the checks of orders
 * and memos open it shared. Progress goes to an optional target, which may be null.
 */
#include "maintenance/dbf/DbfMaintenance.h"

#include <QFile>
#include <QFileInfo>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "maintenance/DbfDataDictionary.h"
#include "platform/dbf/DbfTable.h"
#include "platform/report/ReportFunctions.h"

namespace {

// Set when tags are built for a table that differs from its dictionary entry. Nothing clears it,
// so once true it stays true until the program ends.
bool g_structureMismatch = false;

QString maintenanceLines(const QStringList& greek, const QStringList& english) {
    return greekOrEnglish(greek.join(CR), english.join(CR));
}

// The first and last lines are shared; the caller supplies the middle one, which says what cannot
// be done without the file.
void dataFileNotAvailable(const QString& title, const char* greekWhat, const char* englishWhat) {
    VELTOWARNINGBOX(maintenanceLines({QStringLiteral("Το αρχείο ") + title + QStringLiteral(" δεν είναι διαθέσιμο"),
                            QString::fromUtf8(greekWhat), QStringLiteral("Η διαδικασία διακόπτεται ανεπιτυχώς")},
                           {QStringLiteral("The data file ") + title + QStringLiteral(" is not availiable"),
                            QString::fromUtf8(englishWhat),
                            QStringLiteral("The procedure is interupted unsuccesfully")}));
}

void indexesNotAvailable(const QString& title) {
    dataFileNotAvailable(title, "Δεν μπορώ να δημιουργήσω τα αντίστοιχα αρχεία NTX",
                 "The coresponding indexes cannot be created");
}

void indexNotDeleted(const QString& fileWithExtension, const QString& title) {
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το αρχείο δεικτών ") + fileWithExtension +
                                       QStringLiteral(" του αρχείου ") + title + QStringLiteral(" δεν διαγράφηκε"),
                                   QStringLiteral("Τhe index file ") + fileWithExtension + QStringLiteral(" of the ") +
                                       title + QStringLiteral(" data file was not deleted")));
}

// Opens a data file exclusively and takes its file lock: a file no other
// workstation holds.
bool openFreeTable(DbfTable& table, const QString& path) {
    return table.open(path, DbfTable::OpenMode::Exclusive) && table.lockFile();
}

// Turns a table number from 1 into its entry, or null when the number is out of range, so callers
// must test it. The pointer leads into the dictionary itself and is valid only while that list is
// not changed.
const DbfDictionaryEntry* dictionaryEntryAt(int table) {
    return table >= 1 && table <= AppDbfDataDictionary.size() ? &AppDbfDataDictionary.at(table - 1) : nullptr;
}

// The next builds report every `step` records into bar 2, at most 65,535 steps.
void followIndexBuild(DbfTable& table, DbfMaintenanceProgress* target) {
    if (!target)
        return;
    const qint64 records = table.recCount();
    // Up to 65,535 records the step is 1. For 200,000 records it is 200000 / 65535 + 1 = 4, which
    // gives about 50,000 reports; the added 1 makes up for the rounding down, so the count stays
    // within the limit.
    const qint64 step = records <= 65535 ? 1 : records / 65535 + 1;
    target->resetBar2(int(records <= 65535 ? records : 65535));
    // The callback keeps the bare pointer, so the target has to outlive the builds made with this
    // table.
    table.setBuildProgress([target] { target->SHOWPROGRESS(); }, step);
}

// What a run over several tables gives: -1 when a table was not available,
// 0 when a table with orders was not built, otherwise 1.
int combinedBuildResult(int sofar, int result, bool hasOrders) {
    // A failure sticks: with sofar 0 a later result of 1 still gives 0, and -1 outranks both.
    // hasOrders tells a real failure from a table that has no orders, for which
    // VELTOCREATEORDERTAGS also returns 0.
    if (sofar < 0 || result < 0)
        return -1;
    return hasOrders && result == 0 ? 0 : sofar;
}

} // namespace

bool dbfStructureMismatchFound() {
    return g_structureMismatch;
}

// Opening each file exclusively is the test itself, so a single workstation with the file open is
// enough to fail it. The first busy file ends the check with the caller's message or, when that is
// empty, the standard one.
bool VELTOCHECKUSERACTIVITY(QWidget*, const QString& folder, const QString& message) {
    const QString text =
        !message.isEmpty()
            ? message
            : maintenanceLines({QStringLiteral("Κάποιος χρήστης απασχολεί αρχεία"),
                      QStringLiteral("Βεβαιωθείτε ότι όλοι οι χρήστες είναι εκτός προγράμματος"),
                      QStringLiteral("και ξαναεπιχειρήστε...")},
                     {QStringLiteral("There is a user working on data files"),
                      QStringLiteral("Be sure that all users are out of the application"),
                      QStringLiteral("and try again...")});
    // A blank folder means the program's own data path, resolved by dbfFilePath. A given one gets
    // its closing slash here, so "data" becomes "data/" before the file name is added.
    QString base = folder.trimmed();
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        const QString path = base.isEmpty() ? dbfFilePath(entry.dbfFile, QStringLiteral(".DBF"))
                                            : base + entry.dbfFile.trimmed() + QStringLiteral(".DBF");
        // A data file that is not there is nobody's work: the checks that
        // need every file say what is missing in their own words.
        if (!QFileInfo::exists(path))
            continue;
        DbfTable table;
        if (!openFreeTable(table, path)) {
            VELTOWARNINGBOX(text);
            return false;
        }
    }
    return true;
}

// Only the file decides; the title is accepted but not used, and the report language passes both.
bool VELTOCHECKTABLE(const QString&, const QString& file) {
    return QFileInfo::exists(dbfFilePath(file, QStringLiteral(".DBF")));
}

// The result holds dictionary numbers from 1: if only the third file is missing the list is {3},
// which VELTOCREATEALLMISSINGTABLES takes as it is.
QList<int> VELTOCHECKALLTABLES() {
    QList<int> missing;
    for (int t = 1; t <= AppDbfDataDictionary.size(); ++t)
        if (!VELTOCHECKTABLE(AppDbfDataDictionary.at(t - 1).title, AppDbfDataDictionary.at(t - 1).dbfFile))
            missing << t;
    return missing;
}

bool VELTOCHECKINDEX(const QString& orderName) {
    // True whenever NTX files are not in use, since no such file is expected then; VELTOCHECKORDER
    // covers the CDX files.
    return !dbfUsesNtxFiles() || QFileInfo::exists(dbfFilePath(orderName, QStringLiteral(".NTX")));
}

bool VELTOCHECKORDER(const QString& file, int orders) {
    if (!QFileInfo::exists(dbfFilePath(file, QStringLiteral(".CDX"))))
        return false;
    // The table opens its own CDX file: one that is damaged or does not fit
    // the table fails to open and counts as missing.
    DbfTable table;
    if (!table.open(dbfFilePath(file, QStringLiteral(".DBF")), DbfTable::OpenMode::Shared, true))
        return false;
    // The count must match exactly, so an extra tag fails the check just as a missing one does.
    return table.orderCount() == orders;
}

// Gives pairs of table and order number, which VELTOCREATEALLMISSINGINDEXES uses to rebuild. The
// test differs by index kind: NTX files are tried one by one, a CDX file as a whole.
DbfMissingIndexes VELTOCHECKALLINDEXES() {
    DbfMissingIndexes missing;
    const bool ntx = dbfUsesNtxFiles();
    for (int t = 1; t <= AppDbfDataDictionary.size(); ++t) {
        const DbfDictionaryEntry& entry = AppDbfDataDictionary.at(t - 1);
        if (ntx) {
            // An NTX file there opens with its table, or counts as missing: one
            // that is damaged or no longer holds a key for every record (a
            // record added without it) would list part of the table.
            DbfTable table;
            // If the table itself does not open, only the presence of its NTX files can be judged,
            // so the opening test below is skipped.
            const bool opened = table.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")),
                                           DbfTable::OpenMode::Shared, true);
            for (int o = 1; o <= entry.orders.size(); ++o) {
                const std::optional<QString>& name = entry.orders.at(o - 1).name;
                // An order without a name has no file of its own to look for and is not listed.
                if (name && (!VELTOCHECKINDEX(*name) ||
                             (opened && !table.openIndex(dbfFilePath(*name, QStringLiteral(".NTX"))))))
                    missing.append({t, o});
            }
        } else if (!entry.orders.isEmpty() && !VELTOCHECKORDER(entry.dbfFile, int(entry.orders.size()))) {
            // One pair stands for the whole table, whatever its number of tags, because
            // VELTOCREATEORDERTAGS rebuilds them together and takes no order number.
            missing.append({t, 1});
        }
    }
    return missing;
}

bool VELTOCREATETABLE(const QString& title, const QString& file, const QList<DbfDictionaryField>& fields) {
    // A temporary entry that carries only the fields, so that its structure() can turn them into
    // what DbfTable::create needs.
    DbfDictionaryEntry entry;
    entry.fields = fields;
    // New data files are made for the OEM character set, as the DOS programs read them.
    DbfError error;
    if (DbfTable::create(dbfFilePath(file, QStringLiteral(".DBF")), entry.structure(),
                         dbfsettings::formatOfDriver(dbfsettings::defaultDriver()), DbfCodePage::Cp737, &error))
        return true;
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το Αρχείο ") + title + QStringLiteral(" Δεν Δημιουργήθηκε"),
                                   QStringLiteral("The ") + title + QStringLiteral(" data file was not created")) +
                    CR + GLT(error.texts()));
    return false;
}

void VELTOCREATEALLMISSINGTABLES(const QList<int>& missing) {
    // Numbers outside the dictionary are skipped. A table that cannot be created shows its own
    // warning and the loop goes on with the next.
    for (const int t : missing)
        if (const DbfDictionaryEntry* entry = dictionaryEntryAt(t))
            VELTOCREATETABLE(entry->title, entry->dbfFile, entry->fields);
}

// Rebuilds one NTX file: 1 when built, 0 when the numbers are out of range or the build failed, -1
// when the data file could not be taken exclusively. Callers stop their run on -1 but go on after
// 0.
int VELTOCREATEINDEX(int t, int o, DbfMaintenanceProgress* target) {
    const DbfDictionaryEntry* entry = dictionaryEntryAt(t);
    if (!entry || o < 1 || o > entry->orders.size())
        return 0;
    const QString title = entry->title;
    const QString name = entry->orders.at(o - 1).name.value_or(QString()).trimmed();
    const QString ntx = dbfFilePath(name, QStringLiteral(".NTX"));
    // When the old file cannot be removed the user is told, and the build is still tried.
    if (QFileInfo::exists(ntx) && !QFile::remove(ntx))
        indexNotDeleted(name + QStringLiteral(".NTX"), title);
    DbfTable table;
    if (!openFreeTable(table, dbfFilePath(entry->dbfFile, QStringLiteral(".DBF")))) {
        indexesNotAvailable(title);
        return -1;
    }
    followIndexBuild(table, target);
    if (target)
        target->setMonitor(greekOrEnglish(QStringLiteral("Αναδιοργάνωση Αρχείου "), QStringLiteral("Reindexing File ")) +
                           name + QStringLiteral(".NTX"));
    // The index counts as built only once it has also been flushed; a failure of either step leads
    // to the warning below.
    if (table.createIndex(ntx, entry->orders.at(o - 1).key) && table.flush())
        return 1;
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το Index ") + name + QStringLiteral(" Του Αρχείου ") + title +
                                       QStringLiteral(" Δεν Δημιουργήθηκε"),
                                   QStringLiteral("The ") + name + QStringLiteral(" index file, of the ") + title +
                                       QStringLiteral(" data file was not created")) +
                    CR + GLT(table.error().texts()));
    return 0;
}

// Rebuilds the whole CDX file of a table from its dictionary orders, since the tags share one
// file. Returns 1 when all tags were built, -1 when the data file could not be taken exclusively,
// and 0 for a failed tag, an unknown table or one without orders.
int VELTOCREATEORDERTAGS(int t, DbfMaintenanceProgress* target) {
    const DbfDictionaryEntry* entry = dictionaryEntryAt(t);
    if (!entry)
        return 0;
    const QString title = entry->title;
    const QString file = entry->dbfFile.trimmed();
    const QString cdx = dbfFilePath(file, QStringLiteral(".CDX"));
    if (QFileInfo::exists(cdx) && !QFile::remove(cdx))
        indexNotDeleted(file + QStringLiteral(".CDX"), title);
    // A data file that differs from its entry is noted; its tags are still
    // built from the fields it has, and a tag its fields cannot give fails
    // the table (the status then shows its index as missing).
    if (DIFFERENCESINSTRUCTURE(*entry) != 1)
        g_structureMismatch = true;
    DbfTable table;
    if (!openFreeTable(table, dbfFilePath(file, QStringLiteral(".DBF")))) {
        indexesNotAvailable(title);
        return -1;
    }
    if (target)
        target->resetBar2(int(entry->orders.size()));
    for (const DbfDictionaryOrder& order : entry->orders) {
        const QString tag = order.name.value_or(QString()).trimmed();
        if (target)
            target->setMonitor(greekOrEnglish(QStringLiteral("Αναδιοργάνωση Tag ") + tag + QStringLiteral(" του αρχείου "),
                                              QStringLiteral("Reindexing Tag ") + tag + QStringLiteral(" of index ")) +
                               file + QStringLiteral(".CDX"));
        if (!table.createIndex(cdx, order.key, tag)) {
            VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το OrderTag ") + tag + QStringLiteral(" Του Αρχείου ") +
                                               title + QStringLiteral(" Δεν Δημιουργήθηκε"),
                                           QStringLiteral("Τhe ") + tag + QStringLiteral(" order tag, of the ") + title +
                                               QStringLiteral(" data file was not created")) +
                            CR + GLT(table.error().texts()));
            // Closed first, so that the table no longer holds the CDX file when it is removed. The
            // error texts were read above, before the close.
            table.close();
            // Half a compound file is no index: it goes, and the status shows it missing.
            QFile::remove(cdx);
            return 0;
        }
        if (target)
            target->advanceBar2();
    }
    table.close();
    // A table without orders ends in 0 although nothing went wrong; combinedBuildResult needs
    // hasOrders to see the difference.
    return entry->orders.isEmpty() ? 0 : 1;
}

int VELTOCREATEALLMISSINGINDEXES(const DbfMissingIndexes& missing, DbfMaintenanceProgress* target) {
    if (target)
        target->resetBar1(target->NNUMBEROFMISSINGNTX());
    // An empty list gives 0, as nothing was built. Otherwise the run starts at 1 and each failure
    // can only lower it.
    int result = missing.isEmpty() ? 0 : 1;
    for (const auto& [t, o] : missing) {
        const int built = dbfUsesNtxFiles() ? VELTOCREATEINDEX(t, o, target) : VELTOCREATEORDERTAGS(t, target);
        // hasOrders is true here because each listed pair stands for an order that should exist.
        result = combinedBuildResult(result, built, true);
        // A data file that cannot be taken ends the run, and -1 is returned; an index that merely
        // failed leaves 0 and the rest are still tried.
        if (built < 0)
            break;
        if (target)
            target->advanceBar1();
    }
    return result;
}

int VELTOCREATEALLINDEXES(DbfMaintenanceProgress* target) {
    if (target)
        target->resetBar1(target->NNUMBEROFOVERALLNTX() + target->NNUMBEROFDKFILES());
    int result = 0;
    bool any = false;
    for (int t = 1; t <= AppDbfDataDictionary.size(); ++t) {
        const DbfDictionaryEntry& entry = AppDbfDataDictionary.at(t - 1);
        // The result stays 0 until the first table with orders and then starts at 1. The flag lets
        // this happen once only, or a later table would wipe out an earlier failure. Four tables
        // (no orders, built, failed, built) give 0, 1, 0, 0.
        if (!any && !entry.orders.isEmpty()) {
            any = true;
            result = 1;
        }
        if (dbfUsesNtxFiles()) {
            for (int o = 1; o <= entry.orders.size(); ++o) {
                const int built = VELTOCREATEINDEX(t, o, target);
                result = combinedBuildResult(result, built, true);
                if (built < 0)
                    return -1;
                if (target)
                    target->advanceBar1();
            }
        } else {
            const int built = VELTOCREATEORDERTAGS(t, target);
            // Here a table may have no orders, so the real state is passed and its 0 does not
            // spoil the result.
            result = combinedBuildResult(result, built, !entry.orders.isEmpty());
            if (built < 0)
                return -1;
            if (target)
                target->advanceBar1();
        }
    }
    return result;
}

bool VELTODELETEALLINDEXES(DbfMaintenanceProgress* target) {
    // With NTX files there is nothing to do at this point, because VELTOCREATEINDEX removes each
    // old file just before it builds the new one.
    if (dbfUsesNtxFiles())
        return true;
    if (target)
        target->resetBar1(target->NNUMBEROFOVERALLNTX());
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        const QString file = entry.dbfFile.trimmed();
        if (target)
            target->setMonitor(greekOrEnglish(QStringLiteral("Διαγραφή Αρχείου Δεικτών "),
                                              QStringLiteral("Deleting Index File ")) +
                               file + QStringLiteral(".CDX"));
        const QString cdx = dbfFilePath(file, QStringLiteral(".CDX"));
        // A CDX file that does not exist counts as deleted. The first one that cannot be removed
        // ends the run with false, and those already deleted stay deleted.
        if (QFileInfo::exists(cdx) && !QFile::remove(cdx)) {
            indexNotDeleted(file + QStringLiteral(".CDX"), entry.title);
            return false;
        }
        if (target)
            target->advanceBar1();
    }
    return true;
}

bool VELTOPACKALLFILES(DbfMaintenanceProgress* target) {
    // With NTX files no packing is done and the answer is still true, so true does not by itself
    // mean that the files were packed.
    if (dbfUsesNtxFiles())
        return true;
    if (target)
        target->resetBar1(int(AppDbfDataDictionary.size()));
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        DbfTable table;
        // PACK drops the records marked as deleted and renumbers the rest, so no other workstation
        // may have the file open. The first file that is not free ends the run; the ones before it
        // are already packed.
        if (!openFreeTable(table, dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")))) {
            dataFileNotAvailable(entry.title, "Δεν μπορώ να εκτελέσω την διαδικασία PACK", "The PACK cannot be performed");
            return false;
        }
        if (target) {
            target->advanceBar1();
            target->setMonitor(greekOrEnglish(QStringLiteral("Pack του αρχείου "), QStringLiteral("Packing File ")) +
                               entry.title);
        }
        if (!table.pack() || !table.flush()) {
            VELTOWARNINGBOX(GLT(table.error().texts()));
            return false;
        }
    }
    return true;
}

namespace {

// At most this many records are named per data file; the rest are counted.
constexpr int kNamedMemoFaults = 20;

// Both languages are built line by line in parallel, and maintenanceLines then shows one of them,
// so a line added to one list needs its partner in the other.
void memoFaultsFound(const QString& title, const QString& memoPath, const QList<DbfMemoFault>& faults) {
    QStringList greek{QStringLiteral("Το αρχείο memo ") + memoPath + QStringLiteral(" του αρχείου ") + title +
                      QStringLiteral(" είναι κομμένο ή κατεστραμμένο:")};
    QStringList english{QStringLiteral("The memo file ") + memoPath + QStringLiteral(" of the ") + title +
                        QStringLiteral(" data file is cut short or damaged:")};
    // With 23 faults the first 20 are named and the closing line says "and 3 more". With 20 or
    // fewer, mid returns them all and that line is left out.
    for (const DbfMemoFault& fault : faults.mid(0, kNamedMemoFaults)) {
        const QString record = QString::number(fault.recno);
        greek << QStringLiteral("Εγγραφή ") + record + QStringLiteral(", πεδίο ") + fault.field +
                     (fault.pastEnd ? QStringLiteral(": το memo φτάνει πέρα από το τέλος του αρχείου")
                                    : QStringLiteral(": το memo δεν διαβάζεται"));
        english << QStringLiteral("Record ") + record + QStringLiteral(", field ") + fault.field +
                       (fault.pastEnd ? QStringLiteral(": the memo reaches past the end of the file")
                                      : QStringLiteral(": the memo does not read"));
    }
    if (faults.size() > kNamedMemoFaults) {
        const QString more = QString::number(faults.size() - kNamedMemoFaults);
        greek << QStringLiteral("και ") + more + QStringLiteral(" ακόμη");
        english << QStringLiteral("and ") + more + QStringLiteral(" more");
    }
    VELTOWARNINGBOX(maintenanceLines(greek, english));
}

} // namespace

// Goes through all tables even after a fault, so one run reports each damaged memo file it meets;
// false means at least one was found.
bool VELTOCHECKMEMOS(DbfMaintenanceProgress* target) {
    if (target)
        target->resetBar1(int(AppDbfDataDictionary.size()));
    bool sound = true;
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        if (target) {
            target->advanceBar1();
            target->setMonitor(greekOrEnglish(QStringLiteral("Ελεγχος memo του αρχείου "),
                                              QStringLiteral("Checking the memos of ")) +
                               entry.title);
        }
        DbfTable table;
        if (!table.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), DbfTable::OpenMode::Shared, true)) {
            // A memo file that will not open at all is named by the open.
            if (table.status() == DbfStatus::BadMemo) {
                VELTOWARNINGBOX(GLT(table.error().texts()));
                sound = false;
            }
            // A table that does not open for another reason, such as a missing data file, is
            // passed over and leaves the result as it was.
            continue;
        }
        // The faults and the path are taken while the table is open. It is closed before the
        // warning, so the file is not held while the message waits for the user.
        const QList<DbfMemoFault> faults = table.memoFaults();
        const QString memoPath = table.memoPath();
        table.close();
        if (!faults.isEmpty()) {
            memoFaultsFound(entry.title, memoPath, faults);
            sound = false;
        }
    }
    return sound;
}

namespace {

// The checks that only read are callable by name from the report language;
// the functions that write files are not, as that language reads only.
const bool dbfMaintenanceRegistered = [] {
    using report::registerFunction;
    // The functions are registered while the program's static objects are set up. Missing
    // arguments do no harm to the conversions: value() gives an invalid QVariant, which reads as
    // an empty text or 0.
    bool ok = registerFunction(QStringLiteral("VELTOCHECKTABLE"), 2, [](const QVariantList& a) -> QVariant {
        return VELTOCHECKTABLE(a.value(0).toString(), a.value(1).toString());
    });
    // &= evaluates its right side even when ok is already false, so one failed registration does
    // not keep the others from being tried.
    ok &= registerFunction(QStringLiteral("VELTOCHECKINDEX"), 1, [](const QVariantList& a) -> QVariant {
        return VELTOCHECKINDEX(a.value(0).toString());
    });
    ok &= registerFunction(QStringLiteral("VELTOCHECKORDER"), 2, [](const QVariantList& a) -> QVariant {
        return VELTOCHECKORDER(a.value(0).toString(), a.value(1).toInt());
    });
    ok &= registerFunction(QStringLiteral("VELTOCHECKALLTABLES"), 0, [](const QVariantList&) -> QVariant {
        // The report gets the number of missing tables, not the list, passed as a double; the
        // index check below does the same with its pairs.
        return double(VELTOCHECKALLTABLES().size());
    });
    ok &= registerFunction(QStringLiteral("VELTOCHECKALLINDEXES"), 0, [](const QVariantList&) -> QVariant {
        return double(VELTOCHECKALLINDEXES().size());
    });
    // Four arguments are declared, but only the second, the index file, is used.
    ok &= registerFunction(QStringLiteral("DBORDERINFO"), 4, [](const QVariantList& a) -> QVariant {
        // The order count of an index file (the one question of it the program asks).
        return double(DbfTable::indexOrderCount(a.value(1).toString()));
    });
    return ok;
}();

} // namespace
