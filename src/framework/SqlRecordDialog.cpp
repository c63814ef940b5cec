#include "framework/SqlRecordDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/RecordDelete.h"
#include "sql/SqlQueries.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLDIALOG, QDialog)

VELTOSQLDIALOG::VELTOSQLDIALOG(QWidget* owner) : QDialog(owner)
{
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OKButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setText(GLT({QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), QStringLiteral("İptal")}));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
}

void VELTOSQLDIALOG::declareControls(const QList<ControlSpec>& specs)
{
    m_controls.build(specs, this, m_form);
}

bool VELTOSQLDIALOG::OPEN(int mode, const QVariant& masterId, const QVariant& key, const QString& keyColumn)
{
    NUSERACTION = mode;
    NMASTERID = masterId;
    NDETAILID = key;
    CKEYFIELDNAME = keyColumn;
    if (NUSERACTION == 1) {
        if (CINSERTINTO.isEmpty()) {
            MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Δεν έχει δηλωθεί το INSERT INTO statement..."),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
            NDETAILID = 0;
        } else {
            NDETAILID = VELTOSQLINSERTROW(CTABLE, CINSERTINTO, CKEYFIELDNAME);
        }
    }
    const QString word = NUSERACTION == 1   ? GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("New")})
                         : NUSERACTION == 2 ? GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Edit")})
                                            : GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("View")});
    setWindowTitle(CINITIALCAPTION + QStringLiteral(" - ") + word);
    m_row = RecordRow(CTABLE, CKEYFIELDNAME);
    if (NDETAILID.toLongLong() == 0 || !m_row.read(NDETAILID)) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    m_controls.load(m_row.values());
    if (NUSERACTION == 3)
        m_controls.disableAll({});
    m_open = true;
    return true;
}

bool VELTOSQLDIALOG::OKBUTTON()
{
    if (NUSERACTION != 3 && !(m_controls.validate() && DATAVALIDATION()))
        return false;
    LOKPRESSED = true;
    done(QDialog::Accepted);
    if (isVisible() || result() != QDialog::Accepted) {
        LOKPRESSED = false;
        return false;
    }
    return true;
}

void VELTOSQLDIALOG::CANCELBUTTON()
{
    LOKPRESSED = false;
    done(QDialog::Rejected);
}

bool VELTOSQLDIALOG::MSGOTHERUSERHASCHANGED()
{
    return askLeaveAfterOtherUserChange();
}

bool VELTOSQLDIALOG::mayClose()
{
    if (!m_open)
        return true;
    if (!LOKPRESSED) {
        if (NUSERACTION != 1)
            return true;
        // The row inserted at opening goes again, logged as a cancelled new row.
        return deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, NDETAILID, {}, LOG_CANCEL_NEW) != DeleteResult::Failed;
    }
    if (NUSERACTION == 3)
        return true;
    const QHash<QString, QVariant> changes = m_controls.changedValues();
    PRECOMMIT();
    switch (m_row.write(changes)) {
    case RecordRow::WriteResult::Written:
    case RecordRow::WriteResult::Unchanged:
        POSTCOMMIT();
        recordActivityLog(NUSERACTION, CTABLE, NDETAILID.toLongLong(), QString());
        return true;
    case RecordRow::WriteResult::Conflict:
        if (MSGOTHERUSERHASCHANGED()) {
            LOKPRESSED = false;
            return true;
        }
        return false;
    case RecordRow::WriteResult::Missing:
        LOKPRESSED = false;
        VELTORECORDDOESNOTEXISTMESSAGE();
        return true;
    case RecordRow::WriteResult::Failed:
        return false;
    }
    return true;
}

void VELTOSQLDIALOG::done(int result)
{
    if (!mayClose())
        return; // the dialog stays open with the entries
    m_open = false;
    // Leaving without saving (another user's change kept) is no acceptance.
    QDialog::done(LOKPRESSED ? result : QDialog::Rejected);
}

void VELTOSQLDIALOG::closeEvent(QCloseEvent* event)
{
    LOKPRESSED = false;
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_open = false;
    QDialog::closeEvent(event);
}
