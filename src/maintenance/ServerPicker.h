// The server picker (DDSELECTSQLSERVER): the PostgreSQL data sources the
// driver manager knows, and the PostgreSQL servers the user has named
// ("host" or "host:port", typed into the list and remembered in the setting
// "SQLServers"). The caller reads LOKPRESSED and the chosen text.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;

class DDSELECTSQLSERVER : public QDialog {
    Q_OBJECT
public:
    explicit DDSELECTSQLSERVER(QWidget* owner = nullptr);

    QList<QPair<QString, int>> ASQLSERVERS;
    bool LOKPRESSED = false;

    // {name, position from 1}: the data sources first, then the named servers.
    static QList<QPair<QString, int>> FINDMSSQLSERVERS();
    void SELECTSERVERBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    QString SERVER() const;

private:
    QComboBox* m_server = nullptr;
};

// The servers the user has named before.
QStringList namedSqlServers();
