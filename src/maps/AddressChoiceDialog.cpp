/*
 * Shows address search results in a grid and records which row the user picked. The constructor
 * builds the controls from the resource, connects them, and then fills the grid, which also
 * decides whether OK is enabled. The OK button and a double click share one handler, which checks
 * the row, stores it and closes the dialog. The caller shares ownership of the results and reads
 * the choice from the dialog afterwards.
 */
#include "maps/AddressChoiceDialog.h"

#include <QHeaderView>
#include <QPushButton>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"

DLGGOOGLEMAPSAPISELECTADDRESS::DLGGOOGLEMAPSAPISELECTADDRESS(QWidget* owner,
                                                             std::shared_ptr<VELTOARRAYSERVER> results)
    : VELTODIALOG(owner), m_results(std::move(results))
{
    setObjectName(QStringLiteral("DLGGOOGLEMAPSAPISELECTADDRESS"));
    DialogResource::build(this, QStringLiteral("DLGGoogleMapsAPISelectAddress"));
    m_list = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST"));
    m_ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &DLGGOOGLEMAPSAPISELECTADDRESS::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &DLGGOOGLEMAPSAPISELECTADDRESS::CANCELBUTTON);
    // OKBUTTON takes no row from the signal; it reads the grid's current record.
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, &DLGGOOGLEMAPSAPISELECTADDRESS::OKBUTTON);
    VELTODIALOG::POSTINIT();
    VELTOTRANSLATE();
    // Needs m_list and m_ok, so it has to come after the control lookups above.
    PREPAREDATABROWSER();
    m_list->setFocus();
}

void DLGGOOGLEMAPSAPISELECTADDRESS::PREPAREDATABROWSER()
{
    const auto caption = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
    };
    const GridProfile profile = {
        GridColumnProfile(caption("α/α", " "), QStringLiteral("AA"), 5),
        GridColumnProfile(caption("Διεύθυνση", "Address"), QStringLiteral("Address"), 20),
        GridColumnProfile(caption("Πόλη", "Town"), QStringLiteral("Town"), 12),
        GridColumnProfile(caption("Τ.Κ.", "Zip Code"), QStringLiteral("ZipCode"), 5),
        GridColumnProfile(caption("Χώρα", "Country"), QStringLiteral("Country"), 12),
        GridColumnProfile(caption("Γεωγρ.Πλάτος", "Latitude"), QStringLiteral("Latitude"), 12),
        GridColumnProfile(caption("Γεωγρ.Μήκος", "Longitude"), QStringLiteral("Longitude"), 12),
    };
    m_list->SETDATAPROFILE(m_results, profile);
    // The address column takes the width that is left.
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A null or empty result set disables OK. Otherwise the first row is made current, so OK works
    // without a prior click.
    const bool any = m_results && m_results->LastRec() > 0;
    m_ok->setEnabled(any);
    if (any)
        m_list->setCurrentRecord(0);
}

void DLGGOOGLEMAPSAPISELECTADDRESS::VELTOTRANSLATE()
{
    setWindowTitle(greekOrEnglish(QStringLiteral("Αποτελέσματα αναζήτησης διεύθυνσης σε Google Maps"),
                                  QStringLiteral("Address search results in Google Maps")));
}

void DLGGOOGLEMAPSAPISELECTADDRESS::OKBUTTON()
{
    // A double click does not depend on the OK button being enabled, so the range is checked
    // again: with 3 results, rows 0 to 2 are accepted.
    const int row = m_list->currentRecord();
    if (!m_results || row < 0 || row >= m_results->LastRec())
        return; // nothing to choose
    m_chosen = row;
    // Set before accept() closes the dialog. Cancelling leaves it false and m_chosen at -1.
    LOKPRESSED = true;
    accept();
}

void DLGGOOGLEMAPSAPISELECTADDRESS::CANCELBUTTON()
{
    reject();
}
