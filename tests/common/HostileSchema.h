// Code planted in an embedded database's file by someone other than the
// program: each kind calls the SQLite ODBC driver's blob_export(data, file),
// which would write `marker` as the user when it runs.
#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testenv {

// The kinds of schema object that run code of their own.
inline const char* const kHostileKinds[] = {"trigger", "view", "check", "default", "index"};

// Writes into the database file `file` (no connection of the program open on
// it) an object of `kind` whose code writes `marker`.
inline void plantInSqliteFile(const QString& file, const QString& kind, const QString& marker) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    // The driver's function stands in here, marked deterministic so that an
    // index may name it (a file made by hand may say anything).
    sqlite3_create_function(
        db, "blob_export", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_int(context, 1); },
        nullptr, nullptr);
    const QString call = QStringLiteral("blob_export(x'4f', '%1')").arg(marker);
    QString sql;
    if (kind == QLatin1String("trigger"))
        sql = QStringLiteral(
                  "CREATE TRIGGER hostile_trigger AFTER INSERT ON Asthen BEGIN SELECT %1; END")
                  .arg(call);
    else if (kind == QLatin1String("view"))
        sql = QStringLiteral("CREATE VIEW hostile_view AS SELECT %1 AS x").arg(call);
    else if (kind == QLatin1String("index"))
        sql = QStringLiteral("CREATE INDEX hostile_index ON Asthen (%1)").arg(call);
    if (!sql.isEmpty()) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << error;
        sqlite3_free(error);
    } else {
        // A constraint or a default is part of the table's own definition.
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'Asthen'", -1, &read,
                           nullptr);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        QString table =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
        if (kind == QLatin1String("check"))
            table.insert(table.lastIndexOf(QLatin1Char(')')),
                         QStringLiteral(", CHECK (%1 >= 0)").arg(call));
        else
            table.replace(QStringLiteral("AFather VARCHAR(10)"),
                          QStringLiteral("AFather VARCHAR(10) DEFAULT (%1)").arg(call));
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE sqlite_master SET sql = ? WHERE name = 'Asthen'", -1, &write,
                           nullptr);
        const QByteArray text = table.toUtf8();
        sqlite3_bind_text(write, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(write);
        sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
}

} // namespace testenv
