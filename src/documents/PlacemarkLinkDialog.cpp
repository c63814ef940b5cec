/*
 * Lets the user pick a placemark in one of two ways: from a list of files saved lately in a search
 * folder, or through a file chooser. Both buttons go through EXECUTE, which checks the folder
 * where it is needed, runs the chosen way and closes the dialog once a file has been taken. The
 * path and LFILESELECTED are set together, and a cancelled choice leaves the dialog open for
 * another try. The folder shown in the edit is the only copy of the search folder, and both ways
 * read it from there.
 */
#include "documents/PlacemarkLinkDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentPaths.h"
#include "documents/RecentFiles.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"

TOLVARIN_REGISTER_CLASS(VELTOGOOGLEEARTHSELECT, VELTODIALOG, QWidget)

VELTOGOOGLEEARTHSELECT::VELTOGOOGLEEARTHSELECT(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoGoogleEarthSelect"));
    using DialogResource::control;
    m_folder = control<QLineEdit>(this, QStringLiteral("SEARCHDIRECTORY"));
    m_folder->setReadOnly(true);
    m_minutes = control<QComboBox>(this, QStringLiteral("MINUTES"));
    // Control name, icon and slot of each button. A null icon leaves the button as the layout made
    // it; a new button needs only a row here and a control of that name.
    const std::tuple<const char*, const char*, void (VELTOGOOGLEEARTHSELECT::*)()> buttons[] = {
        {"BUTTON_CONNECT_GOOGLE_EARTH", "ICON_DOC_CONNECT_GOOGLE_EARTH", &VELTOGOOGLEEARTHSELECT::BUTTON_CONNECT_GOOGLE_EARTH},
        {"BUTTON_CONNECT_DISK", "ICON_DOC_CONNECT_DISK", &VELTOGOOGLEEARTHSELECT::BUTTON_CONNECT_DISK},
        {"SELECTDIRBUTTON", nullptr, &VELTOGOOGLEEARTHSELECT::SELECTDIRBUTTON},
        {"CANCELBUTTON", nullptr, &VELTOGOOGLEEARTHSELECT::CANCELBUTTON}};
    for (const auto& [name, icon, slot] : buttons) {
        auto* button = control<QPushButton>(this, QLatin1String(name));
        if (icon)
            if (auto made = createIcon(QLatin1String(icon))) {
                button->setIcon(made->icon);
                button->setIconSize(QSize(24, 24));
            }
        connect(button, &QPushButton::clicked, this, slot);
    }
    POSTINIT();
    SETCAPTIONS();
    // Fills the minutes box and the folder edit, so it has to follow the lookups that set both
    // pointers.
    SETINITIALVALUES();
}

void VELTOGOOGLEEARTHSELECT::SETCAPTIONS() {
    using DialogResource::control;
    // The Greek text comes in as narrow literals, so it has to be decoded as UTF-8; a Latin-1
    // conversion would garble it.
    const auto t = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
    };
    setWindowTitle(t("Σύνδεση Google earth placemark", "Link a Google earth placemark"));
    control<QGroupBox>(this, QStringLiteral("GB_SAVED"))
        ->setTitle(t("Επιλογή από πρόσφατα αποθηκευμένα αρχεία", "Select from recently saved files"));
    // Each row holds the control name, the Greek text and the English text, in that order.
    const char* const labels[][3] = {
        {"TEXT_CONNECT_GOOGLE_EARTH", "Google earth placemarks (.kmz)", "Google earth placemarks (.kmz)"},
        {"TEXT_CONNECT_DISK", "Επιλογή αρχείου από δίσκο", "Select file from disk"},
        {"TXTDIRECTORY", "Αναζήτηση αρχείων στον κατάλογο", "Search files in the folder"},
        {"TXTSUGGESTION", "Που έχουν αποθηκευτεί τα τελευταία", "That are all stored the last"},
        {"TXTMINUTES", "λεπτά", "minutes"}};
    for (const auto& label : labels)
        control<QLabel>(this, QLatin1String(label[0]))->setText(t(label[1], label[2]));
    control<QPushButton>(this, QStringLiteral("SELECTDIRBUTTON"))
        ->setToolTip(t("Επιλογή καταλόγου αναζήτησης", "Select search folder"));
}

void VELTOGOOGLEEARTHSELECT::SETINITIALVALUES() {
    // "60" searches 59 minutes: the recent-files test takes at most 59.
    const std::pair<const char*, int> choices[] = {{"5", 5}, {"10", 10}, {"30", 30}, {"60", 59}};
    for (const auto& [text, value] : choices)
        m_minutes->addItem(QLatin1String(text), value);
    // Found by its value and not by its row, so the start choice stays at ten minutes if rows are
    // added or moved.
    m_minutes->setCurrentIndex(m_minutes->findData(10));
    REGISTRYLOAD();
}

