/*
 * Fills an editable combo box with server names and hands back the text the user settles on. The
 * list merges the driver manager's PostgreSQL data sources with names kept in one
 * semicolon-separated setting, and is built once on construction and again on each press of the
 * select button. OK writes an unknown name back to that setting, so the next fill lists it.
 */
#include "maintenance/ServerPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/DataSourceSetup.h"

namespace {
const QString kNamedServers = QStringLiteral("SQLServers");
}

QStringList namedSqlServers()
{
    // Skipping empty parts makes an empty setting give no servers instead of one blank name.
    return VELTOGETSTRREGISTRYVALUE(kNamedServers).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

DDSELECTSQLSERVER::DDSELECTSQLSERVER(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDSelectSQLServer"));
    setWindowTitle(QStringLiteral("PostgreSQL Server"));
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);
    m_server = DialogResource::control<QComboBox>(this, QStringLiteral("ODCSERVER"));
    // A server not listed yet is typed in.
    m_server->setEditable(true);
    // Pressing Enter on typed text must not add it to the list, which holds only what the last
    // search found.
    m_server->setInsertPolicy(QComboBox::NoInsert);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OCCSELECTSERVERBUTTON")),
            &QPushButton::clicked, this, &DDSELECTSQLSERVER::SELECTSERVERBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OCCOKBUTTON")), &QPushButton::clicked, this,
            &DDSELECTSQLSERVER::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OCCCANCELBUTTON")), &QPushButton::clicked,
            this, &DDSELECTSQLSERVER::CANCELBUTTON);
    SELECTSERVERBUTTON();
    LOKPRESSED = false;
}

// Duplicates are dropped by exact, case-sensitive name: data sources A and B with the setting
// "B;C" give {A,1}, {B,2}, {C,3}.
QList<QPair<QString, int>> DDSELECTSQLSERVER::FINDMSSQLSERVERS()
{
    QStringList names;
    for (const auto& [name, driver] : OdbcInstaller::dataSources())
        if (driver.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) && !names.contains(name))
            names << name;
    for (const QString& server : namedSqlServers())
        if (!names.contains(server))
            names << server;
    QList<QPair<QString, int>> servers;
    for (int i = 0; i < names.size(); ++i)
        servers << qMakePair(names.at(i), i + 1);
    return servers;
}

void DDSELECTSQLSERVER::SELECTSERVERBUTTON()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ASQLSERVERS = FINDMSSQLSERVERS();
    m_server->clear();
    for (const auto& [name, position] : ASQLSERVERS)
        m_server->addItem(name, position);
    // When anything is found, the first entry replaces text typed before the refresh.
    m_server->setCurrentIndex(ASQLSERVERS.isEmpty() ? -1 : 0);
    QApplication::restoreOverrideCursor();
}

QString DDSELECTSQLSERVER::SERVER() const
{
    return m_server->currentText().trimmed();
}

void DDSELECTSQLSERVER::OKBUTTON()
{
    const QString server = SERVER();
    // A blank name leaves the dialog open with LOKPRESSED untouched.
    if (server.isEmpty())
        return;
    // A server the user named is remembered for the next time.
    if (!OdbcInstaller::dataSourceExists(server)) {
        // Read afresh from the setting, since ASQLSERVERS also holds data sources, which must not
        // be saved as named servers.
        QStringList named = namedSqlServers();
        if (!named.contains(server)) {
            named << server;
            VELTOSETSTRREGISTRYVALUE(kNamedServers, named.join(QLatin1Char(';')));
        }
    }
    LOKPRESSED = true;
    accept();
}

void DDSELECTSQLSERVER::CANCELBUTTON()
{
    LOKPRESSED = false;
    reject();
}

TOLVARIN_REGISTER_CLASS(DDSELECTSQLSERVER, QDialog, QWidget)
