/*
 * Finds the next free number below a parent code and, in the storing functions, writes the new
 * node with it. treeLevel turns the level tables into positions, the VELTONEXT functions collect
 * the digits at those positions from the sorted codes under the parent, and proposal picks a
 * number from them. VELTOINSERTSQLTREENODE proposes again after a clash on the unique index, while
 * VELTOAPPENDDBFTREENODE proposes under a file lock. These functions answer an empty string when
 * no code results.
 */
#include "framework/TreeCodes.h"

#include <optional>

#include <QThread>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "sql/SqlExecute.h"
#include "sql/SqlRunningNumbers.h"
#include "sql/SqlSelect.h"

namespace {

// What a level of the layout gives for a node under a parent.
struct TreeLevel {
    QString prefix; // parent code and separator ("" at level 1)
    int prefixLength = 0;
    int digitStart = 1; // 1-based position of the level's digits in a full code
    int digits = 0;
    qint64 highest = 0;
};

// With separator ".", levels {1,2}, {3,3}, {6,4} and lengths 2, 5, 9, level 2 under "01" gives
// prefix "01.", prefixLength 2 + 1 = 3, digitStart 3 + 1 = 4, digits 3 - 1 = 2 and highest 99.
// Level 1 has no separator to subtract.
std::optional<TreeLevel> treeLevel(const CodeLevelLayout& levels, const QVector<int>& lengths,
                                   int level, const QString& separator, const QString& parentCode) {
    if (level < 1 || level > levels.size() || level > lengths.size())
        return std::nullopt;
    TreeLevel result;
    const int s = level == 1 ? 0 : int(separator.size());
    result.prefix = level == 1 ? QString() : parentCode.trimmed() + separator;
    result.prefixLength = level == 1 ? 0 : lengths.at(level - 2) + s;
    result.digitStart = levels.at(level - 1).first + s;
    result.digits = levels.at(level - 1).second - s;
    // Eighteen digits are the most for which highest can be built: the loop then reaches 10^18,
    // which fits a qint64, while 10^19 would overflow.
    if (result.digits < 1 || result.digits > 18)
        return std::nullopt;
    result.highest = 1;
    for (int i = 0; i < result.digits; ++i)
        result.highest *= 10;
    result.highest -= 1;
    return result;
}

// The number after the lowest run of codes starting at 1, or the number just
// below the lowest code in use; nullopt when none is left.
std::optional<qint64> chooseNumber(const QStringList& parts, qint64 highest) {
    if (parts.isEmpty())
        return 1;
    const QString firstPart = parts.first();
    // An empty first part counts as 1, and text that is not a number reads as 0, for which no
    // number is proposed.
    const qint64 first = isEmptyText(firstPart) ? 1 : firstPart.trimmed().toLongLong();
    if (first != 1)
        return first - 1 >= 1 ? std::optional<qint64>(first - 1) : std::nullopt;
    // Deeper descendants repeat their child's number, which is no gap.
    qint64 last = 1;
    // The parts must come in ascending order: 01, 02, 02, 04 leaves last at 2 when 4 breaks the
    // run, so 3 is proposed. A list starting at 05 never gets here and yields 4.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qint64 number = parts.at(i).trimmed().toLongLong();
        if (number > last + 1)
            break;
        last = number;
    }
    // With two digits a run up to 99 gives nullopt, since 100 exceeds highest.
    return last + 1 <= highest ? std::optional<qint64>(last + 1) : std::nullopt;
}

QString proposal(const QStringList& parts, const TreeLevel& level, bool english) {
    const std::optional<qint64> number = chooseNumber(parts, level.highest);
    if (!number) {
        treeCodeNoFreeCodeMessage(english);
        return {};
    }
    return LEADZERO(*number, level.digits);
}

} // namespace

