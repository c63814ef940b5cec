#include "lookup/CodeTableWindows.h"

#include <QDialog>

#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "framework/StandardMenu.h"
#include "lookup/LookupArrays.h"
#include "model/ModelTables.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(DWSQLFINDHELPFILES, VELTOFINDHELPFILES)
TOLVARIN_REGISTER_CLASS(HF_ACE, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_FARMALL, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_CA, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_DIABIT, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_BANAST, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_DIOURIT, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_DOCTOR, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_STATIN, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_SXIMA, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_FIMPRAT, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_XOLIST, DWSQLFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HF_DOCCATEG, DWSQLFINDHELPFILES, QWidget)

namespace {

// The captions stay Greek in every language.
const CodeTableMember kMembers[] = {
    {"HF_DOCCATEG", "DOCCATEG", "Διαχείριση Κατηγοριών Εγγράφων", "ΚΑΤΗΓΟΡΙΕΣ ΕΓΓΡΑΦΩΝ", true},
    {"HF_ACE", "ACE", "Διαχείριση Ace", "ACE", true},
    {"HF_FARMALL", "FARMALL", "Διαχείριση Αλλων Φαρμάκων", "ΑΛΛΩΝ ΦΑΡΜΑΚΩΝ", false},
    {"HF_CA", "CA", "Διαχείριση Αναστ. Διαυζ. Ca", "ΑΝΑΣΤ. ΔΙΑΥΖ. CA", true},
    {"HF_DIABIT", "DIABIT", "Διαχείριση Αντιδιαβητικών", "ΑΝΤΙΔΙΑΒΗΤΙΚΩΝ", true},
    {"HF_BANAST", "BANAST", "Διαχείριση Β' Αναστολών", "Β' ΑΝΑΣΤΟΛΩΝ", true},
    {"HF_DIOURIT", "DIOURIT", "Διαχείριση Διουρητικών", "ΔΙΟΥΡΗΤΙΚΩΝ", true},
    {"HF_DOCTOR", "DOCTOR", "Διαχείριση Ιατρών", "ΙΑΤΡΩΝ", true},
    {"HF_STATIN", "STATIN", "Διαχείριση Στατίνων", "ΣΤΑΤΙΝΩΝ", true},
    {"HF_SXIMA", "SXIMA", "Διαχείριση Σχημάτων Ινσουλίνης", "ΣΧΗΜΑΤΩΝ ΙΝΣΟΥΛΙΝΗΣ", true},
    {"HF_FIMPRAT", "FIMPRAT", "Διαχείριση Φιμπράτων", "ΦΙΜΠΡΑΤΩΝ", true},
    {"HF_XOLIST", "XOLIST", "Διαχείριση Χοληστεραμίνων", "ΧΟΛΗΣΤΕΡΑΜΙΝΩΝ", true},
};

// Which columns hold a code of which table: {table class, referring table, column}.
struct CodeReference {
    const char* tableClass;
    const char* table;
    const char* column;
};
const CodeReference kReferences[] = {
    {"DOCTOR", "Cure", "CDoctor"},       {"DOCTOR", "Exetas", "ExDoctor"},  {"DOCTOR", "Klpict", "KDoctor"},
    {"DOCTOR", "Oftalm", "ODoctor"},     {"DOCTOR", "Nefro", "NDoctor"},    {"DOCTOR", "Neuro", "NeDoctor"},
    {"DOCTOR", "Agia", "AGDoctor"},      {"DOCTOR", "Ajenda", "DoctorID"},  {"DOCTOR", "Documents", "DoctorID"},
    {"DOCCATEG", "Documents", "CategoryID"},
    {"DIABIT", "Cure", "CSoulf"},        {"DIABIT", "Cure", "CDigouan"},    {"DIABIT", "Cure", "CAlla"},
    {"DIABIT", "Cure", "CAlla2"},        {"SXIMA", "Cure", "CSxima"},       {"ACE", "Cure", "CAce"},
    {"BANAST", "Cure", "CBanast"},       {"CA", "Cure", "CCa"},             {"DIOURIT", "Cure", "CDiourit"},
    {"STATIN", "Cure", "CStatin"},       {"FIMPRAT", "Cure", "CFimPrat"},   {"XOLIST", "Cure", "CXolister"},
};

} // namespace

const CodeTableMember* codeTableMember(const QString& windowClass)
{
    for (const CodeTableMember& member : kMembers)
        if (windowClass.compare(QLatin1String(member.windowClass), Qt::CaseInsensitive) == 0)
            return &member;
    return nullptr;
}

