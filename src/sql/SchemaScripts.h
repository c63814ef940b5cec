// The versioned schema scripts: resources/schema/<dialect>/<N>.sql (any number
// of digits, run by number), one per
// schema level. A script's statements end with a semicolon at the end of a
// line; lines starting with "--" are comments. A dollar-quoted body ($$ ...
// $$, $tag$ ... $tag$) may take several lines: inside it nothing ends the
// statement and every line is kept. No script holds a path of one
// workstation: the backup folder is each workstation's own setting.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct SchemaScript {
    int level = 0;
    QStringList statements;
    bool unicode = false; // the file was UTF-16 text
    QString file;         // the script's file, as it was read
};

namespace SchemaScripts {

// The scripts of a dialect folder ("sqlite", "postgresql") in level order.
QList<SchemaScript> load(const QString& dialectFolder);
// The highest level the program's scripts reach for that dialect.
int latestLevel(const QString& dialectFolder);
// Table Version keeps the database's level in its column SchemaLevel from
// this level on, and in Build the build of the program that last upgraded
// it; below this level Build held the level. Every reader of a database's
// level goes by levelColumnOf.
constexpr int kFirstLevelWithItsOwnColumn = 16;
// The position of the level among Version's column names (any case):
// SchemaLevel where it is there, else Build; -1 when neither is.
int levelColumnOf(const QStringList& versionColumns);
// Splits a script text into its statements.
QStringList split(const QString& text);
// Reads the dialect folders from `root` instead of the program's own
// resources (":/schema"); an empty text restores them. For tests of upgrades.
void setRoot(const QString& root);

} // namespace SchemaScripts
