/*
 * Rewrites telephone values in bulk, through one base dialog whose subclasses supply only the rule
 * in rewrite. UPDATEBUTTON picks the route: the SQL tables listed in AppSqlPhoneTables if there
 * are any, otherwise the DBF tables whose dictionary fields are marked as phones. The SQL route
 * changes all its tables in one transaction, while the DBF route commits record by record and
 * cannot be undone. Both collect their outcome in m_run, which report shows at the end. A stop
 * request is only a flag, set by reject and looked at by the running loops.
 */
#include "maintenance/dbf/PhoneConversion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "maintenance/DbfDataDictionary.h"
#include "maintenance/dbf/PhoneRules.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"

TOLVARIN_REGISTER_CLASS(DDPHONESCONVERT, QDialog, QWidget)
TOLVARIN_REGISTER_CLASS(DDPHONESCONVERT2, QDialog, QWidget)
TOLVARIN_REGISTER_CLASS(DDPHONESCONVERT3, QDialog, QWidget)
TOLVARIN_REGISTER_CLASS(DDZEROEDIT, QDialog, QWidget)

namespace {

// The number of consecutive key values covered by one SELECT, which bounds how many rows are held
// in memory at a time.
constexpr qint64 kPhoneKeyRange = 500;

// Surrounding blanks do not count as a change, so the padding of fixed-width fields alone does not
// cause a write.
bool phoneValueChanges(const QString& before, const QString& after) {
    return before.trimmed() != after.trimmed();
}

bool isPhoneField(const DbfDictionaryField& field) {
    return field.phone.value_or(false);
}

} // namespace

// The positions are 1-based, as EDITFIELDS and GETFIELDSFORCHANGE expect them: a phone field in
// the first dictionary entry gives 1, not 0.
QList<int> GETTABLESFORCHANGE() {
    QList<int> positions;
    for (int t = 1; t <= AppDbfDataDictionary.size(); ++t)
        if (std::any_of(AppDbfDataDictionary.at(t - 1).fields.begin(), AppDbfDataDictionary.at(t - 1).fields.end(),
                        isPhoneField))
            positions << t;
    return positions;
}

// Returns the trimmed, upper-case names of the phone fields in one table, or an empty list for a
// position outside the dictionary.
QStringList GETFIELDSFORCHANGE(int position) {
    QStringList names;
    if (position < 1 || position > AppDbfDataDictionary.size())
        return names;
    for (const DbfDictionaryField& field : AppDbfDataDictionary.at(position - 1).fields)
        if (isPhoneField(field))
            names << field.dbfName.trimmed().toUpper();
    return names;
}

