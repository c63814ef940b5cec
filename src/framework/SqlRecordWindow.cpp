#include "framework/SqlRecordWindow.h"

#include <QMdiArea>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlPageWindow.h"
#include "framework/VeltoTabWidget.h"
#include "sql/SqlQueries.h"

namespace {

bool emptyRecordKey(const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return true;
    if (key.typeId() == QMetaType::QString)
        return key.toString().trimmed().isEmpty();
    return key.toLongLong() == 0 && key.toDouble() == 0;
}

} // namespace

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOWINDOW, QMdiSubWindow)
TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLMAINWINDOW, VELTOWINDOW)

VELTOSQLMAINWINDOW::VELTOSQLMAINWINDOW(QWidget* owner) : VELTOWINDOW(owner)
{
    addButton(QStringLiteral("OKButton"), {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Tamam")},
              [this] { OKBUTTON(); });
    addButton(QStringLiteral("CancelButton"),
              {QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), QStringLiteral("İptal")},
              [this] { CANCELBUTTON(); });
}

VELTOSQLMAINWINDOW::~VELTOSQLMAINWINDOW()
{
    if (m_registered)
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE);
}

bool VELTOSQLMAINWINDOW::OPEN(const RecordOpening& opening)
{
    LLOCKEDSERVERS = opening.lockedServers;
    NUSERACTION = opening.mode;
    OFINDWINDOWBROWSER = opening.browser;
    XKEYFIELDVALUE = opening.key;
    m_row = RecordRow(CTABLE, CKEYFIELDNAME);

    LALLOWOPENWINDOW = true;
    if (NUSERACTION == 1)
        XKEYFIELDVALUE = APPENDRECORD();
    if (emptyRecordKey(XKEYFIELDVALUE) || !REFRESHDATA()) {
        LALLOWOPENWINDOW = false;
        VELTORECORDDOESNOTEXISTMESSAGE();
        close();
        return false;
    }
    SETWINDOWCAPTION();
    MAKERELATIONS();
    POSTRECORDMOVE();
    if (NUSERACTION == 3)
        m_controls.disableAll({QStringLiteral("OKButton"), QStringLiteral("CancelButton")});
    PREPAREDETAILINFOARRAY();
    if (!LOPENASMODAL) {
        REGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
        m_registered = true;
    }
    return true;
}

bool VELTOSQLMAINWINDOW::REFRESHDATA()
{
    if (!m_row.read(XKEYFIELDVALUE))
        return false;
    m_controls.load(m_row.values());
    return true;
}

qint64 VELTOSQLMAINWINDOW::APPENDRECORD()
{
    if (CINSERTINTO.isEmpty()) {
        MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Δεν έχει δηλωθεί το INSERT INTO statement..."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return 0;
    }
    return VELTOSQLINSERTROW(CTABLE, CINSERTINTO, CKEYFIELDNAME);
}

void VELTOSQLMAINWINDOW::SETWINDOWCAPTION()
{
    QString word;
    if (NUSERACTION == 1)
        word = GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("Yeni")});
    else if (NUSERACTION == 2)
        word = GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değişme")});
    else if (NUSERACTION == 3)
        word = GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("Gösterme")});
    if (!BWINDOWCAPTION) {
        setWindowTitle(word.trimmed());
        return;
    }
    const QVariant answer = BWINDOWCAPTION();
    if (answer.typeId() != QMetaType::QString)
        return;
    QString text = answer.toString().trimmed();
    if (!LJUSTTHEUSERCAPTION)
        text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + word;
    setWindowTitle(text.trimmed());
}

void VELTOSQLMAINWINDOW::addPage(const QString& caption, std::function<VELTOSQLPAGEWINDOW*(QWidget*)> factory)
{
    VeltoTabWidget* tabControl = tabs();
    tabControl->addLazyPage(caption, [this, factory](QWidget* parent) -> QWidget* {
        VELTOSQLPAGEWINDOW* page = factory(parent);
        page->setRecordWindow(this);
        APAGEOBJECTS.append(page);
        if (LALLOWOPENWINDOW) {
            page->MAKERELATIONS();
            page->ENABLEDISABLECONTROLS();
        }
        return page;
    });
}

void VELTOSQLMAINWINDOW::MAKERELATIONS()
{
    for (const auto& page : APAGEOBJECTS)
        if (page) {
            page->MAKERELATIONS();
            page->ENABLEDISABLECONTROLS();
            page->POSTRECORDMOVE();
        }
}

