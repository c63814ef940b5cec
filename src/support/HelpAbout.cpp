/*
 * Builds the about dialog in code and fills it from the application settings, the registry
 * settings and system queries. The constructor creates the widgets, gives them object names and
 * connects their signals; POSTINIT then finds them by those names, sets their texts and hides what
 * has no value. Greek captions set at construction are replaced afterwards when
 * englishByLanguage() holds. The link handlers do their work and go through finishLink(), which
 * marks the link and moves the focus to OK. The names hold the parts together, so renaming a
 * widget means changing its lookups as well.
 */
#include "support/HelpAbout.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "gui/IconClasses.h"
#include "gui/ProgramSkin.h"
#include "gui/WindowGeometry.h"
#include "menus/controls/HostedControls.h"
#include "menus/menu/LayoutResets.h"
#include "platform/system/NetworkAdapters.h"
#include "sql/OdbcChecks.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"
#include "support/ComponentRegistration.h"

TOLVARIN_REGISTER_CLASS(HELPABOUT, QDialog, QWidget)

namespace {

// Chooses the language of the window title, the translated captions, the first two links and the
// updates notice. Turkish has no texts of its own in this dialog and gets the English ones; any
// language not named here falls back to Greek.
bool englishByLanguage()
{
    return GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH || GNLANGUAGE == LANGUAGE_TURKISH;
}

// Trimming makes a setting of nothing but blanks count as empty, which POSTINIT relies on when it
// hides the contact lines. The value is read anew at each call, so a click handler sees the
// setting as it is at that moment.
QString setting(const char* name)
{
    return VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(name)).trimmed();
}

void inform(const QString& text)
{
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Information") : QStringLiteral("Πληροφορία"), text, QStringLiteral("i"),
           QStringLiteral("O"), 1, true);
}

} // namespace

