/*
 * Builds the start-up's screens from dialog resources and decides when the notice of new features
 * appears. The splash screen closes itself through a timer, which needs a running event loop,
 * while the opening dialog runs modally until its button accepts it. Both take their colours and
 * fonts from the small helpers at the top. The version notice keeps its state between runs in two
 * registry values, ShowNewVersion and PreviousVersionDate, which the notice, the news dialog and
 * the start-up check share. The window caption and the edition names are plain text lookups.
 */
#include "app/StartupScreens.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>

#include "app/EnvironmentChecks.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "gui/DialogResource.h"
#include "gui/RowBandFill.h"
#include "menus/dialogs/DlgVersionNews.h"
#include "sql/SqlStartup.h"

namespace {

// The program's name, as the desktop's menu lists it in Greek: the splash
// screen's caption and its picture's title.
const QString kProgramName = QStringLiteral("Τολβαρινικό");

// The program's own pictures: a plain banner with the product name.
QPixmap banner(const QSize& size, const QColor& from, const QColor& to, const QString& title)
{
    // An empty size would give a null pixmap, on which a painter cannot work, so the smallest real
    // one is used instead.
    QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
    if (from == to)
        pixmap.fill(from);
    QPainter painter(&pixmap);
    if (from != to) {
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        fillInRowBands(painter, pixmap.rect(), gradient);
    }
    if (!title.isEmpty()) {
        QFont font = painter.font();
        font.setBold(true);
        // The title takes a fifth of the height but at least 12 pixels: a picture 200 high gets
        // 40, one 50 high gets 12 rather than 10.
        font.setPixelSize(std::max(12, size.height() / 5));
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, title);
    }
    return pixmap;
}

void setLabelFont(QLabel* label, const QString& family, int pointSize, bool bold)
{
    QFont font = DialogResource::fontFor(family, pointSize);
    font.setBold(bold);
    label->setFont(font);
}

void colourLabel(QLabel* label, const QColor& text, const QColor& background)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    // A child label does not paint its Window colour by itself; without this the background set
    // above would not show.
    label->setAutoFillBackground(true);
}


// The opening dialog's families; neither is installed on most systems.
const QString kRoundedFamily = QStringLiteral("Arial Rounded MT Bold");
const QString kTextFamily = QStringLiteral("Calibri");

// Shows the notice and then records 1 in ShowNewVersion, the state in which SHOWVERSIONCONTROL
// compares document dates. The value is written after the message, so it replaces the 2 that a
// first run stores beforehand.
void giveNewVersionNotice()
{
    MSGBOX(QStringLiteral("Ενημέρωση για νέες δυνατότητες"),
           QStringLiteral("Στα πλαίσια της διαρκούς υποστήριξής σας, η VELTO A.E. ασχολείται "
                          "καθημερινά με την βελτίωση των προιόντων της ενσωματώνοντας νέα "
                          "χρήσιμα χαρακτηριστικά. ") +
               QStringLiteral("\r\r") +
               QStringLiteral("Στην έκδοση αυτή, υπάρχουν νέες δυνατότητες ή λειτουργικές "
                              "βελτιώσεις ") +
               QStringLiteral("που θα σας φανούν ιδιαίτερα χρήσιμες και θα επιταχύνουν την "
                              "εργασία σας. ") +
               QStringLiteral("Μπορείτε να τις δείτε επιλέγοντας από το κεντρικό μενού "
                              "ΒΟΗΘΕΙΑ -> ΤΙ ΝΕΟ ΥΠΑΡΧΕΙ"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 1);
}

} // namespace

// --- splash screen ---------------------------------------------------------------

QStringList startupScreenFamilies()
{
    return {kTextFamily, kRoundedFamily};
}

