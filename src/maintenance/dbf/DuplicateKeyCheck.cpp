/*
 * Walks dictionary tables from their highest key downward and gathers repeated keys and blank
 * records into one text. VELTOCHECKDOUBLEKEYS goes through the dictionary, appends what
 * VELTOCHECKTABLEFDK returns for each eligible table, and opens DLGDOUBLEKEYS only if some text
 * came back. Key, description and blank test are expressions from the dictionary entry, evaluated
 * against the current record through a lookup on the open table. Progress goes to an optional
 * target, and a null target is accepted throughout.
 */
#include "maintenance/dbf/DuplicateKeyCheck.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "maintenance/DbfDataDictionary.h"
#include "maintenance/dbf/DbfMaintenance.h"
#include "platform/dbf/DbfTable.h"
#include "platform/report/ReportExpression.h"

namespace {

// The report keeps this line end in CRESULTTEXT; the dialog turns it into a plain newline only in
// the copy it displays.
const QString kReportLineEnd = QStringLiteral("\r\n");

// The current record's fields by name, as the table gives them.
report::Expression::Lookup duplicateCheckLookup(const DbfTable& table) {
    // The lambda holds the table by reference, so the table must outlive the lookup. It reads
    // whichever record is current at the moment of the call.
    return [&table](const QString& name, bool* found) -> QVariant {
        // Drops a qualifier before the last dot: A.CODE becomes CODE. Without a dot lastIndexOf
        // gives -1, so mid starts at 0 and keeps the whole name.
        const int pos = table.fieldPos(name.mid(name.lastIndexOf(u'.') + 1));
        *found = pos > 0;
        return pos > 0 ? table.fieldGet(pos) : QVariant();
    };
}

QString duplicateRecordNumber(qint64 recno) {
    return formatAppNumber(double(recno), 0).trimmed();
}

} // namespace

// Returns an empty text without a warning when the position is out of range or the entry names no
// usable order. A table or index that cannot be opened is warned about first, and then also gives
// an empty text, so the caller can append the result either way.
QString VELTOCHECKTABLEFDK(int position, DbfMaintenanceProgress* target) {
    if (position < 1 || position > AppDbfDataDictionary.size())
        return {};
    const DbfDictionaryEntry& entry = AppDbfDataDictionary.at(position - 1);
    // The order number is 1-based; a missing one becomes 0 and is turned away by the next test.
    const int orderIndex = entry.duplicateOrder.value_or(0);
    if (orderIndex < 1 || orderIndex > entry.orders.size())
        return {};
    const QString title = entry.title;
    const QString orderName = entry.orders.at(orderIndex - 1).name.value_or(QString()).trimmed();
    const auto unavailable = [&] {
        VELTOWARNINGBOX(greekOrEnglish(
            QStringLiteral("Το αρχείο ") + title + QStringLiteral(" δεν είναι διαθέσιμο") + CR +
                QStringLiteral("Δεν μπορώ να δημιουργήσω τα αντίστοιχα αρχεία NTX") + CR +
                QStringLiteral("Η διαδικασία διακόπτεται ανεπιτυχώς"),
            QStringLiteral("The data file ") + title + QStringLiteral(" is not availiable") + CR +
                QStringLiteral("The coresponding indexes cannot be created") + CR +
                QStringLiteral("The procedure is interupted unsuccesfully")));
        return QString();
    };
    DbfTable table;
    if (!table.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), DbfTable::OpenMode::Shared, true))
        return unavailable();
    // The order: an NTX file of that name, or the tag of that name in the table's CDX file.
    if (dbfUsesNtxFiles() && !table.openIndex(dbfFilePath(orderName, QStringLiteral(".NTX"))))
        return unavailable();
    // With NTX files the last order in the table's list is taken, which is the index opened just
    // above; with CDX the tag is looked up by name. The second test refuses order 0, because
    // without an active order equal keys need not be neighbours.
    if (!table.setOrder(dbfUsesNtxFiles() ? table.orderCount() : table.orderOf(orderName)) ||
        table.order() == 0)
        return unavailable();
    if (target) {
        // The bar has one step per neighbouring pair, not per record: a limit of 3 reads up to 4
        // records and advances 3 times.
        target->resetBar2(entry.duplicateLimit);
        target->setMonitor(greekOrEnglish(QStringLiteral("Ελεγχος Κατάστασης Αρχείου "),
                                          QStringLiteral("Checking File Status Of ")) +
                           title);
    }
    const report::Expression key(entry.keyExpression);
    const report::Expression description(entry.descriptionExpression);
    const report::Expression notBlank(entry.notBlankExpression);
    const report::Expression::Lookup lookup = duplicateCheckLookup(table);

    QString duplicates, blanks;
    bool header = false;
    // Both kinds of finding call this, so the title appears once even when a table has blank
    // records but no duplicates.
    const auto writeHeader = [&] {
        if (header)
            return;
        header = true;
        duplicates = title + kReportLineEnd + QString(title.size(), u'-') + kReportLineEnd;
    };
    // Starts without a value, so the first record read is never compared with anything.
    std::optional<QVariant> previous;
    // The highest key and the `duplicateLimit` records below it; every record
    // read is tested for blankness and reported with its own key.
    qint64 count = 0;
    for (table.goBottom(); !table.eof() && !table.bof() && table.status() == DbfStatus::Ok; table.skip(-1)) {
        if (count > entry.duplicateLimit)
            break;
        const QVariant value = key.evaluate(lookup);
        const QString valueText = report::valueText(value).trimmed();
        // The later record of an equal pair is the one reported. Keys read as 12, 12, 12, 11 give
        // two lines, for the second and the third record.
        if (previous && *previous == value) {
            writeHeader();
            duplicates += QStringLiteral("   ") + greekOrEnglish(QStringLiteral("Διπλός Κωδικός : "),
                                                                 QStringLiteral("Doubled Code : ")) +
                          valueText + QStringLiteral(" (#") + duplicateRecordNumber(table.recNo()) + u')';
            if (!description.isEmpty())
                duplicates += u' ' + report::valueText(description.evaluate(lookup));
            duplicates += kReportLineEnd;
        }
        // A record is blank when the entry's test expression yields false. The test is left out
        // when the entry has no such expression or a limit of 0.
        if (entry.duplicateLimit > 0 && !notBlank.isEmpty() && !notBlank.test(lookup)) {
            writeHeader();
            blanks += QStringLiteral("   ") +
                      greekOrEnglish(QStringLiteral("Κενή Εγγραφή Στον Κωδικό : "),
                                     QStringLiteral("Blank Record In Code : ")) +
                      valueText + QStringLiteral(" (Record : #") + duplicateRecordNumber(table.recNo()) + u')' +
                      kReportLineEnd;
        }
        previous = value;
        ++count;
        if (target && count > 1)
            target->advanceBar2();
    }
    // Blank records are collected apart so that they follow the duplicates as a second group,
    // after an empty line.
    if (!blanks.isEmpty())
        duplicates += kReportLineEnd + blanks;
    if (!duplicates.isEmpty())
        duplicates += kReportLineEnd;
    return duplicates;
}

