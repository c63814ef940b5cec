// Opens one window of the DBF maintenance and conversion tools over a small
// practice of DBF tables, so a person can look at it on a screen: no menu of
// this edition opens these windows. The practice (patients with phones and
// memos, appointments, doctors) is the tool's own (ToolPractice.h): made in
// a temporary folder that goes when the window closes, or in the folder
// --practice names, on its first run there, with a repeated patient code and
// a blank patient for the duplicate-key report and old NTX tables for the
// transfer. The passwords the zip and the pack ask for are kept in that
// folder's settings.
//
//   dbf-tools-window [--practice FOLDER] reindex|ntxtocdx|phones1|phones2|phones3|zeroedit|language [--ntx]
//   dbf-tools-window [--practice FOLDER] set-archive-password|set-support-password   (the password on standard input)
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "maintenance/DbfDataDictionary.h"
#include "maintenance/VeltoZip.h"
#include "maintenance/dbf/DbfMaintenanceDialog.h"
#include "maintenance/dbf/DbfPracticeDictionary.h"
#include "maintenance/dbf/LanguageSettingsDialog.h"
#include "maintenance/dbf/NtxToCdxDialog.h"
#include "maintenance/dbf/PhoneConversion.h"
#include "platform/dbf/DbfTable.h"
#include "support/SupportPassword.h"
#include "ToolArguments.h"
#include "ToolPractice.h"

namespace {

void fill(const QString& path, const QList<QVariantList>& rows) {
    DbfTable table;
    if (!table.open(path))
        return;
    for (const QVariantList& row : rows)
        table.appendRow(row);
}

// The practice's tables, made once; the doctors' table is left for the window to make.
void makePractice(DbfFormat format) {
    QDir().mkpath(dbfWorkFolder());
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        const QString path = dbfFilePath(entry.dbfFile, QStringLiteral(".DBF"));
        if (QFileInfo::exists(path) || entry.dbfFile == QLatin1String("DOCTOR"))
            continue;
        DbfTable::create(path, entry.structure(), format);
        if (entry.dbfFile == QLatin1String("PATIENTS"))
            fill(path, {{1, QStringLiteral("Παπαδόπουλος Γιώργος"), QStringLiteral("012345678"),
                         QStringLiteral("0944123456"), QStringLiteral("Διαβήτης τύπου 2")},
                        {2, QStringLiteral("Αλεξίου Μαρία"), QStringLiteral("031-234567"), QString(), QString()},
                        {2, QStringLiteral("Αλεξίου Ελένη"), QStringLiteral("2345678"), QString(), QString()},
                        {3, QString(), QString(), QString(), QString()},
                        {4, QStringLiteral("Νικολάου Κώστας"), QStringLiteral("0800123"), QString(), QString()}});
        else
            fill(path, {{1, QDate(2024, 3, 5), QStringLiteral("10:30"), QStringLiteral("Έλεγχος HbA1c")},
                        {4, QDate(2024, 3, 6), QStringLiteral("09:00"), QStringLiteral("Πρώτη επίσκεψη")}});
    }
    // Old tables of an NTX installation for the transfer.
    const QString old = dbfWorkFolder() + QStringLiteral("NTX/");
    if (!QFileInfo::exists(old + QStringLiteral("PATIENTS.DBF"))) {
        QDir().mkpath(old);
        DbfTable::create(old + QStringLiteral("PATIENTS.DBF"), AppDbfDataDictionary[0].structure(), DbfFormat::DBase3);
        fill(old + QStringLiteral("PATIENTS.DBF"), {{10, QStringLiteral("Παλαιός Ασθενής"), QStringLiteral("2101234567"),
                                                     QString(), QStringLiteral("Από το παλιό πρόγραμμα")}});
    }
}

QString readPassword() {
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line).trimmed();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    static const char usage[] =
        "dbf-tools-window [--practice FOLDER] reindex|ntxtocdx|phones1|phones2|phones3|zeroedit|language [--ntx]\n"
        "       dbf-tools-window [--practice FOLDER] set-archive-password|set-support-password";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--practice")}, {QStringLiteral("--ntx")});
    if (const auto code = arguments.refused(usage))
        return *code;
    // Nothing is made before the window is known.
    const QString window = arguments.words.value(0);
    const bool password =
        window == QLatin1String("set-archive-password") || window == QLatin1String("set-support-password");
    if (arguments.words.size() != 1 ||
        (!password && !QStringList{QStringLiteral("reindex"), QStringLiteral("ntxtocdx"), QStringLiteral("phones1"),
                                   QStringLiteral("phones2"), QStringLiteral("phones3"), QStringLiteral("zeroedit"),
                                   QStringLiteral("language")}
                           .contains(window)))
        return toolUsage(usage);
    ToolPractice practice;
    if (!practice.open(arguments.value(QStringLiteral("--practice"))))
        return 1;
    if (practice.temporary() && password) {
        std::fprintf(stderr, "dbf-tools-window: a password is kept for a practice named with --practice FOLDER\n");
        return 2;
    }
    if (window == QLatin1String("set-archive-password"))
        return setArchivePassword(readPassword()) ? 0 : 1;
    if (window == QLatin1String("set-support-password")) {
        supportpassword::set(readPassword());
        return 0;
    }
    const bool ntx = arguments.has(QStringLiteral("--ntx"));
    dbfsettings::setDefaultDriver(ntx ? DBF_DRIVER_NTX : DBF_DRIVER_CDX);
    AppDbfDataDictionary = dbfpractice::practiceDictionary();
    makePractice(ntx ? DbfFormat::DBase3 : DbfFormat::FoxPro);

    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("reindex"))
        dialog = std::make_unique<DLGREINDEX>();
    else if (window == QLatin1String("ntxtocdx"))
        dialog = std::make_unique<DLGNTXTOCDX>();
    else if (window == QLatin1String("phones1"))
        dialog = std::make_unique<DDPHONESCONVERT>();
    else if (window == QLatin1String("phones2"))
        dialog = std::make_unique<DDPHONESCONVERT2>();
    else if (window == QLatin1String("phones3"))
        dialog = std::make_unique<DDPHONESCONVERT3>();
    else if (window == QLatin1String("zeroedit"))
        dialog = std::make_unique<DDZEROEDIT>();
    else
        dialog = std::make_unique<DDLANGUAGESETTINGS>(nullptr, 3);
    if (!practice.temporary())
        std::printf("the practice's tables: %s\n", qPrintable(dbfWorkFolder()));
    runModal(*dialog);
    // The language rule goes back to whoever opened the dialog: here, the terminal.
    if (const auto* language = dynamic_cast<const DDLANGUAGESETTINGS*>(dialog.get()))
        std::printf("%s %d\n", language->LOKPRESSED ? "OK" : "Cancel", language->NHELPFILESBEHAVIOR);
    return 0;
}
