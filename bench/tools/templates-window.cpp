// Opens the document template catalogue over the practice's database, so a
// person can look at it on a screen: no menu of this edition opens it, and
// the patient's documents page offers no generation. Run it with the same
// user data source the program uses (scripts/run makes it, for SQLite or a
// PostgreSQL server), after the program has started once.
//
//   templates-window [--data-source NAME]              the catalogue
//   templates-window [--data-source NAME] --patient N  a document for patient N
//       from a template, as a document dialog's entry point makes it: the
//       template choice, the merge values, then the patient's document dialog
//       holding the new file (its OK links the file to the patient)
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "documents/DocumentDialog.h"
#include "documents/DocumentPaths.h"
#include "lookup/LookupArrays.h"
#include "patients/PatientPicker.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "templates/windows/TemplateCatalogue.h"
#include "ToolArguments.h"
#include "ToolShell.h"

namespace {

// What the document windows ask of the application object: the doctors (the
// first one at work), the categories, full rights, the patient's name.
class ToolApplication : public QObject, public ApplicationControl {
    Q_OBJECT
public:
    ToolApplication() { setApplicationControl(this); }
    void QUIT() override { QApplication::quit(); }
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return firstDoctor(); }

    Q_INVOKABLE QVariant GETDOCDIALOGINFOUSER() { return QVariantList{firstDoctor(), QVariant(AppDoctorsArray())}; }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOCATEG(const QVariant&) { return AppDocCategArray(); }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSECURITY() { return QVariantList{false, false}; }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSUGGEST() { return QVariantList{false}; }
    Q_INVOKABLE QVariant RUNGETASTHENNAME(const QVariant& code) { return GETASTHENNAME(code); }

private:
    static qint64 firstDoctor() {
        for (const QVariant& row : AppDoctorsArray())
            if (const qint64 id = row.toList().value(1).toLongLong(); id > 0)
                return id;
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    static const char usage[] = "templates-window [--data-source NAME] [--patient N]";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--data-source"), QStringLiteral("--patient")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const std::optional<qint64> patientGiven = arguments.number(QStringLiteral("--patient"), 0);
    if (!arguments.words.isEmpty() || !patientGiven)
        return toolUsage(usage);
    const qint64 patient = *patientGiven;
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
    AppSettings.applicationId = 14;
    LOADARRAYS();
    reloadDocumentFolders();
    ToolApplication application;

    ToolShell shell;
    shell.setWindowTitle(QStringLiteral("Tolvarin - Υποδείγματα Εγγράφων"));
    auto* area = new QMdiArea(&shell);
    shell.setCentralWidget(area);
    shell.resize(1200, 860);
    shell.show();
    GOMAINWINDOW = &shell;

    if (patient > 0) {
        VELTODOCDIALOG dialog(&shell);
        if (!dialog.INIT(QVariantList{1, patient, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}))
            return 1;
        GENERATEDOCCUST(&dialog, patient, 0, dialog.findChild<QLineEdit*>(QStringLiteral("DOCFILE")),
                        dialog.findChild<QComboBox*>(QStringLiteral("DOCCATEGORYID")),
                        dialog.findChild<QLineEdit*>(QStringLiteral("DOCCOMMENTS")));
        runModal(dialog);
        return 0;
    }
    auto* catalogue = new DWFINDDOCTMPL(nullptr);
    showDataWindow(catalogue, area);
    catalogue->showMaximized();
    return app.exec();
}

#include "templates-window.moc"
