// A practice of a tool program's own, for the sample data it makes: a folder
// holding its settings, data and temporary folders and its own ODBC ini, so
// nothing of the user's practice (their data source, database, data folder,
// settings) is read or written. `--practice FOLDER` keeps it in that folder
// (made owner-only when missing) for the next runs; without it the folder is
// a new temporary one, which goes when the tool ends.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "platform/settings/AppPaths.h"
#include "sql/DataSourceSetup.h"

class ToolPractice {
public:
    // Points the program's folders and the ODBC ini at the practice's
    // folder; called before anything reads a setting, a path or a data
    // source. False, with the reason printed, when the folder cannot be had.
    bool open(const QString& keptFolder)
    {
        if (keptFolder.isEmpty()) {
            m_temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tolvarin-tool-XXXXXX"));
            if (!m_temporary->isValid())
                return refused(QStringLiteral("no temporary folder: ") + m_temporary->errorString());
            m_folder = m_temporary->path();
        } else {
            m_folder = QFileInfo(keptFolder).absoluteFilePath();
            if (!AppPaths::ensurePrivateDir(m_folder))
                return refused(QStringLiteral("the folder ") + m_folder +
                               QStringLiteral(" cannot be made or is not the user's own (0700)"));
        }
        for (const auto& [variable, sub] : {std::pair{"TOLVARIN_CONFIG_HOME", "config"},
                                            std::pair{"TOLVARIN_DATA_HOME", "data"},
                                            std::pair{"TOLVARIN_TMPDIR", "tmp"}}) {
            const QString path = m_folder + QLatin1Char('/') + QLatin1String(sub);
            if (!AppPaths::ensurePrivateDir(path))
                return refused(QStringLiteral("the folder ") + path + QStringLiteral(" cannot be made"));
            qputenv(variable, QFile::encodeName(path));
        }
        qputenv("ODBCINI", QFile::encodeName(m_folder + QStringLiteral("/odbc.ini")));
        return true;
    }

    // The embedded database of the practice, as the program's first start
    // makes it: the data source "TOLVARIN" of the practice's ODBC ini.
    bool makeDataSource()
    {
        QString error;
        if (DataSourceSetup::readDataSource(dataSource()) || DataSourceSetup::createEmbedded(dataSource(), &error))
            return true;
        return refused(QStringLiteral("its data source cannot be written: ") + error);
    }

    QString dataSource() const { return QStringLiteral("TOLVARIN"); }
    QString folder() const { return m_folder; }
    bool temporary() const { return m_temporary != nullptr; }

private:
    static bool refused(const QString& why)
    {
        std::fprintf(stderr, "the tool's own practice: %s\n", qPrintable(why));
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
};
