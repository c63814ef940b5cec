/*
 * Compares, copies and empties DBF tables, and looks up the type of a remote table. Field lists
 * are compared by upper-case name, and values are then written to whatever position the name has
 * in the target. The single-record copy only fills the target's pending values, while the
 * whole-table copy appends and commits record by record. That loop shares the global GLCONTINUE
 * with the progress window, which is how a cancel reaches it.
 */
#include "framework/DbfTableUtilities.h"

#include <memory>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ProgressSteps.h"
#include "framework/DbfServer.h"

namespace {

// Upper case makes the later contains checks ignore the case of the names.
QStringList fieldNamesOf(const VELTODBSERVER& table) {
    QStringList names;
    for (int i = 1; i <= table.fieldCount(); ++i)
        names << table.fieldName(i).toUpper();
    return names;
}

void showMismatch(const DbfFieldMismatch& mismatch) {
    QString text = greekOrEnglish(QStringLiteral("Οι πίνακες δεν έχουν τα ίδια πεδία"),
                                  QStringLiteral("The tables do not have the same fields"));
    if (!mismatch.missingInTarget.isEmpty())
        text += CR +
                greekOrEnglish(QStringLiteral("Λείπουν από τον προορισμό: "),
                               QStringLiteral("Missing in the target: ")) +
                mismatch.missingInTarget.join(QStringLiteral(", "));
    if (!mismatch.missingInSource.isEmpty())
        text += CR +
                greekOrEnglish(QStringLiteral("Λείπουν από την πηγή: "),
                               QStringLiteral("Missing in the source: ")) +
                mismatch.missingInSource.join(QStringLiteral(", "));
    MSGBOX(cautionHeading(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

} // namespace

DbfFieldMismatch dbfFieldMismatch(const VELTODBSERVER& source, const VELTODBSERVER& target) {
    const QStringList from = fieldNamesOf(source);
    const QStringList to = fieldNamesOf(target);
    DbfFieldMismatch mismatch;
    for (const QString& name : from)
        if (!to.contains(name))
            mismatch.missingInTarget << name;
    for (const QString& name : to)
        if (!from.contains(name))
            mismatch.missingInSource << name;
    return mismatch;
}

// Source values typed but not yet committed are copied too, because fieldGet prefers them. They
// land in the target's pending values, so the caller must have the target on a record and commit
// afterwards.
DbfFieldMismatch VELTORECORDCOPY(const VELTODBSERVER& source, VELTODBSERVER& target) {
    for (int i = 1; i <= source.fieldCount(); ++i) {
        const int pos = target.fieldPos(source.fieldName(i));
        if (pos > 0)
            target.fieldPut(pos, source.fieldGet(i));
    }
    return dbfFieldMismatch(source, target);
}

void showZapFailedMessage() {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QStringLiteral("Η διαγραφή όλων των εγγραφών απέτυχε") + CR +
                              QStringLiteral("Το αρχείο χρησιμοποιείται από κάποιον άλλο"),
                          QStringLiteral("Deleting all records has failed") + CR +
                              QStringLiteral("The file is in use by someone else")),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

bool VELTOZAPDBF(const QString& tableClass) {
    std::unique_ptr<VELTODBSERVER> table(createDbfTable(tableClass));
    bool zapped = false;
    if (table) {
        // The class opened its file shared; emptying needs it alone.
        const QString path = table->table().path();
        // Our own shared opening would stand in the way of the exclusive one, so it is closed
        // first; the path was copied beforehand for the reopening.
        table->close();
        // zap runs only once the exclusive opening has succeeded. The file is closed again when
        // the table object is destroyed on return.
        zapped = table->open(path, DbfTable::OpenMode::Exclusive) && table->table().zap();
    }
    if (!zapped)
        showZapFailedMessage();
    return zapped;
}

bool VELTOSERVER2DBFAPPEND(VELTODBSERVER& source, VELTODBSERVER& target, ProgressSteps* progress) {
    // Clears a cancel left over from an earlier run, which would otherwise end the loop before its
    // first record.
    GLCONTINUE = true;
    const DbfFieldMismatch mismatch = dbfFieldMismatch(source, target);
    if (!mismatch.empty()) {
        showMismatch(mismatch);
        return false;
    }
    // Positions are looked up once instead of for each record. If the source's first field stands
    // third in the target, entry 0 holds 3.
    QList<int> targetPos;
    for (int i = 1; i <= source.fieldCount(); ++i)
        targetPos << target.fieldPos(source.fieldName(i));
    if (progress) {
        // Counting walks the whole source, so it is done only when there is progress to show.
        progress->setTotalSteps(source.RECORDCOUNT());
        progress->showBarAndCancel();
    }
    for (source.goTop(); GLCONTINUE && !source.eof(); source.skip(1)) {
        if (progress) {
            progress->advance();
            // Tested again after advance, so that a cancel arriving there takes effect before
            // another record is appended.
            if (!GLCONTINUE)
                break;
        }
        if (!target.append())
            return false;
        for (int i = 1; i <= source.fieldCount(); ++i)
            target.fieldPut(targetPos.at(i - 1), source.fieldGet(i));
        // Each record is committed before the next append, because append drops pending values. A
        // failure here ends the copy and leaves the earlier records in place.
        if (!target.commit())
            return false;
    }
    return GLCONTINUE;
}

// The first matching row wins, so a derived class that needs its own type must be listed ahead of
// its base. The answer is -1 for a null table or one that matches no row.
int GETREMOTETABLETYPE(const QObject* table) {
    if (!table)
        return -1;
    const QString className = QString::fromLatin1(table->metaObject()->className());
    for (const RemoteTable& row : std::as_const(AppRemoteTables))
        if (ClassRegistry::derivesFrom(className, row.tableClass))
            return row.type;
    return -1;
}

bool ISREMOTETABLEMASTER(const QObject* table) {
    return GETREMOTETABLETYPE(table) == 1;
}
