#include "maintenance/DatabaseInfoDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "maintenance/StandaloneBackup.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"

DDDATABASEINFO::DDDATABASEINFO(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDDataBaseInfo"));
    setWindowTitle(QString::fromUtf8("Πληροφορίες Βάσης"));
    for (const char* name : {"FIXEDTEXT6", "DATABASETOTALSIZE"}) {
        QWidget* widget = DialogResource::control<QWidget>(this, QLatin1String(name));
        QFont bold = widget->font();
        bold.setBold(true);
        widget->setFont(bold);
    }
    auto* backup = DialogResource::control<QPushButton>(this, QStringLiteral("BACKUPBUTTON"));
    backup->hide();
    connect(backup, &QPushButton::clicked, this, &DDDATABASEINFO::BACKUPBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &QDialog::accept);
    GETDATABASEINFO();
    VELTOTRANSLATE();
}

QLineEdit* DDDATABASEINFO::edit(const char* name) const
{
    return DialogResource::control<QLineEdit>(const_cast<DDDATABASEINFO*>(this), QLatin1String(name));
}

QString DDDATABASEINFO::value(const char* field) const
{
    return edit(field)->text();
}

void DDDATABASEINFO::setMegabytes(const char* name, double megabytes)
{
    edit(name)->setText(formatAppNumber(megabytes, 2));
}

void DDDATABASEINFO::GETDATABASEINFO()
{
    edit("DATABASENAME")->setText(AppSettings.dataSourceName);
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return;
    double total = 0;
    constexpr double mb = 1024.0 * 1024.0;
    for (const DatabaseFileInfo& file : SqlMaintenance::forConnection(*connection).files(*connection)) {
        const double size = file.sizeBytes / mb;
        edit(file.primary ? "DATABASEDATAPATH" : "DATABASELOGPATH")->setText(file.path);
        setMegabytes(file.primary ? "DATABASEDATASIZE" : "DATABASELOGSIZE", size);
        setMegabytes(file.primary ? "DATABASEDATALIMIT" : "DATABASELOGLIMIT", file.maxBytes / mb);
        setMegabytes(file.primary ? "DATABASEDATAGROW" : "DATABASELOGGROW", file.growth);
        total += size;
    }
    setMegabytes("DATABASETOTALSIZE", total);
}

void DDDATABASEINFO::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Database Information"));
    const std::pair<const char*, const char*> captions[] = {
        {"GROUPBOX1", "Files Information"},  {"FIXEDTEXT2", "Database Name"},
        {"FIXEDTEXT1", "Database File Path"}, {"FIXEDTEXT4", "Log File Path"},
        {"GROUPBOX2", "Data Size Information"}, {"FIXEDTEXT3", "File Size"},
        {"FIXEDTEXT10", "File Limit"},        {"FIXEDTEXT18", "Automatic Enlargement"},
        {"GROUPBOX3", "Log Size"},            {"FIXEDTEXT5", "File Size"},
        {"FIXEDTEXT11", "File Limit"},        {"FIXEDTEXT17", "Automatic Enlargement"},
    };
    for (const auto& [name, caption] : captions) {
        QWidget* widget = DialogResource::control<QWidget>(this, QLatin1String(name));
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(QLatin1String(caption));
        else
            widget->setProperty("title", QLatin1String(caption));
    }
}

void DDDATABASEINFO::BACKUPBUTTON()
{
    DDVELTOBACKUP backup(this);
    runModal(backup);
}

TOLVARIN_REGISTER_CLASS(DDDATABASEINFO, QDialog, QWidget)
