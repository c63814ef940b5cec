#include "clinical/ValueRanges.h"

#include <QLineEdit>
#include <QHash>
#include <QList>
#include <QSet>
#include <QPalette>
#include <QWidget>

#include "controls/RefusedEntry.h"
#include "controls/RightSle.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "model/ClinicalRules.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

QList<ValueRangeEntry>& valueRangeStore()
{
    static QList<ValueRangeEntry> list;
    return list;
}

struct ValueRangeDefault {
    const char* section;
    const char* label;
    const char* field;
};

// The measured fields. Four names differ from their edit's name; the stored
// rows of FiValues carry these names, so they stay, and the edits find them
// through valueRangeName().
constexpr ValueRangeDefault VALUE_RANGE_DEFAULTS[] = {
    {"KLIN", "Βάρος", "KVAROS"},     {"KLIN", "Υψος", "KHEIGHT"},       {"KLIN", "Αρτ.Πίεση 1", "KAP1"},
    {"KLIN", "Αρτ.Πίεση 2", "KAP2"}, {"KLIN", "Σφίξεις/1", "KSFIXI"},   {"KLIN", "B.M.I.", "KBMI"},
    {"KLIN", "W/H", "KWH"},          {"EXET", "Σ.ν", "EXSN"},           {"EXET", "Σ.μ.γ.", "EXSMG"},
    {"EXET", "HbA1C", "EXHBARC"},    {"EXET", "Γ.Αιμ.Λ.", "EXGENAIMA"}, {"EXET", "Αιμοπ.", "EXATMOPET"},
    {"EXET", "Ht", "EXHT"},          {"EXET", "Hb", "EXHB"},            {"EXET", "Ε.Β.", "EXGENOUR"},
    {"EXET", "Ούρο", "EXOYROKAL"},   {"EXET", "Ουρία", "EXOURIA"},      {"EXET", "Κρεατ.", "EXKREAT"},
    {"EXET", "Καθ.Κρ.", "EXKATHKRE"}, {"EXET", "GFR", "EXGFR"},         {"EXET", "Na", "EXNATRIO"},
    {"EXET", "K", "EXKALIO"},        {"EXET", "SGOT", "EXSGOT"},        {"EXET", "SGPT", "EXSGPT"},
    {"EXET", "γGT", "EXGGT"},        {"EXET", "ΑΛΦΩ", "EXAF"},          {"EXET", "Λευκωμ.", "EXLEYKOM"},
    {"EXET", "Λευ/τίνη", "EXLEYTINI"}, {"EXET", "Ουρ.Οξύ", "EXOYRIKO"}, {"EXET", "Τριγλ.", "EXTRIGLI"},
    {"EXET", "Χοληστ.", "EXHOLIST"}, {"EXET", "Lp-a", "EXLP_A"},        {"EXET", "HDL", "EXHDL"},
    {"EXET", "LDL", "EXLDL"},        {"EXET", "ApoA", "EXAPOA"},        {"EXET", "ApoB", "EXAPOB"},
    {"EXET", "ΜΛ 24h", "EXML24H"},   {"EXET", "ΜΛ 8h", "EXML8H"},       {"EXET", "a/c", "EXHBAR"},
    {"EXET", "T3", "EXT3"},          {"EXET", "T4", "EXT4"},            {"EXET", "FT4", "EXFT4"},
    {"EXET", "TSH", "EXTSH"},        {"EXET", "Ca", "EXTCA"},           {"EXET", "P", "EXP"},
};

// The entry name of an edit: its own name, but for the four edits whose
// entries were named otherwise.
QString valueRangeName(const QString& control)
{
    static const QHash<QString, QString> renamed{
        {QStringLiteral("EXOUROKAL"), QStringLiteral("EXOYROKAL")},
        {QStringLiteral("EXOURIKO"), QStringLiteral("EXOYRIKO")},
        {QStringLiteral("EXXOLIST"), QStringLiteral("EXHOLIST")},
        {QStringLiteral("EXCA"), QStringLiteral("EXTCA")},
    };
    return renamed.value(control, control);
}

QList<ValueRangeEntry> valueRangeDefaults()
{
    QList<ValueRangeEntry> list;
    for (const ValueRangeDefault& d : VALUE_RANGE_DEFAULTS)
        list.append({QString::fromUtf8(d.section), QString::fromUtf8(d.label), QString::fromLatin1(d.field)});
    return list;
}

