// Opens the SMS windows over the practice's database so a person can try them
// on a screen: no menu, popup or settings dialog of this edition offers them.
// A main window holds the SMS sub-menu as it is built (its commands open the
// send dialog, the log, the preset texts, the help and the provider's page),
// a menu of the windows no menu of the sub-menu names (the SMS settings, the
// first doctor's SMS rights, the bulk dialogs, the reports, the account test
// tool) and a phone field with the phone popup. Run it with the same user data
// source the program uses, after the program has started once, as the first
// doctor (the practice's administrator).
//
//   sms-window [--data-source NAME] [dbf] [send|log|presets|settings|rights|bulk|reports|designer]
//       the optional word opens that window at once; "designer" is the
//       designer of the SMS log's user-defined printouts. With "dbf" the
//       windows that have a DBF form work in DBF storage, on the printout
//       and history files of the folder "sms-window-dbf" of the data folder
//       (made empty the first time); the send dialog is then one for
//       patient 1, with its history entry.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "app/StartupScreens.h"
#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "lookup/LookupArrays.h"
#include "platform/dbf/DbfTable.h"
#include "platform/settings/AppPaths.h"
#include "printing/udp/UdpDbfTables.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpDesigner.h"
#include "sms/FollowUpDbf.h"
#include "sms/SmsAccountTest.h"
#include "sms/SmsBulkDialogs.h"
#include "sms/SmsLogReports.h"
#include "sms/SmsLogWindows.h"
#include "sms/SmsMenus.h"
#include "sms/SmsPresetTexts.h"
#include "sms/SmsSendDialog.h"
#include "sms/SmsSettings.h"
#include "sms/SmsSettingsDialog.h"
#include "sms/SmsStatus.h"
#include "sms/SmsUserDialogs.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "ToolArguments.h"
#include "ToolShell.h"

namespace {

class ToolApplication : public QObject, public ApplicationControl {
    Q_OBJECT
public:
    ToolApplication() { setApplicationControl(this); }
    void QUIT() override { QApplication::quit(); }
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return 1; }
};

// The owner of the SMS sub-menu: its commands, as the main window carries them out.
class SmsToolShell : public ToolShell {
    Q_OBJECT
public:
    SmsToolShell() {
        setWindowTitle(QStringLiteral("Tolvarin - SMS"));
        auto* body = new QWidget(this);
        auto* layout = new QVBoxLayout(body);
        auto* phoneRow = new QFormLayout;
        m_phone = new QLineEdit(body);
        m_phone->setObjectName(QStringLiteral("PHONE"));
        m_phone->setText(QStringLiteral("6944123456"));
        smsAttachPhonePopup(
            m_phone, [] { return QStringLiteral("ΑΣΘΕΝΗΣ ΔΟΚΙΜΗΣ"); }, [] { return qint64(0); });
        phoneRow->addRow(QStringLiteral("Τηλέφωνο (δεξί κλικ):"), m_phone);
        layout->addLayout(phoneRow);
        m_area = new QMdiArea(body);
        layout->addWidget(m_area, 1);
        setCentralWidget(body);

        m_smsMenu = new VELTOMENUSMS(this);
        QMenu* sms = m_smsMenu->QMENU();
        sms->setTitle(QStringLiteral("SMS"));
        menuBar()->addMenu(sms);
        QMenu* more = menuBar()->addMenu(QStringLiteral("Παράθυρα SMS"));
        more->addAction(QStringLiteral("Παράμετροι SMS"), this, [this] { OPENSMSGENERALSETTINGS(this); });
        more->addAction(QStringLiteral("Δικαιώματα SMS του ΙΑΤΡΟΣ-1"), this,
                        [this] { OPENSMSDOCTORRIGHTS(this, 1, QStringLiteral("ΙΑΤΡΟΣ-1")); });
        more->addAction(QStringLiteral("Μαζική αποστολή: κείμενο"), this, [this] {
            VELTOSMSBULKTEXTDIALOG dialog(this);
            runModal(dialog);
        });
        more->addAction(QStringLiteral("Μαζική αποστολή: ελεύθερο κείμενο"), this, [this] {
            VELTOSMSBULKFREETEXTDIALOG dialog(this);
            runModal(dialog);
        });
        more->addAction(QStringLiteral("Μαζική αποστολή: επιβεβαίωση"), this, [this] {
            VELTOSMSBULKVERIFYDIALOG dialog(this);
            runModal(dialog);
        });
        more->addAction(QStringLiteral("Εκτυπώσεις SMS Log"), this, [this] { ::OPENSMSLOGREPORTS(m_area); });
        more->addAction(QStringLiteral("Δοκιμή Σύνδεσης"), this, [this] { OPENSMSVELTOCHECK(); });
        more->addAction(QStringLiteral("Σχεδιασμός εκτυπώσεων SMS Log"), this, [this] { openDesigner(); });
        more->addSeparator();
        more->addAction(QStringLiteral("Εξοδος"), this, &QWidget::close);
    }

