// Copies between tables: APPEND FROM, and the dBASE III to FoxPro memo conversion.
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

#include "platform/dbf/DbfTable.h"

// Copies rows one at a time from a source table to a target, passing each value from fieldGet to
// fieldPut. Appending pairs the fields by name and commits row by row, so rows committed before a
// failure stay, and the optional count says how many there were. Conversion fills a temporary
// table by field position instead, and renames it over the original only after the target has
// closed without error.
bool DbfTable::appendFrom(const QString& sourcePath, qint64* appended) {
    if (appended)
        *appended = 0;
    if (!requireWritable() || !commit())
        return false;
    DbfTable source;
    if (!source.open(sourcePath, OpenMode::Shared, true)) {
        m_error = source.error();
        return false;
    }
    source.setShowDeleted(m_showDeleted);
    // Target field -> source field, by name.
    QList<QPair<int, int>> pairs;
    // fieldPos gives 0 for a name the source lacks, so such a target field gets no pair and keeps
    // what append() gave it. Target NAME, CITY with source CITY, NAME gives the pairs (1,2) and
    // (2,1).
    for (int pos = 1; pos <= fieldCount(); ++pos)
        if (const int from = source.fieldPos(fieldName(pos)))
            pairs.append({pos, from});
    for (source.goTop(); !source.eof(); source.skip()) {
        if (!append())
            return false;
        for (const auto& [to, from] : std::as_const(pairs)) {
            const QVariant value = source.fieldGet(from);
            if (source.status() != DbfStatus::Ok) {
                m_error = source.error();
                return false;
            }
            if (!fieldPut(to, value))
                return false;
        }
        if (!commit())
            return false;
        if (appended)
            ++*appended;
    }
    // Reaching eof() does not prove that every row was read; the status tells a clean end from a
    // failed read.
    if (source.status() != DbfStatus::Ok) {
        m_error = source.error();
        return false;
    }
    return flush();
}

bool DbfTable::convertDbtToFpt(const QString& tablePath, DbfError* error) {
    DbfError failure;
    const auto done = [&](bool ok) {
        if (error)
            *error = failure;
        return ok;
    };
    DbfTable source;
    if (!source.open(tablePath, OpenMode::Exclusive, true)) {
        failure = source.error();
        return done(false);
    }
    if (source.format() == DbfFormat::FoxPro)
        return done(true);
    // The temporary table sits in the table's own directory because rename() cannot move a file
    // across file systems. The process id keeps two converting processes from sharing a name.
    const QString temporary = QFileInfo(tablePath).absolutePath() + QStringLiteral("/.convert-") +
                              QString::number(::getpid()) + QStringLiteral(".dbf");
    const QString temporaryMemo = memoPathFor(temporary, DbfFormat::FoxPro);
    QFile::remove(temporary);
    QFile::remove(temporaryMemo);
    const auto dropTemporary = [&] {
        QFile::remove(temporary);
        QFile::remove(temporaryMemo);
    };
    if (!create(temporary, source.structure(), DbfFormat::FoxPro, source.codePage(), &failure))
        return done(false);
    {
        DbfTable target;
        if (!target.open(temporary, OpenMode::Exclusive)) {
            failure = target.error();
            dropTemporary();
            return done(false);
        }
        // Deleted rows are copied too and marked again below, so record r of the source becomes
        // record r of the target.
        source.setShowDeleted(true);
        for (qint64 r = 1; r <= source.recCount(); ++r) {
            bool ok = source.goTo(r) && target.append();
            for (int pos = 1; ok && pos <= source.fieldCount(); ++pos) {
                const QVariant value = source.fieldGet(pos);
                ok = source.status() == DbfStatus::Ok && target.fieldPut(pos, value);
            }
            // The row is committed before it is marked deleted, and the chain stops at the first
            // step that fails.
            ok = ok && target.commit() && (!source.deleted() || target.deleteRecord());
            if (!ok) {
                failure = source.status() != DbfStatus::Ok ? source.error() : target.error();
                target.close();
                dropTemporary();
                return done(false);
            }
        }
        if (!target.close()) {
            failure = target.error();
            dropTemporary();
            return done(false);
        }
    }
    source.close();
    // The new memo file first, then the table over the old one; the old memo
    // file goes last, when nothing points at it any more.
    const QString memo = memoPathFor(tablePath, DbfFormat::FoxPro);
    const QString oldMemo = memoPathFor(tablePath, DbfFormat::DBase3);
    const bool hasMemo = QFile::exists(temporaryMemo);
    // A failed memo rename short-circuits the test, so the old table is not replaced by one whose
    // memo file is not in place.
    if ((hasMemo && std::rename(QFile::encodeName(temporaryMemo).constData(),
                                QFile::encodeName(memo).constData()) != 0) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(tablePath).constData()) != 0) {
        failure = dbfError(DbfStatus::WriteFailed,
                           QStringLiteral("Δεν αντικαταστάθηκε ο πίνακας ") + tablePath,
                           QStringLiteral("Could not replace the table ") + tablePath);
        dropTemporary();
        return done(false);
    }
    if (hasMemo)
        QFile::remove(oldMemo);
    return done(true);
}
