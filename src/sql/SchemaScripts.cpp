#include "sql/SchemaScripts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QString textLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString& scriptRoot() {
    static QString root;
    return root;
}

QString folderOf(const QString& dialectFolder) {
    const QString root = scriptRoot().isEmpty() ? QStringLiteral(":/schema") : scriptRoot();
    return root + QLatin1Char('/') + dialectFolder;
}

} // namespace

namespace SchemaScripts {

QStringList split(const QString& text) {
    QStringList statements;
    QString current;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            statements << statement.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QList<SchemaScript> load(const QString& dialectFolder, const QString& backupDir) {
    QList<SchemaScript> scripts;
    static const QRegularExpression name(QStringLiteral("^(\\d{4})\\.sql$"));
    const QStringList files = QDir(folderOf(dialectFolder)).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const auto match = name.match(file);
        if (!match.hasMatch())
            continue;
        QFile in(folderOf(dialectFolder) + QLatin1Char('/') + file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(in.readAll());
        text.replace(QStringLiteral("{BACKUP_DIR}"), textLiteral(backupDir));
        scripts << SchemaScript{match.captured(1).toInt(), split(text)};
    }
    return scripts;
}

void setRoot(const QString& root) {
    scriptRoot() = root;
}

int latestLevel(const QString& dialectFolder) {
    const QList<SchemaScript> scripts = load(dialectFolder);
    return scripts.isEmpty() ? 0 : scripts.last().level;
}

} // namespace SchemaScripts