SPLASHSCREEN::SPLASHSCREEN(APP*) : m_window(std::make_unique<QDialog>())
{
    m_window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint |
                             Qt::WindowStaysOnTopHint);
    DialogResource::build(m_window.get(), QStringLiteral("SplashScreen"));
    // The resource's caption is a placeholder; a task list or window switcher shows this one.
    m_window->setWindowTitle(kProgramName);
    // SPLASHTEXT must exist in the resource, since it is used without a check; the picture below
    // may be absent.
    m_text = DialogResource::control<QLabel>(m_window.get(), QStringLiteral("SPLASHTEXT"));
    setLabelFont(m_text, QStringLiteral("MS Sans Serif"), 10, true);
    m_text->setText(QStringLiteral("Φόρτωση της εφαρμογής..."));
    if (auto* picture =
            DialogResource::control<QLabel>(m_window.get(), QStringLiteral("SPLASHBITMAP")))
        picture->setPixmap(banner(picture->size(), QColor(7, 9, 10), QColor(6, 172, 213), kProgramName));
}

// Destroying the object before its timer fires also deletes the dialog. The dialog is the timer's
// context object, so the pending call, which holds this object's pointer, is then dropped.
SPLASHSCREEN::~SPLASHSCREEN() = default;

// Must be called while the window still exists, that is before TIMER has let it go.
void SPLASHSCREEN::Show()
{
    m_window->show();
    m_window->raise();
    // The lifetime counts from here and includes the hold below: with 3000 and 1000 ms the window
    // has about two seconds left when Show returns. It stays longer if no event loop is running by
    // then.
    QTimer::singleShot(lifetimeMs, m_window.get(), [this] { TIMER(); });
    QCoreApplication::processEvents();
    if (holdMs > 0) {
        QEventLoop hold;
        QTimer::singleShot(holdMs, &hold, &QEventLoop::quit);
        // A local loop instead of a sleep, so that painting and timers go on during the hold.
        // Clicks and keys are left out, so the user cannot act on a half-started program.
        hold.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void SPLASHSCREEN::TIMER()
{
    // A second call finds the pointer empty and does nothing.
    if (!m_window)
        return;
    // Closed and let go: its window, picture and backing store are not kept
    // for the rest of the run.
    m_window->close();
    // Ownership leaves the unique_ptr before the deletion is queued, otherwise the window would be
    // deleted twice. It is deferred because this code normally runs from a timer bound to that
    // same window.
    m_window.release()->deleteLater();
    m_text = nullptr;
    // Queued rather than called directly: the window still holds its memory until the event loop
    // handles the deferred deletion.
    QTimer::singleShot(0, [] { releaseFreedMemory(); });
}

VELTOSPLASHWINDOW::VELTOSPLASHWINDOW(QWidget* owner) : QWidget(owner)
{
    DialogResource::build(this, QStringLiteral("VeltoSplashWindow"));
    setWindowTitle(kProgramName);
    if (auto* picture = DialogResource::control<QLabel>(this, QStringLiteral("SPLASH_BMP")))
        picture->setPixmap(banner(picture->size(), QColor(7, 9, 10), QColor(6, 172, 213), kProgramName));
}

void VELTOSPLASHWINDOW::SHOW()
{
    // The flags are set before show because changing them on a visible window hides it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    show();
    raise();
}

void VELTOSPLASHWINDOW::___TIMER()
{
    close();
}

// --- opening dialog ----------------------------------------------------------------

VELTOOPENINGDIALOG::VELTOOPENINGDIALOG(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    DialogResource::build(this, QStringLiteral("VeltoOpeningDialog"));
    using DialogResource::control;
    okButton = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    TXTAPPLICATION_NAME = control<QLabel>(this, QStringLiteral("TXTAPPLICATION_NAME"));
    TXTAPPLICATION_INFO = control<QLabel>(this, QStringLiteral("TXTAPPLICATION_INFO"));
    TXTCUSTOMER_NAME = control<QLabel>(this, QStringLiteral("TXTCUSTOMER_NAME"));
    if (auto* picture = control<QLabel>(this, QStringLiteral("FIXEDBITMAP_INTRO"))) {
        // One flat colour: the label's own background. A picture of it as
        // large as the dialog would be drawn by the raster engine's threads.
        picture->clear();
        colourLabel(picture, QColor(7, 9, 10), QColor(7, 9, 10));
    }

    QFont buttonFont = DialogResource::fontFor(QStringLiteral("Microsoft Sans Serif"), 8);
    buttonFont.setBold(true);
    okButton->setFont(buttonFont);
    const QColor background(7, 9, 10);
    // These fonts are the defaults; POSTINIT, called at the end, may replace those of the name and
    // the info text. The customer's name keeps the one set here.
    setLabelFont(TXTAPPLICATION_NAME, kRoundedFamily, 20, true);
    colourLabel(TXTAPPLICATION_NAME, QColor(6, 172, 213), background);
    setLabelFont(TXTAPPLICATION_INFO, kRoundedFamily, 8, true);
    colourLabel(TXTAPPLICATION_INFO, QColor(6, 172, 213), background);
    setLabelFont(TXTCUSTOMER_NAME, kTextFamily, 8, false);
    colourLabel(TXTCUSTOMER_NAME, QColor(255, 128, 0), background);
    connect(okButton, &QPushButton::clicked, this, &VELTOOPENINGDIALOG::OKBUTTON);
    setWindowTitle(QString());
    POSTINIT();
}

void VELTOOPENINGDIALOG::CHECKSETGREEKCOMPATIBLEFONT(bool& nameFont, bool& infoFont,
                                                     bool& smaller)
{
    // The outputs are reset first, so an edition not listed below leaves all three false and the
    // dialog keeps its default fonts.
    nameFont = infoFont = smaller = false;
    switch (AppSettings.applicationId) {
    case 10:
        nameFont = infoFont = true;
        break;
    case 7:
    case 5:
    case 14:
        nameFont = smaller = true;
        break;
    case 3:
        nameFont = true;
        break;
    default:
        break;
    }
}

// Fills the labels from the application settings and adapts their fonts to the edition. It needs
// the label pointers, so it runs after the controls are looked up. For example, edition 7 gets its
// name in Calibri at 22 points, edition 3 at 24, and edition 1 keeps the rounded family at 20.
void VELTOOPENINGDIALOG::POSTINIT()
{
    bool nameFont = false, infoFont = false, smaller = false;
    CHECKSETGREEKCOMPATIBLEFONT(nameFont, infoFont, smaller);
    if (nameFont)
        setLabelFont(TXTAPPLICATION_NAME, kTextFamily, smaller ? 22 : 24, true);
    if (infoFont)
        setLabelFont(TXTAPPLICATION_INFO, kTextFamily, 10, true);
    TXTAPPLICATION_NAME->setText(AppSettings.greekApplicationName);
    if (AppSettings.applicationInfoText.isEmpty()) {
        TXTAPPLICATION_INFO->hide();
    } else {
        // A non-empty info text gets this font in every edition, whatever infoFont says.
        setLabelFont(TXTAPPLICATION_INFO, kTextFamily, 10, true);
        TXTAPPLICATION_INFO->setText(AppSettings.applicationInfoText);
    }
    TXTCUSTOMER_NAME->setText(AppSettings.customerTitle);
}

void VELTOOPENINGDIALOG::OKBUTTON()
{
    accept();
}

void VELTOSHOWOPENINGDIALOG()
{
    // During an online update the dialog is skipped, so the start-up does not wait for someone to
    // press its button.
    if (AppOnlineUpdate)
        return;
    VELTOOPENINGDIALOG dialog;
    runModal(dialog);
}

// --- caption and version news ---------------------------------------------------------

QString VELTOAPPLICATIONCAPTION()
{
    // A run from the development environment shows the storage kind instead of name and version,
    // for example "TESTING - SQL Version".
    if (ISRUNFROMIDE())
        return QStringLiteral("TESTING") +
               (AppSettings.sqlStorage ? QStringLiteral(" - SQL") : QStringLiteral(" - DBF")) +
               QStringLiteral(" Version");
    return AppSettings.applicationName + QStringLiteral(", Version ") +
           AppSettings.programVersion + QStringLiteral(" - ") +
           QStringLiteral("Copyright (c) Tolvarin") + QStringLiteral(" ");
}

QDate newsDocumentDate(const QString& documentName)
{
    // The date the document was last changed before it went into the program
    // (the program's date when the build kept none).
    const QDateTime changed = QFileInfo(DLGVERSIONNEWS::documentResource(documentName)).lastModified();
    return changed.isValid() ? changed.date() : AppSettings.versionDate;
}

// With showFile it opens the named document, or this version's own when the name is empty;
// otherwise it decides whether the notice is due. The result is true on every path, even when no
// document exists, so it does not tell whether something was shown. The last parameter is ignored.
bool SHOWVERSIONCONTROL(bool showFile, const QString& fileName, bool)
{
    if (showFile) {
        const QString document = fileName.isEmpty() ? DLGVERSIONNEWS::versionDocument() : fileName;
        if (!DLGVERSIONNEWS::documentResource(document).isEmpty()) {
            DLGVERSIONNEWS dialog(GOMAINWINDOW, document, false);
            runModal(dialog);
            // Reading the news also leaves the state at 1, but not the date. If
            // PreviousVersionDate is still empty, the next check shows the notice once more.
            VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 1);
        }
        return true;
    }
    // A missing value reads as 0, the first run. 1 means the notice or the news has been shown,
    // and 2 that a first notice was begun; 2 matches neither branch below, so nothing is shown for
    // it.
    const int shown = VELTOGETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 0);
    if (DLGVERSIONNEWS::documentResource(DLGVERSIONNEWS::versionDocument()).isEmpty())
        return true;
    // The news document's own date: a new version brings a newer document.
    const QString date = newsDocumentDate(DLGVERSIONNEWS::versionDocument()).toString(QStringLiteral("yyyyMMdd"));
    if (shown == 0) {
        // State and date are stored before the message opens, so a run that ends while it is on
        // screen does not start again from 0.
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 2);
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"), date);
        giveNewVersionNotice();
    } else if (shown == 1) {
        const QString previous = VELTOGETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"));
        // Dates written as yyyyMMdd sort as text in calendar order: "20240131" is less than
        // "20240201". An equal or later stored date keeps the notice quiet.
        if (previous.isEmpty() || previous < date) {
            VELTOSETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"), date);
            giveNewVersionNotice();
        }
    }
    return true;
}