HELPABOUT::HELPABOUT(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("HelpAbout"));
    setWindowTitle(QStringLiteral("Σχετικά με την Εφαρμογή..."));
    // Labels start as children of the dialog and move under a group box when its layout takes
    // them. The object name is what POSTINIT and VELTOTRANSLATE later search for.
    auto text = [this](const char* name, const QString& caption = {}) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto bold = [&](const char* name) {
        QLabel* l = text(name);
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
        return l;
    };
    auto* layout = new QVBoxLayout(this);

    auto* identity = new QGroupBox(this);
    identity->setObjectName(QStringLiteral("GROUPBOX1"));
    auto* iconRow = new QHBoxLayout(identity);
    auto* il = new QVBoxLayout;
    // The captions of VERSION and BUILD do not last: POSTINIT overwrites them with the word and
    // its number together.
    for (QLabel* l : {bold("APPLICATIONNAME"), text("VERSION", QStringLiteral("Version")),
                      text("BUILD", QStringLiteral("Build")), text("VERDATE"), text("FILESYSTEM")})
        il->addWidget(l);
    // Until this call il belongs to no widget and its labels are still children of the dialog;
    // joining iconRow puts them under the group box. The stretch of 1 gives spare width to the
    // labels and leaves the icon its own size.
    iconRow->addLayout(il, 1);
    auto* icon = new QToolButton(identity);
    icon->setObjectName(QStringLiteral("THEFIXEDICON1"));
    icon->setAutoRaise(true);
    icon->setIconSize(QSize(32, 32));
    // Without a program icon the button stays blank but can still be clicked, and its tooltip
    // tells what it shows.
    if (const auto program = createIcon(QStringLiteral("VELTO_32_256")))
        icon->setIcon(program->icon);
    icon->setToolTip(QStringLiteral("Session ID / MAC Address"));
    iconRow->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(identity);

    auto* maker = new QGroupBox(this);
    maker->setObjectName(QStringLiteral("GROUPBOX2"));
    auto* ml = new QVBoxLayout(maker);
    for (const char* name : {"COPYRIGHT", "ADDRESS", "PHONES"})
        ml->addWidget(text(name));
    auto* web = new VELTODBIHYPERLINK(maker);
    web->setObjectName(QStringLiteral("HYPER6"));
    ml->addWidget(web);
    ml->addWidget(text("EMAILADDRESS"));
    layout->addWidget(maker);

    auto* station = new QGroupBox(this);
    station->setObjectName(QStringLiteral("GROUPBOX3"));
    auto* sl = new QFormLayout(station);
    sl->addRow(text("TEXT1", QStringLiteral("Σταθμός Εργασίας")), bold("WORKSTATION"));
    sl->addRow(text("TEXT3", QStringLiteral("Administrative Rights")), bold("HASADMINISTRATIVERIGHTS"));
    sl->addRow(text("TEXT2", QStringLiteral("Session")), bold("SESSIONINFO"));
    sl->addRow(text("TXTOSTYPE", QStringLiteral("Λειτουργικό Σύστημα")), bold("OSTYPE"));
    sl->addRow(text("TEXT4", QStringLiteral("Installer Version")), bold("INSTALLERVERSION"));
    layout->addWidget(station);

    auto* links = new QGroupBox(this);
    links->setObjectName(QStringLiteral("GROUPBOX4"));
    auto* ll = new QVBoxLayout(links);
    // These links have no text yet; PREPAREHYPERLINKS sets it by name. A name added here needs an
    // entry in its table, and a handler connected below.
    for (const char* name : {"HYPER1", "HYPER2", "HYPER3", "HYPER4", "HYPER8"}) {
        auto* l = new VELTODBIHYPERLINK(links);
        l->setObjectName(QString::fromLatin1(name));
        ll->addWidget(l);
    }
    layout->addWidget(links);

    auto* themes = new QHBoxLayout;
    auto* theme = new QComboBox(this);
    theme->setObjectName(QStringLiteral("THEME"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("APPLYTHEMEBUTTON"));
    themes->addWidget(theme, 1);
    themes->addWidget(apply);
    layout->addLayout(themes);

    auto* buttons = new QHBoxLayout;
    auto* updates = new QPushButton(QStringLiteral("Σελίδα Αναβαθμίσεων..."), this);
    updates->setObjectName(QStringLiteral("UPDATE_WEBPAGE_BUTTON"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    ok->setDefault(true);
    buttons->addWidget(updates);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &HELPABOUT::OKBUTTON);
    connect(apply, &QPushButton::clicked, this, &HELPABOUT::APPLYTHEMEBUTTON);
    connect(icon, &QToolButton::clicked, this, &HELPABOUT::SESSIONIDANDMACADDRESSBUTTON);
    connect(updates, &QPushButton::clicked, this, &HELPABOUT::UPDATE_WEBPAGE_BUTTON);
    // link() finds a widget only after it was created and named, so these connections have to
    // follow the construction of the group boxes.
    connect(link(QStringLiteral("HYPER1")), &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER1CLICK);
    connect(link(QStringLiteral("HYPER2")), &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER2CLICK);
    connect(link(QStringLiteral("HYPER3")), &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER3CLICK);
    connect(link(QStringLiteral("HYPER4")), &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER4CLICK);
    connect(web, &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER6CLICK);
    connect(link(QStringLiteral("HYPER8")), &VELTODBIHYPERLINK::clicked, this, &HELPABOUT::HYPER8CLICK);
    // Must stay last: POSTINIT and the methods it calls use the result of each lookup by name
    // without a null check, so every widget they touch has to exist by now.
    POSTINIT();
}

// Returns null when no label has that name. The search goes through nested children too, which is
// needed because the labels lie inside group boxes rather than directly under the dialog.
QLabel* HELPABOUT::label(const QString& name) const
{
    return findChild<QLabel*>(name);
}

VELTODBIHYPERLINK* HELPABOUT::link(const QString& name) const
{
    return findChild<VELTODBIHYPERLINK*>(name);
}

// Asks for the processor of the running system, not the one the program was built for. "x86_64"
// and "arm64" contain "64" and give true; "i386" gives false.
bool HELPABOUT::IS64BITOS()
{
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString HELPABOUT::GETTHEMENAME(int theme)
{
    // Indexed by theme number less one. Themes 1 and 2 share one style file and differ by the
    // colour file that APPLYTHEMEBUTTON passes along with it.
    static const char* const styles[] = {"Office2010.cjstyles",   "Office2010.cjstyles", "Office2007.cjstyles",
                                         "Windows8.cjstyles",     "Vista.cjstyles",      "WinXP.Luna.cjstyles",
                                         "WinXP.Royale.cjstyles", "Codejock.cjstyles"};
    // The upper bound has to match the length of the array above; a style added there stays out of
    // reach until this limit grows.
    if (theme < 1 || theme > 8)
        return QString();
    // Folder and file name are joined as they are, so programFolder() has to end with its
    // separator. Theme 4 reads styles[3] and gives that folder followed by "Windows8.cjstyles".
    return programFolder() + QLatin1String(styles[theme - 1]);
}

QStringList HELPABOUT::VELTOGETMACADDRESSES()
{
    QStringList addresses;
    for (const NetworkAdapter& adapter : networkAdapters()) {
        if (adapter.hardwareAddress.isEmpty())
            continue;
        QStringList bytes;
        // The cast to uchar keeps bytes from 0x80 up positive where char is signed; 0xFF would
        // otherwise be formatted as -1. The width of 2 with a "0" fill turns 0x0A into "0A", so
        // each byte takes exactly two characters, as SESSIONIDANDMACADDRESSBUTTON expects when it
        // checks the length.
        for (const char byte : adapter.hardwareAddress)
            bytes << QStringLiteral("%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
        addresses << bytes.join(QLatin1Char('.'));
    }
    return addresses;
}

// Fills the dialog once its widgets exist. Apart from the captions handled by PREPAREHYPERLINKS
// and VELTOTRANSLATE, the texts set here are values that depend on the installation, the
// workstation or the user.
void HELPABOUT::POSTINIT()
{
    const QString version = AppSettings.programVersion;
    label(QStringLiteral("APPLICATIONNAME"))->setText(AppSettings.applicationName);
    // The version text is cut by position: four characters for the version, one skipped, up to
    // five for the build. "8.10.12345" gives "Version 8.10" and "Build 12345"; a version of
    // another width would be cut in the wrong place.
    label(QStringLiteral("VERSION"))->setText(QStringLiteral("Version ") + version.left(4));
    label(QStringLiteral("BUILD"))->setText(QStringLiteral("Build ") + version.mid(5, 5));
    label(QStringLiteral("VERDATE"))->setText(formatAppDate(AppSettings.versionDate));
    PREPAREHYPERLINKS();
    QString storage = QStringLiteral("DBFCDX");
    if (AppSettings.sqlStorage) {
        // The connection may be null although SQL storage is on; the database name is then left
        // empty between the brackets.
        const odbc::Connection* db = appSqlConnection();
        storage = QStringLiteral("SQL ( ") + (db ? db->infoText(SQL_DATABASE_NAME) : QString()) +
                  QStringLiteral(" )");
    }
    label(QStringLiteral("FILESYSTEM"))->setText(storage);
    // The year comes from the version date, and from the practice clock's current date when that
    // date is not valid.
    label(QStringLiteral("COPYRIGHT"))
        ->setText(QStringLiteral("Copyright © ") +
                  QString::number(AppSettings.versionDate.isValid() ? AppSettings.versionDate.year()
                                                                     : practiceNow().date().year()) +
                  QLatin1Char(' ') + AppSettings.applicationName);
    label(QStringLiteral("ADDRESS"))->setText(setting("MakerAddress"));
    label(QStringLiteral("PHONES"))->setText(setting("MakerPhones"));
    label(QStringLiteral("EMAILADDRESS"))->setText(setting("MakerEMail"));
    // Runs after the three texts are set, because it judges by the label's text whether the line
    // is shown.
    for (const char* name : {"ADDRESS", "PHONES", "EMAILADDRESS"})
        label(QString::fromLatin1(name))->setHidden(label(QString::fromLatin1(name))->text().isEmpty());
    link(QStringLiteral("HYPER6"))->setHidden(setting("MakerWebSite").isEmpty());
    findChild<QPushButton*>(QStringLiteral("UPDATE_WEBPAGE_BUTTON"))->setHidden(setting("MakerUpdatesPage").isEmpty());
    VELTOTRANSLATE();
    const QString computer = GETREGISTRYCOMPUTERNAME().trimmed();
    label(QStringLiteral("WORKSTATION"))
        ->setText(computer.isEmpty() ? GLT({QStringLiteral("ΜΗ ΔΗΛΩΜΕΝΟΣ"), QStringLiteral("NON DEFINED"),
                                            QStringLiteral("NON DEFINED")})
                                     : computer);
    label(QStringLiteral("SESSIONINFO"))->setText(VELTOGETSESSIONINFOTEXT());
    label(QStringLiteral("INSTALLERVERSION"))->setText(AppEnvironment.installerVersion);
    // Server storage adds its version behind the word size, as in "64 Bit, " and the server's
    // name; with file storage the word size stands alone.
    QString osType = IS64BITOS() ? QStringLiteral("64 Bit") : QStringLiteral("32 Bit");
    if (AppSettings.sqlStorage)
        osType += QStringLiteral(", ") + VELTOSQLGETSERVERVERSIONNAME();
    label(QStringLiteral("OSTYPE"))->setText(osType);
    // Elsewhere the theme box is hidden and also left unfilled, so PREPARETHEMESARRAY runs just
    // for the stations that can use it.
    if (AppSettings.inHouse) {
        PREPARETHEMESARRAY();
    } else {
        findChild<QComboBox*>(QStringLiteral("THEME"))->hide();
        findChild<QPushButton*>(QStringLiteral("APPLYTHEMEBUTTON"))->hide();
    }
    const bool admin = VELTOISUSERADMINISTRATOR();
    label(QStringLiteral("HASADMINISTRATIVERIGHTS"))
        ->setText(GLFORCEENGLISH ? (admin ? QStringLiteral("YES") : QStringLiteral("NO"))
                             : (admin ? QStringLiteral("ΝΑΙ") : QStringLiteral("ΟΧΙ")));
}

// Gives each link its caption through one table. HYPER6 shows the configured web address itself,
// and POSTINIT hides that link when the address is empty.
void HELPABOUT::PREPAREHYPERLINKS()
{
    const bool english = englishByLanguage();
    const QPair<const char*, QString> texts[] = {
        {"HYPER1", english ? QStringLiteral("Reset Default Windows Settings")
                           : QStringLiteral("Επαναφορά Αρχικών Ρυθμίσεων Παραθύρων")},
        {"HYPER2", english ? QStringLiteral("Reset Default Toolbars And Browsers Settings")
                           : QStringLiteral("Επαναφορά Αρχικών Ρυθμίσεων Toolbars Και Browsers")},
        {"HYPER3", QStringLiteral("Register Controls")},
        {"HYPER4", QStringLiteral("Optimal Lock")},
        {"HYPER6", setting("MakerWebSite")},
        {"HYPER8", QStringLiteral("ODBC Administrator")},
    };
    for (const auto& [name, text] : texts) {
        VELTODBIHYPERLINK* l = link(QString::fromLatin1(name));
        l->VELTODBIHYPERLINKINIT();
        l->VELTODEFAULTSETTINGS(text);
    }
}

// Works in one direction: it replaces the Greek captions set by the constructor and has no way
// back to them. Captions that are English from the start, such as "Session", need no entry here.
void HELPABOUT::VELTOTRANSLATE()
{
    if (!englishByLanguage())
        return;
    setWindowTitle(QStringLiteral("About the application"));
    label(QStringLiteral("TEXT1"))->setText(QStringLiteral("Work Station"));
    label(QStringLiteral("TXTOSTYPE"))->setText(QStringLiteral("Operating System"));
    findChild<QPushButton*>(QStringLiteral("UPDATE_WEBPAGE_BUTTON"))->setText(QStringLiteral("Updates Page..."));
}

// Each entry carries its theme number as item data, so the choice does not depend on the order of
// the list. Clearing first keeps a repeated call from doubling the entries.
void HELPABOUT::PREPARETHEMESARRAY()
{
    auto* theme = findChild<QComboBox*>(QStringLiteral("THEME"));
    theme->clear();
    for (const ProgramTheme& t : programThemes())
        theme->addItem(t.caption, t.number);
    // findData() gives -1 when the current theme is not in the list, and the box then shows no
    // selection.
    theme->setCurrentIndex(theme->findData(AppCurrentTheme));
}

void HELPABOUT::APPLYTHEMEBUTTON()
{
    // With nothing selected the item data is invalid and toInt() gives 0, a number for which
    // GETTHEMENAME returns an empty name.
    const int theme = findChild<QComboBox*>(QStringLiteral("THEME"))->currentData().toInt();
    AppCurrentTheme = theme;
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ApplicationTheme"), theme);
    // Themes 1 and 2 both resolve to "Office2010.cjstyles", so the black or blue colour file is
    // what tells them apart; the other themes pass an empty name.
    const QString colours = theme == 1   ? QStringLiteral("NormalBlack.Ini")
                            : theme == 2 ? QStringLiteral("NormalBlue.Ini")
                                         : QString();
    programSkin().LOADSKIN(GETTHEMENAME(theme), colours);
}

void HELPABOUT::SESSIONIDANDMACADDRESSBUTTON()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString session = VELTOOLEGETSESSIONID().toString();
    QStringList addresses;
    // Six bytes make 6 x 2 digits and 5 points, 17 characters in all: "00.1A.2B.3C.4D.5E" is shown
    // as "001A2B3C4D5E". An eight-byte address has 23 characters and is shown as "<INVALID>".
    for (const QString& address : VELTOGETMACADDRESSES())
        addresses << (address.size() == 17 && address.count(QLatin1Char('.')) == 5
                          ? QString(address).remove(QLatin1Char('.'))
                          : QStringLiteral("<INVALID>"));
    // Override cursors are stacked, so this call has to match the one above. It comes before the
    // message box, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    MSGBOX(QStringLiteral("Πληροφορία"),
           QStringLiteral("Session ID : ") + session + QStringLiteral("\r\n") + QStringLiteral("MAC Address : ") +
               addresses.join(QStringLiteral(", ")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

void HELPABOUT::OKBUTTON()
{
    accept();
}

// Sets a dynamic property on the link and hands the focus to OK, so that Enter closes the dialog
// after a link was used.
void HELPABOUT::finishLink(VELTODBIHYPERLINK* l)
{
    l->setProperty("VISITED", true);
    findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->setFocus();
}

void HELPABOUT::UPDATE_WEBPAGE_BUTTON()
{
    const QString page = setting("MakerUpdatesPage");
    if (englishByLanguage())
        MSGBOX(QStringLiteral("Information"),
               QStringLiteral("To update your program version,") + CR +
                   QStringLiteral("please follow with care the instructions below.") + CR +
                   QStringLiteral("Do not hesitate to contact us for any question by phone or e-mail.") + CR + CR +
                   QStringLiteral("Proceed with update, only if you are covered") + CR +
                   QStringLiteral("by Guarantee or Support Contract "),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    else
        MSGBOX(QStringLiteral("Πληροφορία"),
               QStringLiteral("Για την ενημέρωση της έκδοσης του προγράμματός σας,") + CR +
                   QStringLiteral("ακολουθήστε με προσοχή τις οδηγίες που ακολουθούν") + CR +
                   QStringLiteral("και μην διστάσετε να μας καλέσετε για οποιαδήποτε απορία") + CR +
                   QStringLiteral("στα τηλέφωνα της εταιρίας.") + CR + CR +
                   QStringLiteral("Προχωρήστε την αναβάθμιση μόνο εφόσον καλύπτεστε") + CR +
                   QStringLiteral("από Εγγύηση ή Συμβόλαιο Συντήρησης."),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    // The notice offers just an OK and its result is not read, so the page opens once the box is
    // closed.
    VELTOOPENWEB(page);
}

void HELPABOUT::HYPER1CLICK()
{
    // The reset asks, closes the open windows and reports how it ended.
    RESETWINDOWSPOSITIONANDDIMENSION(false);
    finishLink(link(QStringLiteral("HYPER1")));
}

void HELPABOUT::HYPER2CLICK()
{
    RESETTOOLBARSANDBROWSERSPOSITIONANDDIMENSION();
    finishLink(link(QStringLiteral("HYPER2")));
}

void HELPABOUT::HYPER3CLICK()
{
    VELTOACTIVEXREGISTRATOR registrator(this, false);
    const bool done = registrator.REREGISTERALL();
    // DESTROY() is called before either message, whatever the outcome; done was kept beforehand to
    // choose the text.
    registrator.DESTROY();
    if (done)
        inform(GLFORCEENGLISH ? QStringLiteral("Nothing needs registering on this system: the program's components "
                                           "come with its packages.")
                          : QStringLiteral("Σε αυτό το σύστημα δεν χρειάζεται καταχώρηση στοιχείων: "
                                           "τα στοιχεία του προγράμματος έρχονται με τα πακέτα του."));
    else
        VELTOWARNINGBOX(GLFORCEENGLISH ? QStringLiteral("The components were not registered.")
                                   : QStringLiteral("Η καταχώρηση των στοιχείων δεν ολοκληρώθηκε."));
    finishLink(link(QStringLiteral("HYPER3")));
}

void HELPABOUT::HYPER4CLICK()
{
    // Opportunistic locking is a setting of the Windows file-sharing client;
    // this system has no such switch, so nothing is changed.
    inform(GLT({QStringLiteral("Η ρύθμιση αφορά το πρόγραμμα κοινής χρήσης αρχείων των Windows και δεν "
                               "υπάρχει σε αυτό το σύστημα: δεν έγινε καμία αλλαγή."),
                QStringLiteral("This setting belongs to the Windows file-sharing client and does not exist "
                               "on this system: nothing was changed."),
                QStringLiteral("This setting belongs to the Windows file-sharing client and does not exist "
                               "on this system: nothing was changed.")}));
    finishLink(link(QStringLiteral("HYPER4")));
}

void HELPABOUT::HYPER6CLICK()
{
    // Here the link is marked before the address is opened, unlike the other handlers, which mark
    // it when their work has ended.
    finishLink(link(QStringLiteral("HYPER6")));
    VELTOOPENFILE(setting("MakerWebSite"));
}

void HELPABOUT::HYPER8CLICK()
{
    OPENODBCADMINISTRATOR();
    finishLink(link(QStringLiteral("HYPER8")));
}
