// Opens the query tool over the practice's database, so a person can use it
// on a screen: no menu of this edition opens it. Run it with the same user
// data source the program uses (scripts/run makes it, for SQLite or a
// PostgreSQL server), after the program has started once. On SQLite the
// administrator at the tool's gate is the practice's first doctor (ΙΑΤΡΟΣ-1
// in a new practice), as if logged in; on PostgreSQL the data source's role.
//
//   query-window [--data-source NAME]
#include <QApplication>
#include <cstdio>

#include "core/ApplicationControl.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "maintenance/QueryAnalyzerDialog.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "ToolArguments.h"

namespace {

class ToolApplication : public ApplicationControl {
public:
    explicit ToolApplication(qint64 doctor) : m_doctor(doctor) { setApplicationControl(this); }
    void QUIT() override { QApplication::quit(); }
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return m_doctor; }

private:
    qint64 m_doctor;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installGreekQtTexts();
    static const char usage[] = "query-window [--data-source NAME]";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--data-source")});
    if (const auto code = arguments.refused(usage))
        return *code;
    if (!arguments.words.isEmpty())
        return toolUsage(usage);
    const QString source = arguments.value(QStringLiteral("--data-source"), QStringLiteral("TOLVARIN"));

    ScopedAppSqlConnection connection(source);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "the data source %s cannot be opened\n", qPrintable(source));
        return 1;
    }
    if (!VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok) {
        std::fprintf(stderr, "the database cannot be brought to the program's level\n");
        return 1;
    }
    const qint64 firstDoctor =
        odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT MIN(BaId) FROM Doctor")).toLongLong();
    appSqlConnection()->finishImplicit(true);
    ToolApplication application(firstDoctor);
    DDVELTOSQLQUERYANALYZER dialog;
    runModal(dialog);
    return 0;
}
