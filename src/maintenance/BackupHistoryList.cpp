/*
 * Shows the recorded backups of the program's database in a list of six columns. The constructor
 * builds the controls, sets the columns, translates, sets CDATABASE and only then calls LOADDATA,
 * which relies on all of these. LOADDATA empties the list first and can be called again; it passes
 * each record's size through FORMATSIZE and its file through shownFile. A row tells what was
 * recorded, not that the file still exists.
 */
#include "maintenance/BackupHistoryList.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "sql/BackupFolder.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"

VELTOSQLBACKUPLIST::VELTOSQLBACKUPLIST(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("VeltoSQLBackupList"));
    m_list = DialogResource::control<QTreeWidget>(this, QStringLiteral("LIST"));
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    setWindowTitle(QString::fromUtf8("Ενδειξη των τελευταίων 10 Backups"));
    const QStringList captions{
        GLT({QString::fromUtf8("Ημ.Τέλους"), QStringLiteral("End Date"), QStringLiteral("End Date")}),
        GLT({QString::fromUtf8("Ωρα "), QStringLiteral("Time"), QStringLiteral("Time")}),
        GLT({QString::fromUtf8("Χρήστης"), QStringLiteral("User"), QStringLiteral("User")}),
        GLT({QString::fromUtf8("Ονομα Backup"), QStringLiteral("Backup Name"), QStringLiteral("Backup Name")}),
        GLT({QString::fromUtf8("Ονομα Αρχείου"), QStringLiteral("File Name"), QStringLiteral("File Name")}),
        GLT({QString::fromUtf8("Μέγεθος (MB)"), QStringLiteral("Size (MB)"), QStringLiteral("Size (MB)")}),
    };
    m_list->setColumnCount(captions.size());
    m_list->setHeaderLabels(captions);
    m_list->setRootIsDecorated(false);
    m_list->setWordWrap(true);
    // In average characters, one entry for each caption above; the two lists must keep the same
    // length and order.
    const int widths[] = {8, 5, 30, 30, 35, 12};
    const int charWidth = fontMetrics().averageCharWidth();
    // At 7 pixels a character the first column gets 8 * 7 + 8 = 64. LOADDATA may widen these
    // columns but does not make them narrower.
    for (int column = 0; column < captions.size(); ++column)
        m_list->setColumnWidth(column, widths[column] * charWidth + 8);
    VELTOTRANSLATE();
    // Must be set before LOADDATA, which asks for the backups of this name.
    CDATABASE = AppSqlDatabaseName;
    LOADDATA();
    auto* info = DialogResource::control<QLabel>(this, QStringLiteral("INFO"));
    QFont italic = info->font();
    italic.setItalic(true);
    info->setFont(italic);
    info->setWordWrap(true);
    info->setText(QString::fromUtf8("* Προσοχή! Το παραπάνω ιστορικό δεν διασφαλίζει και την διαθεσιμότητα των "
                                    "αντιστοίχων αρχείων. Η τήρηση αντιγράφων ασφαλείας σε εναλλακτικό μέσο είναι "
                                    "αποκλειστική ευθύνη της εταιρίας σας"));
}

double VELTOSQLBACKUPLIST::FORMATSIZE(qint64 bytes)
{
    // Scaled by 100 before rounding and back after it: 1600000 bytes are 1.5258... MB, then 153,
    // then 1.53.
    return qRound(double(bytes) / 1024.0 / 1024.0 * 100.0) / 100.0;
}

QString VELTOSQLBACKUPLIST::shownFile(const QString& recorded)
{
    const QString file = QDir::cleanPath(recorded);
    const QString home = QDir::cleanPath(QDir::homePath());
    // The slash is part of the test, so "/home/ann2/x.Bak" does not count as lying under
    // "/home/ann".
    const auto under = [&](const QString& folder) {
        return file.startsWith(folder + QLatin1Char('/'));
    };
    // The homes of this computer's accounts lie beside this one's.
    const QString homes = QFileInfo(home).path();
    // With the home "/home/ann", "/home/bob/x.Bak" is shown as "…/x.Bak", while "/home/ann/x.Bak"
    // and "/srv/x.Bak" are shown as recorded. A parent of "/" is left out, since every path would
    // lie under it. "/root" and "/home" are tested as well because the record may come from a
    // computer whose homes lie elsewhere than this one's.
    const bool anothersHome = !under(home) && ((homes != QLatin1String("/") && under(homes)) ||
                                               under(QStringLiteral("/root")) || under(QStringLiteral("/home")));
    return anothersHome ? QString::fromUtf8("…/") + QFileInfo(file).fileName() : recorded;
}

void VELTOSQLBACKUPLIST::LOADDATA()
{
    // Emptied before the connection is looked for, so without one no old rows stay on view.
    m_list->clear();
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    bool ok = false;
    const QList<BackupRecord> backups = lastBackups(*connection, CDATABASE, 10, &ok);
    // `ok` tells a failed query from a database without backups, as both can give an empty list.
    if (!ok)
        reportSqlFailure(connection->lastError(), QStringLiteral("SELECT ... FROM BackupSet"), true);
    for (const BackupRecord& backup : backups) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, formatAppDate(backup.finish.date()));
        row->setText(1, backup.finish.time().toString(QStringLiteral("HH:mm")));
        row->setText(2, backup.userName);
        row->setText(3, backup.backupName);
        // A file of this computer that is not the user's holds what its owner
        // put there: said first, where a long path is not cut off.
        const QString owner = backupfolder::otherOwner(backup.file);
        const QString file = (owner.isEmpty() ? QString()
                                              : GLT({QString::fromUtf8("(του χρήστη «") + owner + QString::fromUtf8("») "),
                                                     QStringLiteral("(the user \"") + owner + QStringLiteral("\"'s) "),
                                                     QStringLiteral("(") + owner + QStringLiteral(") ")})) +
                             shownFile(backup.file);
        row->setText(4, file);
        // The tooltip repeats the shown text and not the recorded path, so it gives away no folder
        // that shownFile left out.
        row->setToolTip(4, file);
        row->setText(5, QString::number(FORMATSIZE(backup.sizeBytes), 'f', 2));
        row->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    // No caption is cut, nor a date, a time or a size; the names wrap.
    for (int column = 0; column < m_list->columnCount(); ++column) {
        const int designed = std::max(m_list->columnWidth(column), m_list->header()->sectionSizeHint(column));
        if (column == 0 || column == 1 || column == 5)
            m_list->resizeColumnToContents(column);
        // Fitting to the contents may also shrink a column, so the larger width wins: 64 designed
        // and 50 for the contents stay 64, while 90 for the contents gives 90.
        m_list->setColumnWidth(column, std::max(designed, m_list->columnWidth(column)));
    }
}

void VELTOSQLBACKUPLIST::VELTOTRANSLATE()
{
    // The Greek title stays only when the language is Greek and English is not forced. The
    // captions are not touched here, as GLT has chosen them already.
    if (!(GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK))
        return;
    setWindowTitle(QStringLiteral("Indication Of Last 10 Backups"));
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

TOLVARIN_REGISTER_CLASS(VELTOSQLBACKUPLIST, QDialog, QWidget)
