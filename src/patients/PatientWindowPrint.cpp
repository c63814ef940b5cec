// The patient window's print: the sections chosen in the print options, the
// destination, then the analytic record of the open patient ("_Asthen02.Rpt")
// over the program's open connection.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <memory>

#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "patients/PatientWindow.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"

namespace {

// The check boxes of the print options and the report switch of each.
constexpr struct {
    const char* box;
    int part;
    const char* variable;
} SECTIONS[] = {
    {"SHOWFIRST", 2, "lShowFirst"}, {"SHOWKLIR", 3, "lShowKlir"},   {"SHOWGYNAIK", 4, "lShowGynaik"},
    {"SHOWATOM", 5, "lShowAtom"},   {"SHOWTHER", 6, "lShowTher"},   {"SHOWPICT", 7, "lShowPict"},
    {"SHOWCURE", 8, "lShowCure"},   {"SHOWEXET", 9, "lShowExet"},
};

} // namespace

void DWASTHEN::PRINTBUTTON()
{
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DLGPRINTOPTIONS"), this));
    auto* options = qobject_cast<QDialog*>(made.get());
    if (!options)
        return;
    runModal(*options);
    if (!options->property("LOKPRESSED").toBool())
        return;
    QVariantList variables{QVariantList{1, QStringLiteral("cConditionTitle"), QString()},
                           QVariantList{1, QStringLiteral("cFilterTitle"), QString()}};
    for (const auto& section : SECTIONS) {
        auto* box = options->findChild<QCheckBox*>(QString::fromLatin1(section.box));
        variables << QVariant(
            QVariantList{section.part, QString::fromLatin1(section.variable), box && box->isChecked()});
    }
    made.reset();

    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false}, false);
    if (destination.isEmpty() || !destination.value(0).toBool())
        return;
    // The report reads the open patient only, by the code as a number; it runs
    // on the program's connection, so it carries no log-in of its own.
    const QVariantList request{QVariant::fromValue<QWidget*>(this),
                               QStringLiteral("_Asthen02.Rpt"),
                               destination.value(1),
                               QStringLiteral("Εκτυπώσεις Ασθενών ") + destination.value(3).toString(),
                               QStringLiteral("Εκτύπωση - Παρακαλώ περιμένετε..."),
                               true,
                               destination.value(2)};
    const QVariantList table{1,         QStringLiteral("TOLVARIN"),
                             QString(), QString(),
                             QString(), QString(),
                             QStringLiteral("Asthen.ACode = %1").arg(ACODE().toLongLong()),
                             QString()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOSQLEXECUTEREPORT(request, QVariantList{QVariant(table)}, variables);
    QApplication::restoreOverrideCursor();
}