    Q_INVOKABLE void OPENSMSSEND() {
        if (GLSQLMODE)
            ::OPENSMSSEND(this);
        else
            VELTOCALLSMSWINDOW(1, 1, QStringLiteral("ΑΣΘΕΝΗΣ ΔΟΚΙΜΗΣ"), m_phone->text(), true, QString(), this);
    }
    void openDesigner() {
        DLGUDP designer(this, {UDP_TABLE_SMSLOG, false});
        runModal(designer);
    }
    Q_INVOKABLE void OPENSMSLOG() { ::OPENSMSLOG(m_area); }
    Q_INVOKABLE void OPENSMSCOM() { ::OPENSMSCOM(m_area); }
    Q_INVOKABLE void OPENSMSHELP() { SHOWVERSIONCONTROL(true, QStringLiteral("SMS.Rtf"), true); }
    Q_INVOKABLE void OPENSMSLOGIN() {
        const QString page = smsPracticeSettings().userPage.trimmed();
        if (!page.isEmpty())
            VELTOOPENWEB(page);
    }
    Q_INVOKABLE void OPENSMSVELTOCHECK() { ::OPENSMSVELTOCHECK(this, VELTOGETAPPLICATIONNAME); }
    Q_INVOKABLE void OPENSMSVELTOCLIENTS() { ::OPENSMSVELTOCLIENTS(this, VELTOGETAPPLICATIONNAME); }

    // The windows `open` knows by name.
    static QStringList windowNames() {
        return {QStringLiteral("send"),     QStringLiteral("log"),  QStringLiteral("presets"), QStringLiteral("settings"),
                QStringLiteral("rights"),   QStringLiteral("bulk"), QStringLiteral("reports"), QStringLiteral("designer")};
    }

    void open(const QString& what) {
        const QMap<QString, std::function<void()>> windows{
            {QStringLiteral("send"), [this] { OPENSMSSEND(); }},
            {QStringLiteral("log"), [this] { OPENSMSLOG(); }},
            {QStringLiteral("presets"), [this] { OPENSMSCOM(); }},
            {QStringLiteral("settings"), [this] { OPENSMSGENERALSETTINGS(this); }},
            {QStringLiteral("rights"), [this] { OPENSMSDOCTORRIGHTS(this, 1, QStringLiteral("ΙΑΤΡΟΣ-1")); }},
            {QStringLiteral("bulk"),
             [this] {
                 VELTOSMSBULKTEXTDIALOG dialog(this);
                 runModal(dialog);
             }},
            {QStringLiteral("reports"), [this] { ::OPENSMSLOGREPORTS(m_area); }},
            {QStringLiteral("designer"), [this] { openDesigner(); }},
        };
        if (const auto window = windows.value(what))
            window();
    }

private:
    VELTOMENUSMS* m_smsMenu = nullptr;
    QMdiArea* m_area = nullptr;
    QLineEdit* m_phone = nullptr;
};

// DBF storage: the folder of the tool's DBF files, made with empty files the
// first time, becomes the current folder, where the table classes find them.
bool useDbfStorage() {
    const QString folder = QDir(AppPaths::dataDir()).filePath(QStringLiteral("sms-window-dbf"));
    if (!QDir().mkpath(folder))
        return false;
    for (const auto& [name, structure] : {std::pair{"UDPMaster.DBF", udpMasterDbfStructure()},
                                          std::pair{"UDPDetail.DBF", udpDetailDbfStructure()},
                                          std::pair{"Follow_U.DBF", followUpDbfStructure()}}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(file) && !DbfTable::create(file, structure))
            return false;
    }
    GLSQLMODE = false;
    return QDir::setCurrent(folder);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    SETGREEKFORMAT();
    static const char usage[] =
        "sms-window [--data-source NAME] [dbf] [send|log|presets|settings|rights|bulk|reports|designer]";
    ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--data-source")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const bool dbf = arguments.words.removeAll(QStringLiteral("dbf")) > 0;
    const QString window = arguments.words.value(0);
    if (arguments.words.size() > 1 || (!window.isEmpty() && !SmsToolShell::windowNames().contains(window)))
        return toolUsage(usage);
    const QString source = arguments.value(QStringLiteral("--data-source"), QStringLiteral("TOLVARIN"));

    ScopedAppSqlConnection connection(source);
    if (!connection.isOpen() || !VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok) {
        std::fprintf(stderr, "sms-window: the data source %s cannot be opened (start the program once first)\n",
                     qPrintable(source));
        return 1;
    }
    AppSettings.applicationId = 14;
    AppSettings.fullAccess = true;
    GNCURRENTUSERID = 1;
    LOADARRAYS();
    LOADMSSTATUSARRAY();
    ToolApplication application;
    if (dbf && !useDbfStorage()) {
        std::fprintf(stderr, "sms-window: the DBF files cannot be made in the data folder\n");
        return 1;
    }

    SmsToolShell shell;
    shell.resize(1200, 860);
    shell.show();
    GOMAINWINDOW = &shell;
    if (!window.isEmpty())
        QTimer::singleShot(0, &shell, [&shell, window] { shell.open(window); });
    return app.exec();
}

#include "sms-window.moc"
