// Opens one window of the DBF maintenance and conversion tools over a small
// practice of DBF tables, so a person can look at it on a screen: no menu of
// this edition opens these windows. The practice (patients with phones and
// memos, appointments, doctors) is made in the data folder on the first run,
// with a repeated patient code and a blank patient for the duplicate-key
// report and old NTX tables for the transfer.
//
//   dbf-tools-window reindex|ntxtocdx|phones1|phones2|phones3|zeroedit|language [--ntx]
//   dbf-tools-window set-archive-password|set-support-password   (the password on standard input)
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
    const QStringList arguments = app.arguments().mid(1);
    const QString window = arguments.value(0);
    if (window == QLatin1String("set-archive-password"))
        return setArchivePassword(readPassword()) ? 0 : 1;
    if (window == QLatin1String("set-support-password")) {
        supportpassword::set(readPassword());
        return 0;
    }
    static const char usage[] = "dbf-tools-window reindex|ntxtocdx|phones1|phones2|phones3|zeroedit|language [--ntx]\n"
                                "       dbf-tools-window set-archive-password|set-support-password";
    // Nothing is made before the window is known.
    if (!QStringList{QStringLiteral("reindex"), QStringLiteral("ntxtocdx"), QStringLiteral("phones1"),
                     QStringLiteral("phones2"), QStringLiteral("phones3"), QStringLiteral("zeroedit"),
                     QStringLiteral("language")}
             .contains(window))
        return toolUsage(usage);
    const bool ntx = arguments.contains(QStringLiteral("--ntx"));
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
    else if (window == QLatin1String("language"))
        dialog = std::make_unique<DDLANGUAGESETTINGS>(nullptr, 3);
    if (!dialog)
        return toolUsage(usage);
    runModal(*dialog);
    // The language rule goes back to whoever opened the dialog: here, the terminal.
    if (const auto* language = dynamic_cast<const DDLANGUAGESETTINGS*>(dialog.get()))
        std::printf("%s %d\n", language->LOKPRESSED ? "OK" : "Cancel", language->NHELPFILESBEHAVIOR);
    return 0;
}