bool VELTOSQLMAINWINDOW::OKBUTTON(bool skipValidation)
{
    if (NUSERACTION != 3) {
        if (m_tabs && !m_tabs->mayLeaveCurrent())
            return false;
        if (!skipValidation && !(m_controls.validate() && DATAVALIDATION()))
            return false;
    }
    LACCEPTCHANGES = true;
    if (!close()) {
        LACCEPTCHANGES = false; // the window stays open with the user's entries
        return false;
    }
    return true;
}

void VELTOSQLMAINWINDOW::CANCELBUTTON()
{
    LACCEPTCHANGES = false;
    m_cancelPressed = true;
    if (!close())
        m_cancelPressed = false;
}

bool VELTOSQLMAINWINDOW::MSGOTHERUSERHASCHANGED()
{
    return askLeaveAfterOtherUserChange();
}

bool VELTOSQLMAINWINDOW::QUERYCLOSE()
{
    if (!LALLOWOPENWINDOW)
        return true;
    if (LACCEPTCHANGES)
        return saveRow();
    return discardRow();
}

bool VELTOSQLMAINWINDOW::saveRow()
{
    if (NUSERACTION == 3)
        return true; // view mode never writes
    const QHash<QString, QVariant> changes = m_controls.changedValues();
    PRECOMMIT();
    switch (m_row.write(changes)) {
    case RecordRow::WriteResult::Written:
    case RecordRow::WriteResult::Unchanged:
        break;
    case RecordRow::WriteResult::Conflict:
        // Yes leaves without saving (the other workstation's row stays); No stays.
        if (MSGOTHERUSERHASCHANGED()) {
            m_saved = false;
            return true;
        }
        return false;
    case RecordRow::WriteResult::Missing:
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η τρέχουσα εγγραφή που επεξεργάζεστε, δεν υπάρχει πλέον"),
                              QStringLiteral("The record you are now processing, is no longer exists")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return true;
    case RecordRow::WriteResult::Failed:
        return false; // reported; the entries stay on screen
    }
    POSTCOMMIT();
    recordActivityLog(NUSERACTION, CTABLE, XKEYFIELDVALUE.toLongLong(), CLOGDESCRIPTION);
    m_saved = true;
    return true;
}

bool VELTOSQLMAINWINDOW::discardRow()
{
    if (!m_cancelPressed && NUSERACTION != 3 && !m_controls.changedColumns().isEmpty()) {
        const QVariant leave = MSGBOX(
            GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
            GLT({QStringLiteral("Οι αλλαγές σας δεν θα σωθούν.\rΘέλετε να κλείσετε το παράθυρο ;"),
                 QStringLiteral("Your changes will not be saved.\rDo you want to close the window ?"),
                 QStringLiteral("Değişiklikleriniz kaydedilmeyecek.\rPencereyi kapatmak istiyor musunuz ?")}),
            QStringLiteral("?"), QStringLiteral("YN"), 2);
        if (!leave.toBool())
            return false;
    }
    if (NUSERACTION != 1)
        return true;
    PREDELETE();
    switch (deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, XKEYFIELDVALUE, ADETAILINFORMATION, LOG_CANCEL_NEW,
                                    CLOGDESCRIPTION)) {
    case DeleteResult::Deleted:
        return true;
    case DeleteResult::Missing:
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Δεν έγινε διαγραφή! Ειδοποιήστε την Velto!"),
                              QStringLiteral("The delete failed! Contact Velto!")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return true;
    case DeleteResult::Failed:
        return false;
    }
    return true;
}

void VELTOSQLMAINWINDOW::CLOSE()
{
    LCLOSESTATE = true;
    if (m_registered) {
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE);
        m_registered = false;
    }
    if (LALLOWOPENWINDOW)
        Q_EMIT recordClosed(m_saved, XKEYFIELDVALUE);
}

VELTOSQLMAINWINDOW* VELTOSQLOPENMAINWINDOW(const QString& windowClass, QWidget* owner, const QString& tableClass,
                                           const QVariant& key, const RecordOpening& opening)
{
    if (QWidget* open = CHECKREGISTERWINDOW(tableClass, key)) {
        ACTIVATEREGISTERWINDOW(open);
        auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(open);
        if (window && ClassRegistry::derivesFrom(QString::fromLatin1(window->metaObject()->className()), windowClass))
            return window;
        return nullptr;
    }
    auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(ClassRegistry::create(windowClass, nullptr));
    if (!window)
        return nullptr;
    showDataWindow(window, owner);
    if (!window->OPEN(opening))
        return nullptr;
    return window;
}
