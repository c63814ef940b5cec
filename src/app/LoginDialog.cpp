/*
 * Asks for a doctor and a code and lets DoctorLogin decide. The constructor fills the list from
 * the store before POSTINIT preselects the doctor saved at the last accepted log-in. OKBUTTON acts
 * on the verdict: success saves the choice and closes the dialog, a wrong try goes to failedTry.
 * LPASSWORDOK holds the outcome and is true only after an accepted code.
 */
#include "app/LoginDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ApplicationControl.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "core/TextFunctions.h"

// The dialog owns the store it is given; a null one is replaced by the application's store.
DLGSTARTUP::DLGSTARTUP(QWidget* owner, std::unique_ptr<DoctorStore> store)
    : QDialog(owner), m_store(store ? std::move(store) : DoctorLogin::applicationStore())
{
    DialogResource::build(this, QStringLiteral("DLGStartUp"));
    using DialogResource::control;
    ODCTXTUSER = control<QLabel>(this, QStringLiteral("TXTUSER"));
    ODCTXTPASSWORD = control<QLabel>(this, QStringLiteral("TXTPASSWORD"));
    ODCDOCTORID = control<QComboBox>(this, QStringLiteral("DOCTORID"));
    ODCPASSWORD = control<QLineEdit>(this, QStringLiteral("PASSWORD"));
    OCCOKBUTTON = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    OCCCANCELBUTTON = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    if (!AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);

    // The blank entry first, then the doctors in the program's order of names.
    ODCDOCTORID->addItem(QString(), qint64(0));
    // A failed read leaves only the blank entry, with which OKBUTTON does not go on.
    QVector<DoctorEntry> doctors = m_store->doctors().value_or(QVector<DoctorEntry>{});
    // The stable sort keeps the store's order among doctors whose names compare equal.
    std::stable_sort(doctors.begin(), doctors.end(),
                     [](const DoctorEntry& a, const DoctorEntry& b) { return compareNames(a.name, b.name) < 0; });
    for (const DoctorEntry& doctor : doctors)
        ODCDOCTORID->addItem(doctor.name, doctor.id);

    connect(OCCOKBUTTON, &QPushButton::clicked, this, &DLGSTARTUP::OKBUTTON);
    connect(OCCCANCELBUTTON, &QPushButton::clicked, this, &DLGSTARTUP::CANCELBUTTON);
    setWindowTitle(QStringLiteral("Ελεγχος Πρόσβασης"));
    POSTINIT();
}

DLGSTARTUP::~DLGSTARTUP() = default;

void DLGSTARTUP::POSTINIT()
{
    LPASSWORDOK = false;
    // Counts the try now under way. Two failures raise it to 2 and 3 and leave the dialog open;
    // the third makes it 4, above the limit in failedTry, and closes it.
    m_tries = 1;
    LOADFROMREGISTRY();
    ODCDOCTORID->setFocus();
}

void DLGSTARTUP::LOADFROMREGISTRY()
{
    const qint64 id = VELTOGETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 1, 1);
    const int index = ODCDOCTORID->findData(id);
    // findData gives -1 for a doctor no longer in the list; the blank entry at index 0 is then
    // selected.
    ODCDOCTORID->setCurrentIndex(index >= 0 ? index : 0);
}

void DLGSTARTUP::SAVETOREGISTRY()
{
    VELTOSETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"),
                             qint32(ODCDOCTORID->currentData().toLongLong()));
}

void DLGSTARTUP::Show()
{
    runModal(*this);
}

void DLGSTARTUP::OKBUTTON()
{
    const qint64 doctorId = ODCDOCTORID->currentData().toLongLong();
    // Identifier 0 belongs to the blank entry: no code is checked and no try is counted.
    if (doctorId == 0) {
        ODCDOCTORID->setFocus();
        return;
    }
    DoctorLogin login(*m_store);
    switch (login.check(doctorId, ODCPASSWORD->text())) {
    case DoctorLogin::Verdict::Accepted:
        LPASSWORDOK = true;
        SAVETOREGISTRY();
        accept();
        return;
    case DoctorLogin::Verdict::WrongCode:
        failedTry(ODCPASSWORD);
        return;
    case DoctorLogin::Verdict::NoSingleDoctor:
        failedTry(ODCDOCTORID);
        return;
    case DoctorLogin::Verdict::Failed:
        // Reported by the store; not a try. A lost connection has taken the
        // quit path, which ends the program from here too.
        if (const ApplicationControl* app = applicationControl(); app && app->quitRequested()) {
            LPASSWORDOK = false;
            reject();
        }
        return;
    }
}

void DLGSTARTUP::failedTry(QWidget* focus)
{
    ++m_tries;
    ODCPASSWORD->clear();
    focus->setFocus();
    if (m_tries > 3) {
        LPASSWORDOK = false;
        reject();
    }
}

void DLGSTARTUP::CANCELBUTTON()
{
    LPASSWORDOK = false;
    reject();
}