void VELTOCHECKDOUBLEKEYS(QWidget* owner, DbfMaintenanceProgress* target) {
    QString report;
    for (int t = 1; t <= AppDbfDataDictionary.size(); ++t) {
        const DbfDictionaryEntry& entry = AppDbfDataDictionary.at(t - 1);
        if (!entry.extended || !entry.duplicateOrder)
            continue;
        // The first bar moves once per table even if the table could not be read. Its range is not
        // set here, so the caller has to set it beforehand.
        report += VELTOCHECKTABLEFDK(t, target);
        if (target)
            target->advanceBar1();
    }
    // Cleared before the dialog opens, since the modal dialog holds this function until the user
    // closes it.
    if (target)
        target->CLEARPROGRESSMONITOR();
    if (report.isEmpty())
        return;
    DLGDOUBLEKEYS dialog(owner, report);
    runModal(dialog);
}

DLGDOUBLEKEYS::DLGDOUBLEKEYS(QWidget* owner, const QString& report) : QDialog(owner), CRESULTTEXT(report) {
    DialogResource::build(this, QStringLiteral("DlgDoubleKeys"));
    m_result = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("RESULTTEXT"));
    m_result->setReadOnly(true);
    m_result->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_result->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* exit = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(exit, &QPushButton::clicked, this, &DLGDOUBLEKEYS::CANCELBUTTON);
    if (GLFORCEENGLISH)
        SETENGLISH();
    QString shown = CRESULTTEXT;
    shown.replace(kReportLineEnd, QStringLiteral("\n"));
    m_result->setPlainText(shown);
    exit->setFocus();
}

void DLGDOUBLEKEYS::SETENGLISH() {
    setWindowTitle(QStringLiteral("VELTO S.A. - Caution"));
    DialogResource::control<QLabel>(this, QStringLiteral("FIXEDTEXT1"))
        ->setText(QStringLiteral("The following problems were found on your files :"));
    DialogResource::control<QLabel>(this, QStringLiteral("FIXEDTEXT2"))
        ->setText(QStringLiteral("Please, contact with VELTO S.A."));
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}