// A limit as the message shows it: no trailing zeros of the stored decimals,
// the program's decimal separator.
QString valueRangeLimitText(double limit)
{
    QString text = QString::number(limit, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed().replace(QLatin1Char('.'), AppRuntime.decimalSeparator);
}

void valueRangeColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    if (palette.color(QPalette::Text) == colour)
        return;
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

// Runs a read on the application connection; false (reported) when it failed.
bool readValueRangeRows(QList<ValueRangeRow>& rows)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection || !connection->isOpen())
        return false;
    const QString sql =
        QStringLiteral("SELECT VFldName, VVldFrom, VVldUpto, VNrmFrom, VNrmUpto FROM FiValues ORDER BY Id");
    odbc::Statement st(*connection);
    if (!st.execute(sql)) {
        const odbc::Error error = st.lastError();
        connection->finishImplicit(false);
        reportSqlFailure(error, sql, true);
        return false;
    }
    while (st.next())
        rows.append({st.getString(0), st.getDouble(1), st.getDouble(2), st.getDouble(3), st.getDouble(4)});
    st.closeCursor();
    connection->finishImplicit(true);
    return true;
}

} // namespace

void SETVALUECONTROLINDEXES()
{
    // The elements of an entry are the named members of ValueRangeEntry;
    // there are no positions to fix.
}

void PREPAREVALIDVALUESARRAY()
{
    valueRangeStore() = valueRangeDefaults();
}

void LOADVALUESARRAY()
{
    // The list is built again from the defaults and the rows as they are now:
    // a deleted row's limits go, and other workstations' changes are seen.
    QList<ValueRangeRow> rows;
    if (!readValueRangeRows(rows))
        return; // told; the entries keep the limits they had
    QList<ValueRangeEntry> list = valueRangeDefaults();
    applyValueRangeRows(list, rows);
    valueRangeStore() = list;
}

void SETBASICDATATOVALUESDBF()
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection || !connection->isOpen())
        return;
    const QList<ValueRangeEntry> list = valueRangeStore().isEmpty() ? valueRangeDefaults() : valueRangeStore();
    QList<ValueRangeRow> rows;
    if (!readValueRangeRows(rows) || rows.size() >= list.size())
        return;
    QSet<QString> stored;
    for (const ValueRangeRow& row : std::as_const(rows))
        stored.insert(row.fieldName.trimmed());
    const QString sql = QStringLiteral("INSERT INTO FiValues (VSection, VLabel, VFldName, VVldFrom, VVldUpto, "
                                       "VNrmFrom, VNrmUpto) VALUES (?, ?, ?, ?, ?, ?, ?)");
    connection->beginTransaction();
    for (const ValueRangeEntry& entry : list) {
        if (stored.contains(entry.fieldName))
            continue;
        odbc::Statement st(*connection);
        if (!st.execute(sql, {entry.section, entry.label, entry.fieldName, entry.validFrom, entry.validUpto,
                              entry.normalFrom, entry.normalUpto})) {
            const odbc::Error error = st.lastError();
            connection->rollback();
            reportSqlFailure(error, sql, false);
            return;
        }
    }
    if (!connection->commit())
        reportSqlFailure(connection->lastError(), sql, false);
}

QList<ValueRangeEntry> valueRangeList()
{
    return valueRangeStore();
}

int FINDVALUERANGE(const QString& fieldName)
{
    const QList<ValueRangeEntry>& list = valueRangeStore();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).fieldName == fieldName)
            return i + 1;
    return 0;
}

bool CHECKVALUERANGE(QWidget* control, bool report)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    const int position = edit ? FINDVALUERANGE(valueRangeName(control->objectName().toUpper())) : 0;
    if (position == 0)
        return true;
    const ValueRangeEntry& entry = valueRangeStore().at(position - 1);
    // An empty edit holds no value. A field edit's number is its own reading
    // of what it shows (the practice's separators, rounded to the field's
    // decimals), and its 0 is its empty value, shown empty once the field is
    // left: never tested. In a plain edit a typed 0 is a value like any other.
    QString text = edit->text().trimmed();
    bool number = false;
    double value = 0;
    if (auto* field = qobject_cast<RIGHTSLE*>(edit); field && field->kind() == RIGHTSLE::Kind::Numeric) {
        value = field->controlValue().toDouble();
        number = value != 0;
    } else {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        value = text.toDouble(&number);
    }
    const ValueCheck check = number ? checkValueRange(entry, value) : ValueCheck::NotTested;
    switch (check) {
    case ValueCheck::NotTested:
        valueRangeColour(control, Qt::black);
        return true;
    case ValueCheck::Normal:
        valueRangeColour(control, QColor(0, 128, 0));
        return true;
    case ValueCheck::Abnormal:
        valueRangeColour(control, QColor(255, 0, 0));
        return true;
    case ValueCheck::Refused:
        break;
    }
    valueRangeColour(control, Qt::black);
    if (!report)
        return true;
    const QString text1 = QStringLiteral("Το πεδίο \"") + entry.label + QStringLiteral("\" έχει μη επιτρεπτή τιμή");
    const QString text2 = QStringLiteral("Οι επιτρεπτές τιμές είναι από ") + valueRangeLimitText(entry.validFrom) +
                          QStringLiteral(" εως και ") + valueRangeLimitText(entry.validUpto);
    MSGBOX(QStringLiteral("Προσοχή"), text1 + CR + text2, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    takeBackRefusedEntry(control);
    return false;
}