void treeCodeNoFreeCodeMessage(bool english) {
    MSGBOX(english ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           english ? QStringLiteral("There are no other availiable codes...")
                   : QStringLiteral("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί..."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

QString VELTONEXTDBFTREECODE(const CodeLevelLayout& levels, const QVector<int>& lengths, int level,
                             const QString& separator, const DbfTableClass& tableClass, int order,
                             const QString& codeField, const QString& parentCode) {
    const std::optional<TreeLevel> tree = treeLevel(levels, lengths, level, separator, parentCode);
    if (!tree)
        return {};
    std::unique_ptr<DbfTable> table = tableClass ? tableClass() : nullptr;
    if (!table || !table->isOpen())
        return {};
    QStringList parts;
    table->setOrder(order);
    table->goTop();
    // The order must keep codes with one prefix together, as the loop ends at the first that
    // differs. At level 1 the prefix is empty and left(0) matches each code, so the walk goes on
    // to the end.
    if (table->seek(tree->prefix, true)) {
        for (; !table->eof(); table->skip()) {
            const QString code = table->fieldGet(codeField).toString();
            if (code.left(tree->prefixLength) != tree->prefix)
                break;
            // mid() counts from 0, digitStart from 1: of 01.02.001 at level 2, mid(3, 2) gives 02,
            // the child's number and not the grandchild's.
            parts << code.mid(tree->digitStart - 1, tree->digits);
        }
    }
    table->close();
    return proposal(parts, *tree, GLFORCEENGLISH);
}

QString VELTONEXTSQLTREECODE(const CodeLevelLayout& levels, const QVector<int>& lengths, int level,
                             const QString& separator, const QString& table, const QString& orderBy,
                             const QString& codeColumn, const QString& parentCode) {
    const std::optional<TreeLevel> tree = treeLevel(levels, lengths, level, separator, parentCode);
    if (!tree)
        return {};
    // Only the prefix is bound; the table, column and order texts become part of the statement as
    // they stand and so must be the program's own.
    const QString sql = QStringLiteral("SELECT SUBSTRING( ") + codeColumn + QStringLiteral(", ") +
                        QString::number(tree->digitStart) + QStringLiteral(", ") +
                        QString::number(tree->digits) + QStringLiteral(" ) AS ") + codeColumn +
                        QStringLiteral(" ") + CR + QStringLiteral("FROM ") + table +
                        QStringLiteral(" ") + CR + QStringLiteral("WHERE SUBSTRING( ") +
                        codeColumn + QStringLiteral(", 1, ") + QString::number(tree->prefixLength) +
                        QStringLiteral(" ) = ? ") + CR + QStringLiteral("ORDER BY ") + orderBy;
    SQLSelect select(sql, nullptr, {tree->prefix});
    if (!select.VELTOSQLEXECUTE()) {
        select.Close();
        return {};
    }
    QStringList parts;
    for (; !select.Eof(); select.Skip())
        parts << select.GETSQLDATA(1, QString()).toString();
    select.Close();
    const bool english = GNLANGUAGE != LANGUAGE_GREEK || GLFORCEENGLISH;
    return proposal(parts, *tree, english);
}

QString VELTOINSERTSQLTREENODE(const CodeLevelLayout& levels, const QVector<int>& lengths,
                               int level, const QString& separator, const QString& table,
                               const QString& orderBy, const QString& codeColumn,
                               const QString& parentCode, const QStringList& furtherColumns,
                               const QVariantList& furtherValues) {
    const std::optional<TreeLevel> tree = treeLevel(levels, lengths, level, separator, parentCode);
    if (!tree || furtherColumns.size() != furtherValues.size())
        return {};
    QString columns = codeColumn;
    QString marks = QStringLiteral("?");
    for (const QString& column : furtherColumns) {
        columns += QStringLiteral(", ") + column;
        marks += QStringLiteral(", ?");
    }
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") +
                           columns + QStringLiteral(" ) VALUES ( ") + marks + QStringLiteral(" )");
    // Each turn reads the codes again, so a number another workstation stored meanwhile is passed
    // over. The bound is inclusive, which gives one try more than VELTO_SQL_NEW_AA_ATTEMPTS.
    for (int attempt = 0; attempt <= VELTO_SQL_NEW_AA_ATTEMPTS; ++attempt) {
        const QString digits = VELTONEXTSQLTREECODE(levels, lengths, level, separator, table,
                                                    orderBy, codeColumn, parentCode);
        if (digits.isEmpty())
            return {};
        const QString code = tree->prefix + digits;
        SQLStatement statement(insert, nullptr, QVariantList{code} + furtherValues);
        bool taken = false;
        if (statement.executeAllowingUniqueViolation(&taken))
            return code;
        // A failure other than a taken code ends the attempts at once, with an empty answer.
        if (!taken)
            return {};
    }
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("Attempt Time Expired...")
                      : QStringLiteral("Ο χρόνος προσπάθειας έληξε..."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return {};
}

QString VELTOAPPENDDBFTREENODE(const CodeLevelLayout& levels, const QVector<int>& lengths,
                               int level, const QString& separator, const DbfTableClass& tableClass,
                               int order, const QString& codeField, const QString& parentCode) {
    const std::optional<TreeLevel> tree = treeLevel(levels, lengths, level, separator, parentCode);
    std::unique_ptr<DbfTable> table = tree && tableClass ? tableClass() : nullptr;
    if (!table || !table->isOpen())
        return {};
    // Another workstation appending a node holds the lock only for a moment.
    bool locked = false;
    // The wait blocks the thread for at most 50 pauses of 20 ms, about one second besides the lock
    // calls.
    for (int attempt = 0; attempt < 50 && !(locked = table->lockFile()); ++attempt)
        QThread::msleep(20);
    if (!locked) {
        VELTOWARNINGBOX(GLT(table->error().texts()));
        table->close();
        return {};
    }
    // The codes are read through a second table from tableClass, opened and closed inside the
    // call, while this one stays open with its lock.
    const QString digits = VELTONEXTDBFTREECODE(levels, lengths, level, separator, tableClass,
                                                order, codeField, parentCode);
    QString code = digits.isEmpty() ? QString() : tree->prefix + digits;
    // The chain stops at the first step that fails and the code is cleared, so a caller gets a
    // code only after the commit succeeded.
    if (!code.isEmpty() &&
        !(table->append() && table->fieldPut(codeField, code) && table->commit())) {
        VELTOWARNINGBOX(GLT(table->error().texts()));
        code.clear();
    }
    table->close();
    return code;
}