void VELTOGOOGLEEARTHSELECT::REGISTRYLOAD() {
    // A folder picked later replaces this one in the edit only; it is not written back to the
    // application's folders.
    setSEARCHDIRECTORY(VELTOADDBACKSLASHTOPATHNAME(AppDocumentFolders().documents));
}

QString VELTOGOOGLEEARTHSELECT::SEARCHDIRECTORY() const {
    return m_folder->text();
}

void VELTOGOOGLEEARTHSELECT::setSEARCHDIRECTORY(const QString& folder) {
    m_folder->setText(folder);
}

int VELTOGOOGLEEARTHSELECT::MINUTES() const {
    // Reads the value behind the row, not its text: the row "60" gives 59. With no row selected
    // this would be 0, which the search takes as no time limit.
    return m_minutes->currentData().toInt();
}

void VELTOGOOGLEEARTHSELECT::EXECUTE(int kind) {
    // Only the search needs a folder; the file chooser may start without one.
    if (kind == LINK_PLACEMARK && !DATAVALIDATION_SEARCHDIRECTORY())
        return;
    REGISTRYSAVE();
    if (kind == LINK_PLACEMARK)
        SELECTFILELASTSAVED();
    else if (kind == LINK_DISK_FILE)
        SELECTFILEDIRECT();
    // Still false when the user backed out of the list or the chooser, or when the path came back
    // empty from canonicalDocumentPath.
    if (LFILESELECTED)
        accept();
}

bool VELTOGOOGLEEARTHSELECT::DATAVALIDATION_SEARCHDIRECTORY() {
    if (!SEARCHDIRECTORY().trimmed().isEmpty())
        return true;
    MSGBOX(QString(),
           greekOrEnglish(QStringLiteral("Πρέπει να ορίσετε Κατάλογο Αναζήτησης Εγγράφων στις Γενικές Ρυθμίσεις."),
                          QStringLiteral("You must define a Search Folder in Local Settings")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
    return false;
}

void VELTOGOOGLEEARTHSELECT::SELECTFILELASTSAVED() {
    RecentFilesSearch search;
    search.folder = SEARCHDIRECTORY().trimmed();
    search.mask = QStringLiteral("*.kmz");
    search.minutes = MINUTES();
    // The list is given the text the user picked, such as "60", while the search itself runs with
    // the 59 behind it.
    const QString chosen = selectRecentFile(this, search, search.mask, m_minutes->currentText());
    if (!chosen.isEmpty()) {
        CSELECTEDFILE = canonicalDocumentPath(chosen);
        LFILESELECTED = !CSELECTEDFILE.isEmpty();
    }
}

void VELTOGOOGLEEARTHSELECT::SELECTFILEDIRECT() {
    const bool greek = !GLFORCEENGLISH && GNLANGUAGE == LANGUAGE_GREEK;
    QStringList masks{QStringLiteral("*.kmz")};
    QStringList names{QStringLiteral("Google Earth placemarks")};
    const QString chosen = VELTOSELECTFILE(
        this, greek ? QStringLiteral("Σχετικό Google Earth placemark...") : QStringLiteral("Relative Google Earth placemark..."),
        SEARCHDIRECTORY().trimmed(), 1, masks, names);
    if (!chosen.isEmpty()) {
        CSELECTEDFILE = canonicalDocumentPath(chosen);
        // The flag follows the converted path, so it is never true with an empty CSELECTEDFILE.
        LFILESELECTED = !CSELECTEDFILE.isEmpty();
    }
}

void VELTOGOOGLEEARTHSELECT::BUTTON_CONNECT_GOOGLE_EARTH() {
    EXECUTE(LINK_PLACEMARK);
}

void VELTOGOOGLEEARTHSELECT::BUTTON_CONNECT_DISK() {
    EXECUTE(LINK_DISK_FILE);
}

void VELTOGOOGLEEARTHSELECT::SELECTDIRBUTTON() {
    // The answer goes into the edit unchecked; an empty one is caught by
    // DATAVALIDATION_SEARCHDIRECTORY at the next placemark search.
    setSEARCHDIRECTORY(VELTOSELECTDIR(this, QString(), SEARCHDIRECTORY().trimmed()));
}

void VELTOGOOGLEEARTHSELECT::CANCELBUTTON() {
    // No flag to clear: EXECUTE accepts as soon as LFILESELECTED is true, so it is still false
    // here.
    reject();
}
