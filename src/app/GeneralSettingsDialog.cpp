/*
 * Shows a dialog whose link opens the database maintenance window. REINDEXCLICK first has
 * CHECKSECURITY run a confirmation dialog and goes on only when that was accepted. Both windows
 * are created by class name and run through runByName, so this code needs neither class's header.
 */
#include "app/GeneralSettingsDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "sql/SqlStartup.h"

namespace {
// A modal dialog of a class created by name; its verdict (accepted or not).
bool runByName(const QString& className, QWidget* owner, const QVariantMap& properties = {})
{
    // The unique_ptr destroys the object on every return. Qt takes a destroyed child off its
    // parent's list, so the owner does not delete it again.
    std::unique_ptr<QObject> made(ClassRegistry::create(className, owner));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    // A null object or one that is no dialog counts as not accepted, so CHECKSECURITY refuses when
    // its dialog cannot be made.
    if (!dialog)
        return false;
    // Set before the dialog runs, since runModal returns only after it has closed.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        dialog->setProperty(it.key().toLatin1().constData(), it.value());
    return runModal(*dialog) == QDialog::Accepted;
}
} // namespace

DLGGENERALSETTINGS::DLGGENERALSETTINGS(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DLGGeneralSettings"));
    REINDEX = DialogResource::control<QLabel>(this, QStringLiteral("REINDEX"));
    cancelButton = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(REINDEX, &QLabel::linkActivated, this, &DLGGENERALSETTINGS::REINDEXCLICK);
    connect(cancelButton, &QPushButton::clicked, this, &DLGGENERALSETTINGS::CANCELBUTTON);
    setWindowTitle(QStringLiteral("Γενικές Ρυθμίσεις"));
    POSTINIT();
}

void DLGGENERALSETTINGS::POSTINIT()
{
    if (!AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);
    REINDEX->setToolTip(QStringLiteral("Εργαλεία διαχείρισης Βάσης Δεδομένων"));
}

void DLGGENERALSETTINGS::Show()
{
    runModal(*this);
}

bool DLGGENERALSETTINGS::CHECKSECURITY()
{
    // The confirmation dialog's authorised-user form (extra {-1000, 0}).
    return runByName(QStringLiteral("DDUPDATESECURITY"), GOMAINWINDOW ? GOMAINWINDOW : this,
                     {{QStringLiteral("extra"), QVariantList{-1000, 0}}});
}

void DLGGENERALSETTINGS::REINDEXCLICK()
{
    if (!CHECKSECURITY())
        return;
    runByName(QStringLiteral("VELTOSQLREINDEX"), this,
              {{QStringLiteral("CDATABASE"), AppSqlDatabaseName}});
    // The verdict of the maintenance window is not looked at: cancelling it marks the link as
    // visited too.
    m_visited = true;
    REINDEX->setText(QStringLiteral("<a href=\"#\" style=\"color:#800080\">%1</a>")
                         .arg(QStringLiteral("Εργαλεία διαχείρισης Βάσης Δεδομένων")));
}

void DLGGENERALSETTINGS::CANCELBUTTON()
{
    reject();
}
