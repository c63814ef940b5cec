/*
 * Lets the user pick one of the user-defined printouts of a table. The constructor builds the
 * controls and fills the list for NTABLEID, Show runs the dialog, and OKBUTTON copies the choice
 * into the result fields once DATAVALIDATION passes. SELECTUDP wraps these steps in one call for
 * callers that need only the id.
 */
#include "printing/udp/SelectUdpDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "printing/udp/UdpDefinitions.h"

using DialogResource::control;

// An extra that does not convert to a number gives table 0.
DLGSELECTUDP::DLGSELECTUDP(QWidget* owner, const QVariant& extra) : QDialog(owner), NTABLEID(extra.toInt())
{
    DialogResource::build(this, QStringLiteral("DLGSelectUDP"));
    m_list = control<QComboBox>(this, QStringLiteral("UDPID"));
    m_categories = control<QCheckBox>(this, QStringLiteral("CHECKSELECTCATEG"));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            [this] { OKBUTTON(); });
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            [this] { CANCELBUTTON(); });
    VELTOTRANSLATE();
    const int app = AppSettings.applicationId;
    // The category box is offered for table 1 only, and there only in applications 2 and 3.
    const bool categories = NTABLEID == 1 && (app == 2 || app == 3);
    m_categories->setVisible(categories);
    // OKBUTTON reads the box even when it is hidden, so it must not keep a mark from the resource.
    if (!categories)
        m_categories->setChecked(false);
    // Has to follow VELTOTRANSLATE, which replaces the whole title and would drop the table name.
    const QString table = GETUDPCAPTION(NTABLEID);
    if (!table.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + table);
    LOADARRAY();
}

void DLGSELECTUDP::Show()
{
    runModal(*this);
}

void DLGSELECTUDP::LOADARRAY()
{
    m_list->clear();
    for (const auto& [title, id] : udpPrintoutsOfTable(NTABLEID))
        m_list->addItem(title, id);
    // A combo box selects its first entry when it is filled; clearing that forces a deliberate
    // choice.
    m_list->setCurrentIndex(-1);
}

bool DLGSELECTUDP::DATAVALIDATION()
{
    // The id travels as item data, so an entry without one is refused like no selection.
    if (m_list->currentIndex() >= 0 && m_list->currentData().isValid())
        return true;
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("You must select a User Defind printout...")
                      : QStringLiteral("Πρέπει να επιλέξετε μία User Defind εκτύπωση..."),
           QStringLiteral("!"), QStringLiteral("O"));
    m_list->setFocus();
    return false;
}

void DLGSELECTUDP::OKBUTTON()
{
    if (!DATAVALIDATION())
        return;
    // The fields are written only after validation, so a cancelled dialog leaves them as they were
    // created.
    NSELECTEDUDP = m_list->currentData().toInt();
    LSELECTCATEG = m_categories->isChecked();
    accept();
}

void DLGSELECTUDP::CANCELBUTTON()
{
    reject();
}

void DLGSELECTUDP::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Select User Defined Printout"));
    control<QLabel>(this, QStringLiteral("TXTUDP"))->setText(QStringLiteral("User Defined Printouts"));
    m_categories->setText(QStringLiteral("Additional columns will be added for specific contact categories"));
}

// After a cancel this returns the initial value of NSELECTEDUDP. The category choice is not passed
// on; a caller needing it has to run the dialog itself.
int SELECTUDP(QWidget* owner, int tableId)
{
    DLGSELECTUDP dialog(owner, tableId);
    dialog.Show();
    return dialog.NSELECTEDUDP;
}
