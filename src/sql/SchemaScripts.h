// The versioned schema scripts: resources/schema/<dialect>/<N>.sql (any number
// of digits, run by number), one per
// schema level. A script's statements end with a semicolon at the end of a
// line; lines starting with "--" are comments. No script holds a path of one
// workstation: the backup folder is each workstation's own setting.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct SchemaScript {
    int level = 0;
    QStringList statements;
};

namespace SchemaScripts {

// The scripts of a dialect folder ("sqlite", "postgresql") in level order.
QList<SchemaScript> load(const QString& dialectFolder);
// The highest level the program's scripts reach for that dialect.
int latestLevel(const QString& dialectFolder);
// The program's build number at a schema level: each level has a build of
// its own (level 14 is build 115), so a database of a newer level names the
// build that reaches it.
int buildOfLevel(int level);
// The version text of that build ("3.01.0115").
QString versionOfLevel(int level);
// The version text of this program: the build of the level its scripts reach.
QString programVersion();
// Splits a script text into its statements.
QStringList split(const QString& text);
// Reads the dialect folders from `root` instead of the program's own
// resources (":/schema"); an empty text restores them. For tests of upgrades.
void setRoot(const QString& root);

} // namespace SchemaScripts
