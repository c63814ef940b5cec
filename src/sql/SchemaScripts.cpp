#include "sql/SchemaScripts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

QString& scriptRoot() {
    static QString root;
    return root;
}

QString folderOf(const QString& dialectFolder) {
    const QString root = scriptRoot().isEmpty() ? QStringLiteral(":/schema") : scriptRoot();
    return root + QLatin1Char('/') + dialectFolder;
}

// The folder's script files by level: only plain numbered names are scripts
// ("0007.sql", "100.sql"); no other file of the folder, and nothing that names
// a path, is ever run. By number, not by name: "99.sql" runs before "100.sql".
QList<QPair<int, QString>> numberedFiles(const QString& dialectFolder) {
    QList<QPair<int, QString>> numbered;
    for (const QString& file : QDir(folderOf(dialectFolder)).entryList(QDir::Files)) {
        const QStringView number = QStringView(file).chopped(std::min<qsizetype>(file.size(), 4));
        const bool digits = !number.isEmpty() && number.size() <= 9 &&
                            std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits && file.endsWith(QLatin1String(".sql")))
            numbered.append({number.toInt(), file});
    }
    std::sort(numbered.begin(), numbered.end());
    return numbered;
}

} // namespace

namespace SchemaScripts {

QStringList split(const QString& text) {
    static const QRegularExpression dollarTag(QStringLiteral("\\$(?:[A-Za-z_][A-Za-z_0-9]*)?\\$"));
    QStringList statements;
    QString current;
    QString openTag; // the dollar quote a body of several lines is inside
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (openTag.isEmpty() &&
            (trimmed.startsWith(QStringLiteral("--")) || (trimmed.isEmpty() && current.isEmpty())))
            continue;
        current += line + QLatin1Char('\n');
        for (auto tags = dollarTag.globalMatch(line); tags.hasNext();) {
            const QString tag = tags.next().captured();
            if (openTag.isEmpty())
                openTag = tag;
            else if (tag == openTag)
                openTag.clear();
        }
        if (openTag.isEmpty() && trimmed.endsWith(QLatin1Char(';'))) {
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

QList<SchemaScript> load(const QString& dialectFolder) {
    QList<SchemaScript> scripts;
    for (const auto& [level, file] : numberedFiles(dialectFolder)) {
        const QString path = folderOf(dialectFolder) + QLatin1Char('/') + file;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        // A script saved as UTF-16 (its mark, or the zero bytes of its
        // letters) is read as such; anything else as UTF-8.
        const QByteArray bytes = in.readAll();
        const bool unicode = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0');
        const QString text = unicode ? QStringDecoder(QStringDecoder::Utf16)(bytes) : QString::fromUtf8(bytes);
        scripts << SchemaScript{level, split(text), unicode, path};
    }
    return scripts;
}

void setRoot(const QString& root) {
    scriptRoot() = root;
}

int latestLevel(const QString& dialectFolder) {
    // From the names alone: every start asks, and reading and splitting the
    // scripts is needed only when one is to run.
    const QList<QPair<int, QString>> numbered = numberedFiles(dialectFolder);
    return numbered.isEmpty() ? 0 : numbered.last().first;
}

int levelColumnOf(const QStringList& versionColumns) {
    const auto position = [&](QLatin1String name) {
        for (int i = 0; i < versionColumns.size(); ++i)
            if (versionColumns.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int own = position(QLatin1String("SchemaLevel"));
    return own >= 0 ? own : position(QLatin1String("Build"));
}

} // namespace SchemaScripts