QString VELTOGETAPPLICATIONNAME(int applicationId)
{
    // The ids are part of the settings and not positions in the list: 12 has no entry and, like
    // any other unlisted id, falls through to the general name at the end.
    static const QVector<QPair<int, QString>> names = {
        {1, QStringLiteral("VELTO Ιατρείο")},          {2, QStringLiteral("VELTO Οδοντιατρείο")},
        {3, QStringLiteral("VELTO Φυσικοθεραπεία")},   {4, QStringLiteral("VELTO Διαγνωστικό")},
        {5, QStringLiteral("VELTO Καρδιολογικό")},     {6, QStringLiteral("VELTO Οφθαλμιατρείο")},
        {7, QStringLiteral("VELTO Γυναικολογικό")},    {8, QStringLiteral("VELTO Παιδιατρικό")},
        {9, QStringLiteral("VELTO Ορθοπαιδικό")},      {10, QStringLiteral("VELTO Δερματολογικό")},
        {11, QStringLiteral("VELTO Εργαστήριο")},      {13, QStringLiteral("VELTO Λογιστήριο")},
        {14, QStringLiteral("Τολβαρινικό Vantis")},
    };
    for (const auto& [id, name] : names)
        if (id == applicationId)
            return name;
    return QStringLiteral("ΕΦΑΡΜΟΓΗ VELTO");
}