SqlDetails codeTableReferences(const QString& tableClass)
{
    SqlDetails details;
    for (const CodeReference& reference : kReferences)
        if (tableClass.compare(QLatin1String(reference.tableClass), Qt::CaseInsensitive) == 0)
            details.append({QString::fromLatin1(reference.table), QString::fromLatin1(reference.column), {}});
    return details;
}

DWSQLFINDHELPFILES::DWSQLFINDHELPFILES(QWidget* owner, std::unique_ptr<VELTOSQLTABLE> table)
    : VELTOFINDHELPFILES(owner), m_owner(owner)
{
    setUp(std::move(table));
}

DWSQLFINDHELPFILES::DWSQLFINDHELPFILES(QWidget* owner, const CodeTableMember* member)
    : VELTOFINDHELPFILES(owner), m_member(member), m_owner(owner)
{
    setUp(createTableClass(QString::fromLatin1(member->tableClass)));
    setWindowTitle(QString::fromUtf8(member->caption));
}

void DWSQLFINDHELPFILES::setUp(std::unique_ptr<VELTOSQLTABLE> table)
{
    INIT(std::move(table));
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMONLY(menu);
}

void DWSQLFINDHELPFILES::PREPAREDETAILINFOARRAY()
{
    if (m_member)
        ADETAILINFORMATION = codeTableReferences(QString::fromLatin1(m_member->tableClass));
}

void DWSQLFINDHELPFILES::PRINTBUTTON()
{
    if (!m_member)
        return;
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DDWSQLPRINTHELPFILES"), m_owner.data()));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog) {
        SERVICENOTAVAILIABLE();
        return;
    }
    dialog->setProperty("CRPCAPTION", QString::fromUtf8(m_member->printTitle));
    dialog->setProperty("CFILE", QString::fromLatin1(m_member->tableClass));
    dialog->setProperty("CINDEX", QString());
    runModal(*dialog);
}

void DWSQLFINDHELPFILES::CLOSE()
{
    VELTOFINDHELPFILES::CLOSE();
    // Pages built from now on, and grid look-ups, see the table as it is now.
    if (m_member && m_member->reloadsLookupArray)
        RELOADLOOKUPARRAY(QString::fromLatin1(m_member->tableClass));
}

// --- the doctors

bool HF_DOCTOR::mayAdminister() const
{
    if (VELTOISUSERADMINISTRATOR())
        return true;
    VELTOWARNINGBOX(GLT({QStringLiteral("Μόνο ο διαχειριστής του συστήματος μπορεί να προσθέσει,") + CR +
                             QStringLiteral("να μετονομάσει ή να διαγράψει ιατρούς."),
                         QStringLiteral("Only the system administrator may add,") + CR +
                             QStringLiteral("rename or delete doctors."),
                         QStringLiteral("Only the system administrator may add,") + CR +
                             QStringLiteral("rename or delete doctors.")}));
    return false;
}

void HF_DOCTOR::DATAMANAGER(int action)
{
    if (mayAdminister())
        DWSQLFINDHELPFILES::DATAMANAGER(action);
}

void HF_DOCTOR::RENAMEBUTTON()
{
    if (mayAdminister())
        DWSQLFINDHELPFILES::RENAMEBUTTON();
}

bool HF_DOCTOR::DELETEBUTTON()
{
    const QVariant code = currentCode();
    if (!code.isValid() || !mayAdminister())
        return false;
    const ApplicationControl* app = applicationControl();
    if (app && app->currentDoctorId() != 0 && app->currentDoctorId() == code.toLongLong()) {
        VELTOWARNINGBOX(GLT({QStringLiteral("Ο ιατρός με τον οποίο εργάζεστε δεν μπορεί να διαγραφεί."),
                             QStringLiteral("The doctor you are working as cannot be deleted."),
                             QStringLiteral("The doctor you are working as cannot be deleted.")}));
        return false;
    }
    return DWSQLFINDHELPFILES::DELETEBUTTON();
}

QString HF_DOCTOR::deleteGuard(QVariantList*) const
{
    // Part of the delete statement: the count is the one the delete sees.
    return QStringLiteral("(SELECT COUNT(*) FROM Doctor) > 1");
}

void HF_DOCTOR::showGuardMessage()
{
    VELTOWARNINGBOX(GLT({QStringLiteral("Ο τελευταίος ιατρός δεν μπορεί να διαγραφεί."),
                         QStringLiteral("The last doctor cannot be deleted."),
                         QStringLiteral("The last doctor cannot be deleted.")}));
}