PHONECONVERTDIALOG::PHONECONVERTDIALOG(const QString& resource, QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, resource);
    using DialogResource::control;
    m_total = control<QProgressBar>(this, QStringLiteral("PROGRESSTOTAL"));
    m_single = control<QProgressBar>(this, QStringLiteral("PROGRESSSINGLE"));
    m_progressNo = control<QLabel>(this, QStringLiteral("PROGRESSNO"));
    m_update = control<QPushButton>(this, QStringLiteral("UPDATEBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    QFont bold(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    m_progressNo->setFont(bold);
    if (const auto eye = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(eye->icon);
    // A range of 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would make Qt show its
    // busy animation.
    for (QProgressBar* bar : {m_total, m_single}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    connect(m_update, &QPushButton::clicked, this, &PHONECONVERTDIALOG::UPDATEBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &PHONECONVERTDIALOG::CANCELBUTTON);
    // Called from the base constructor, so it is this class's POSTINIT that runs, before any
    // subclass constructor body.
    POSTINIT();
}

void PHONECONVERTDIALOG::POSTINIT() {
    m_progressNo->hide();
}

void PHONECONVERTDIALOG::CANCELBUTTON() {
    reject();
}

// Escape, the close box and "Εξοδος" while a run goes on ask it to stop.
void PHONECONVERTDIALOG::reject() {
    // The dialog must stay open while UPDATEBUTTON is still on the call stack, so here the request
    // is only noted and the run ends at its next check.
    if (m_running) {
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

// The screen and the stop button follow the run.
void PHONECONVERTDIALOG::keepUp() {
    // User input is let through on purpose, otherwise the stop request could not arrive. It also
    // means other slots can run in the middle of a conversion, which is why UPDATEBUTTON tests
    // m_running.
    QCoreApplication::processEvents();
}

// Runs the whole conversion before returning, then reports and closes the dialog whatever the
// outcome. Counters and lists from an earlier run are cleared first.
void PHONECONVERTDIALOG::UPDATEBUTTON() {
    if (m_running)
        return;
    m_run = {};
    m_running = true;
    m_cancelRequested = false;
    m_update->setEnabled(false);
    const bool sql = !AppSqlPhoneTables.isEmpty();
    const QList<int> positions = sql ? QList<int>() : GETTABLESFORCHANGE();
    const int count = sql ? int(AppSqlPhoneTables.size()) : int(positions.size());
    // At least 1, so that an empty list does not give the bar a range of 0 to 0.
    m_total->setRange(0, qMax(1, count));
    m_total->setValue(0);
    odbc::Connection* connection = sql ? appSqlConnection() : nullptr;
    if (sql && !connection) {
        m_run.failure = QStringLiteral("no database connection");
    } else if (sql) {
        // Tables that cannot be read are named and left out before anything changes.
        QList<QStringList> readable;
        for (const QStringList& entry : std::as_const(AppSqlPhoneTables)) {
            // An entry is the table name, the key column and one or more phone columns, hence at
            // least three items. The names are joined into the SQL text and cannot be bound as
            // parameters, so each must be a plain identifier.
            bool plain = entry.size() >= 3;
            for (const QString& name : entry)
                plain = plain && isSqlIdentifier(name.trimmed());
            odbc::Statement probe(*connection);
            // The condition is never true, so no rows come back, but the server still has to
            // resolve the table and its columns.
            const bool opened = plain && probe.execute(QStringLiteral("SELECT ") + entry.mid(1).join(QStringLiteral(", ")) +
                                                       QStringLiteral(" FROM ") + entry.at(0) +
                                                       QStringLiteral(" WHERE 1 = 0"));
            if (opened)
                readable << entry;
            else
                m_run.notOpened << entry.value(0);
            probe.closeCursor();
            // Ends whatever the probe opened implicitly, before the explicit transaction for the
            // changes begins.
            connection->finishImplicit(opened);
        }
        // One transaction spans all the readable tables, so an error or a stop in the third table
        // also undoes the first two.
        connection->beginTransaction();
        bool ok = true;
        for (const QStringList& entry : std::as_const(readable)) {
            if (m_cancelRequested || !ok)
                break;
            m_total->setValue(m_total->value() + 1);
            // False means either an error or a stop; m_cancelRequested and m_run.failure tell them
            // apart afterwards.
            ok = EDITFIELDSSQL(entry);
        }
        m_run.cancelled = m_cancelRequested;
        if (ok && !m_run.cancelled) {
            if (!connection->commit())
                m_run.failure = connection->lastError().message();
        } else {
            connection->rollback();
            // Nothing remains changed after the rollback, so the count goes back to zero.
            m_run.changed = 0;
        }
    } else {
        for (const int position : positions) {
            // The DBF route looks at the flag only between tables. A table that has been started
            // is converted to its end, and its changes stay.
            if (m_cancelRequested)
                break;
            m_total->setValue(m_total->value() + 1);
            EDITFIELDS(position, GETFIELDSFORCHANGE(position));
        }
        m_run.cancelled = m_cancelRequested;
    }
    m_total->setValue(0);
    m_single->setValue(0);
    // The run counts as over before the message box opens, so closing the dialog from here on
    // works normally.
    m_running = false;
    m_update->setEnabled(true);
    report();
    QDialog::accept();
}

// Goes through the whole table once per phone field. A table that cannot be opened exclusively is
// listed for the report and skipped.
void PHONECONVERTDIALOG::EDITFIELDS(int position, const QStringList& fields) {
    if (position < 1 || position > AppDbfDataDictionary.size())
        return;
    const DbfDictionaryEntry& entry = AppDbfDataDictionary.at(position - 1);
    DbfTable table;
    m_single->setRange(0, qMax(1, int(fields.size())));
    m_single->setValue(0);
    if (!table.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), DbfTable::OpenMode::Exclusive)) {
        m_run.notOpened << entry.title;
        return;
    }
    for (const QString& name : fields) {
        m_single->setValue(m_single->value() + 1);
        // Events are handled once per field, so on a large table the window reacts only between
        // passes.
        keepUp();
        const int pos = table.fieldPos(name);
        // The dictionary may name a field that this file does not have; the remaining fields are
        // still converted.
        if (pos == 0)
            continue;
        const DbfField field = table.field(pos);
        for (table.goTop(); !table.eof(); table.skip()) {
            const QString before = table.fieldGet(pos).toString();
            const QString after = rewrite(before);
            if (!phoneValueChanges(before, after))
                continue;
            // The length is compared in bytes of the table's code page, because that is how the
            // field is stored. In a field of 10, a result of 10 digits fits, while one of 12 is
            // reported and the old value kept.
            if (dbfcodepage::encode(after, table.codePage()).size() > field.length) {
                m_run.tooLong << entry.title + QStringLiteral(", #") + QString::number(table.recNo()) +
                                     QStringLiteral(", ") + name + QStringLiteral(": ") + after;
                continue;
            }
            // Counts values, not records, and only those that were both stored and committed.
            if (table.fieldPut(pos, after) && table.commit())
                ++m_run.changed;
        }
    }
    table.flush();
    m_single->setValue(0);
}

// Converts one SQL table inside the transaction opened by UPDATEBUTTON. The entry must have passed
// the probe there, and the connection must exist, as it is dereferenced without a test. A false
// result makes the caller roll everything back.
bool PHONECONVERTDIALOG::EDITFIELDSSQL(const QStringList& entry) {
    odbc::Connection& connection = *appSqlConnection();
    const QString table = entry.at(0).trimmed();
    const QString key = entry.at(1).trimmed();
    const QStringList phones = entry.mid(2);
    qint64 highest = 0;
    {
        odbc::Statement max(connection);
        if (!max.execute(QStringLiteral("SELECT MAX(") + key + QStringLiteral(") FROM ") + table) || !max.next()) {
            m_run.failure = max.lastError().message();
            return false;
        }
        highest = max.getInt64(0);
        max.closeCursor();
    }
    // No key of 1 or more exists, for example in an empty table, so there is nothing to walk
    // through.
    if (highest <= 0)
        return true;
    m_progressNo->setText(QString());
    m_progressNo->show();
    // Keys are 64-bit but the bar takes an int, so the range is capped at INT_MAX.
    m_single->setRange(0, int(qMin<qint64>(highest, INT_MAX)));
    m_single->setValue(0);
    const QString select = QStringLiteral("SELECT ") + key + QStringLiteral(", ") + phones.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + key +
                           QStringLiteral(" >= ? AND ") + key + QStringLiteral(" <= ? ORDER BY ") + key;
    qint64 done = 0;
    // With a highest key of 1200 the blocks are 1 to 500, 501 to 1000 and 1001 to 1500. Blocks
    // follow key values, not row counts, so gaps in the numbering give shorter or empty blocks.
    for (qint64 low = 1; low <= highest; low += kPhoneKeyRange) {
        struct Row {
            qint64 key;
            QVariantList values;
        };
        // Rows are copied out first so that the reading cursor is closed before updates start on
        // the same connection.
        QList<Row> rows;
        QList<qint64> widths;
        {
            odbc::Statement read(connection);
            if (!read.execute(select, {low, low + kPhoneKeyRange - 1})) {
                m_run.failure = read.lastError().message();
                return false;
            }
            // Column 0 is the key, so the phone columns start at 1; widths and row values are
            // therefore both indexed from 0 like phones.
            for (int c = 1; c <= phones.size(); ++c)
                widths << read.columnSize(c);
            while (read.next()) {
                Row row{read.getInt64(0), {}};
                for (int c = 1; c <= phones.size(); ++c)
                    row.values << read.value(c);
                rows << row;
            }
            read.closeCursor();
        }
        for (const Row& row : std::as_const(rows)) {
            QStringList sets;
            QVariantList values;
            for (int c = 0; c < phones.size(); ++c) {
                const QVariant before = row.values.at(c);
                if (before.isNull())
                    continue; // NULL stays NULL
                const QString after = rewrite(before.toString());
                if (!phoneValueChanges(before.toString(), after))
                    continue;
                // A width of 0 or less sets no limit. Here the length is counted in characters,
                // unlike the bytes used for DBF fields.
                if (widths.at(c) > 0 && after.size() > widths.at(c)) {
                    m_run.tooLong << table + QStringLiteral(", ") + key + QStringLiteral(" ") +
                                         QString::number(row.key) + QStringLiteral(", ") + phones.at(c) +
                                         QStringLiteral(": ") + after;
                    continue;
                }
                sets << phones.at(c) + QStringLiteral(" = ?");
                values << after;
            }
            // One UPDATE carries just the changed columns of the row. The values are in the order
            // of the SET list, and the key comes last to match the WHERE parameter.
            if (!sets.isEmpty()) {
                odbc::Statement update(connection);
                values << row.key;
                if (!update.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                        sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + key +
                                        QStringLiteral(" = ?"),
                                    values)) {
                    m_run.failure = update.lastError().message();
                    return false;
                }
                m_run.changed += sets.size();
            }
            m_progressNo->setText(QString::number(done) + u'/' + QString::number(highest));
            // The bar follows the key rather than the number of rows, so it jumps over gaps: after
            // key 400 it stands at 400 even if only 50 rows were read.
            m_single->setValue(int(qMin<qint64>(row.key, m_single->maximum())));
            ++done;
            keepUp();
            if (m_cancelRequested)
                return false;
        }
        // Repeated for each block, because a block without rows never reaches the call inside the
        // row loop.
        keepUp();
        if (m_cancelRequested)
            return false;
    }
    m_single->setValue(0);
    return true;
}

// Shows one main result, with a failure taking precedence over a stop and a stop over the count.
// Tables left out and values too long are appended in any of these cases.
void PHONECONVERTDIALOG::report() {
    QStringList lines;
    if (!m_run.failure.isEmpty())
        lines << QStringLiteral("Η ενημέρωση απέτυχε και αναιρέθηκε:") << m_run.failure;
    else if (m_run.cancelled)
        lines << (AppSqlPhoneTables.isEmpty()
                      ? QStringLiteral("Η ενημέρωση διακόπηκε· οι πίνακες που είχαν ενημερωθεί μένουν ενημερωμένοι.")
                      : QStringLiteral("Η ενημέρωση διακόπηκε και αναιρέθηκε."));
    else
        lines << QStringLiteral("Τιμές που άλλαξαν: ") + QString::number(m_run.changed);
    if (!m_run.notOpened.isEmpty())
        lines << QString() << QStringLiteral("Πίνακες που δεν άνοιξαν:") << m_run.notOpened;
    if (!m_run.tooLong.isEmpty())
        lines << QString() << QStringLiteral("Τιμές που έμειναν ως είχαν (η νέα μορφή δεν χωράει στο πεδίο):")
              << m_run.tooLong;
    // Anything short of a complete conversion switches the message box from the information icon
    // to the warning one.
    const bool trouble = !m_run.failure.isEmpty() || m_run.cancelled || !m_run.notOpened.isEmpty() ||
                         !m_run.tooLong.isEmpty();
    MSGBOX(windowTitle(), lines.join(CR), trouble ? QStringLiteral("!") : QStringLiteral("i"), QStringLiteral("O"));
}

DDPHONESCONVERT::DDPHONESCONVERT(QWidget* owner)
    : PHONECONVERTDIALOG(QStringLiteral("DDPHONESCONVERT"), owner) {
    using DialogResource::control;
    m_symbols = control<QComboBox>(this, QStringLiteral("VALIDSYMBOLS"));
    m_five = control<QLineEdit>(this, QStringLiteral("FIVEDIGITS"));
    m_six = control<QLineEdit>(this, QStringLiteral("SIXDIGITS"));
    QFont bold(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    m_symbols->setFont(bold);
    const QStringList symbols = {QStringLiteral("-"), QStringLiteral("#"), QStringLiteral("*"), QStringLiteral(","),
                                 QStringLiteral("/"), QStringLiteral("."), QStringLiteral(" ")};
    // Each symbol carries its 1-based position as item data: 1 is the hyphen and 7 the blank.
    // VALIDSYMBOLS(int) selects by this number, not by index.
    for (int i = 0; i < symbols.size(); ++i)
        m_symbols->addItem(symbols.at(i), i + 1);
    VALIDSYMBOLS(1);
    // The prefixes of five- and six-digit numbers stay empty: from this dialog
    // local numbers of five and six digits are left as they are.
    for (QLineEdit* edit : {m_five, m_six}) {
        edit->clear();
        edit->setEnabled(false);
    }
}

QString DDPHONESCONVERT::VALIDSYMBOLS() const {
    return m_symbols->currentText();
}

void DDPHONESCONVERT::VALIDSYMBOLS(int choice) {
    // For a number without an item findData gives -1, which clears the selection and leaves the
    // current text empty.
    m_symbols->setCurrentIndex(m_symbols->findData(choice));
}

QString DDPHONESCONVERT::FIVEDIGITS() const {
    return m_five->text();
}

QString DDPHONESCONVERT::SIXDIGITS() const {
    return m_six->text();
}

QString DDPHONESCONVERT::rewrite(const QString& value) const {
    // The arguments are trimmed, so choice 7, the blank, reaches NEWPHONEFORMAT as an empty text.
    // The controls are read again for each value.
    return NEWPHONEFORMAT(value, VALIDSYMBOLS().trimmed(), FIVEDIGITS().trimmed(), SIXDIGITS().trimmed());
}

DDPHONESCONVERT2::DDPHONESCONVERT2(QWidget* owner)
    : PHONECONVERTDIALOG(QStringLiteral("DDPHONESCONVERT2"), owner) {}

// This rule takes nothing but the value, so the dialog has no controls beyond those the base class
// connects; the two dialogs below work the same way.
QString DDPHONESCONVERT2::rewrite(const QString& value) const {
    return NEWPHONEFORMAT2(value);
}

DDPHONESCONVERT3::DDPHONESCONVERT3(QWidget* owner)
    : PHONECONVERTDIALOG(QStringLiteral("DDPHONESCONVERT3"), owner) {}

QString DDPHONESCONVERT3::rewrite(const QString& value) const {
    return NEWPHONEFORMAT3(value);
}

DDZEROEDIT::DDZEROEDIT(QWidget* owner) : PHONECONVERTDIALOG(QStringLiteral("DDZEROEDIT"), owner) {}

// Called by the base class for each phone value, in both routes. Returning the value unchanged, or
// changed only in its outer blanks, means no write.
QString DDZEROEDIT::rewrite(const QString& value) const {
    return EDITINTERNATIONALPHONES(value);
}
