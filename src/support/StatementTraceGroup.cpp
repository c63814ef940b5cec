/*
 * Group box that starts and stops the statement trace, shows its state and opens its folder or the
 * viewer. The recording itself is done by statementtrace; this code guards it with the support
 * password and questions, and keeps the trace's file name and running number in the registry
 * settings. GETTRACEINFO redraws the state from those sources after each successful start or stop.
 */
#include "support/StatementTraceGroup.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"
#include "sql/StatementTrace.h"
#include "support/SupportPassword.h"
#include "support/TraceDataViewer.h"

namespace {

const QString kAttention = QStringLiteral("Προσοχή!");
const QString kNameNeeded = QStringLiteral("Πρέπει να πληκτρολογήσετε τη διαδρομή και το όνομα του αρχείου Trace");

// Kept for the process and not in the widget, so a group box created later can still show the
// number of a trace already running.
int g_traceId = 0;

void warn(const QString& text)
{
    MSGBOX(kAttention, text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

bool ask(const QString& text)
{
    return MSGBOX(kAttention, text, QStringLiteral("?"), QStringLiteral("YN"), 1, true).toBool();
}

} // namespace

VELTOSTATEMENTTRACEGROUP::VELTOSTATEMENTTRACEGROUP(QWidget* parent) : QGroupBox(QStringLiteral("Trace"), parent)
{
    setObjectName(QStringLiteral("GROUPBOXTRACE"));
    // Returns the pointer with its own type, so a widget can be created, named and assigned to its
    // member in one expression.
    auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    traceOn = make(new QPushButton(QStringLiteral("Trace On"), this), "TRACEON");
    traceOff = make(new QPushButton(QStringLiteral("Trace Off"), this), "TRACEOFF");
    for (QPushButton* link : {traceOn, traceOff})
        link->setFlat(true);
    traceInfo = make(new QLabel(QStringLiteral("TraceInfo"), this), "TRACEINFO");
    traceFile = make(new QLineEdit(this), "TRACEFILE");
    openFolderButton = make(new QPushButton(QStringLiteral("..."), this), "OPENTRACEFOLDERBUTTON");
    loadButton = make(new QPushButton(QStringLiteral("Trace Analysis"), this), "LOADTRACEDATABUTTON");

    auto* grid = new QGridLayout(this);
    grid->addWidget(traceOn, 0, 0);
    grid->addWidget(traceInfo, 0, 1);
    grid->addWidget(loadButton, 0, 2, 1, 2);
    grid->addWidget(traceOff, 1, 0);
    grid->addWidget(make(new QLabel(QStringLiteral("Trace File"), this), "TXTTRACEFILE"), 2, 0);
    grid->addWidget(traceFile, 2, 1, 1, 2);
    grid->addWidget(openFolderButton, 2, 3);
    grid->setColumnStretch(1, 1);

    connect(traceOn, &QPushButton::clicked, this, &VELTOSTATEMENTTRACEGROUP::TRACEONCLICK);
    connect(traceOff, &QPushButton::clicked, this, &VELTOSTATEMENTTRACEGROUP::TRACEOFFCLICK);
    connect(openFolderButton, &QPushButton::clicked, this, &VELTOSTATEMENTTRACEGROUP::OPENTRACEFOLDERBUTTON);
    connect(loadButton, &QPushButton::clicked, this, &VELTOSTATEMENTTRACEGROUP::LOADTRACEDATABUTTON);
    // Shows a trace that was started before this box was created, and fills in the saved file
    // name.
    GETTRACEINFO();
}

int VELTOSTATEMENTTRACEGROUP::GETTRACEID()
{
    // g_traceId keeps its last number after a stop, so running() decides whether that number still
    // counts.
    return statementtrace::running() ? g_traceId : 0;
}

QString VELTOSTATEMENTTRACEGROUP::GETTRACEFILE()
{
    return VELTOGETSTRREGISTRYVALUE(QStringLiteral("TraceFile"));
}

void VELTOSTATEMENTTRACEGROUP::GETTRACEINFO()
{
    const int id = GETTRACEID();
    traceInfo->setText(id <= 0 ? QStringLiteral("Δεν υπάρχει ενεργό Trace")
                               : QStringLiteral("Trace On ( #%1 )").arg(id));
    // Replaces whatever was typed in the field with the saved name, so a new name has to be stored
    // before this method is called.
    traceFile->setText(GETTRACEFILE());
}

void VELTOSTATEMENTTRACEGROUP::TRACEONCLICK()
{
    // Taken before the dialogs open; the later steps use this copy, not the field.
    const QString file = traceFile->text().trimmed();
    if (!supportpassword::confirm(this)) {
        NOACCESSMESSAGE();
        return;
    }
    if (const int id = GETTRACEID(); id > 0) {
        warn(QStringLiteral("Υπάρχει ήδη ενεργό το Trace με αριθμό %1 και δεν μπορείτε να ενεργοποιήσετε και άλλο.")
                 .arg(id));
        return;
    }
    if (file.isEmpty()) {
        warn(kNameNeeded);
        return;
    }
    if (!ask(QStringLiteral("Είστε σίγουροι οτι θέλετε να ξεκινήσετε Trace;")))
        return;
    if (!statementtrace::start(file)) {
        warn(QStringLiteral("Πρόβλημα κατά τη δημιουργία του Trace. Ελέγξτε οτι το όνομα του αρχείου που "
                            "δώσατε είναι σωστό και οτι δεν υπάρχει αλλο αρχείο με το ίδιο όνομα."));
        return;
    }
    // Numbered after the start has succeeded, so a failed attempt uses up no number. If
    // "TraceNumber" holds 4, this trace becomes 5, the setting is raised to 5 and the label reads
    // "Trace On ( #5 )".
    g_traceId = VELTOGETINTREGISTRYVALUE(QStringLiteral("TraceNumber")) + 1;
    VELTOSETINTREGISTRYVALUE(QStringLiteral("TraceNumber"), g_traceId);
    // Has to come before GETTRACEINFO, which reads this setting back into the field.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("TraceFile"), file);
    GETTRACEINFO();
    warn(QStringLiteral("Δημιουργήθηκε το αρχείο ") + statementtrace::filePath(file));
}

void VELTOSTATEMENTTRACEGROUP::TRACEOFFCLICK()
{
    if (GETTRACEID() <= 0) {
        warn(QStringLiteral("Δεν υπάρχει ενεργό Trace."));
        return;
    }
    if (!supportpassword::confirm(this)) {
        NOACCESSMESSAGE();
        return;
    }
    if (!ask(QStringLiteral("Είστε σίγουροι οτι θέλετε να σταματήσετε το Trace;")))
        return;
    statementtrace::stop();
    // Also puts the saved name back into the field, so the message below names the file given at
    // the start even if the field was edited while the trace ran.
    GETTRACEINFO();
    warn(QStringLiteral("Το trace σταμάτησε αλλά θα πρέπει να σβήσετε και το αρχείο ") +
         statementtrace::filePath(traceFile->text()) +
         QStringLiteral(" από το δίσκο για να μην καταλαμβάνει χώρο."));
}

void VELTOSTATEMENTTRACEGROUP::OPENTRACEFOLDERBUTTON()
{
    if (traceFile->text().trimmed().isEmpty())
        return;
    // An empty field does nothing; otherwise the common trace folder is opened, whatever name the
    // field holds. The folder is prepared before the desktop is asked to show it.
    AppPaths::ensurePrivateDir(statementtrace::folder());
    QDesktopServices::openUrl(QUrl::fromLocalFile(statementtrace::folder()));
}

void VELTOSTATEMENTTRACEGROUP::LOADTRACEDATABUTTON()
{
    const QString file = traceFile->text().trimmed();
    // A running trace has to be stopped before its file is read, and this is tested ahead of the
    // empty name.
    if (GETTRACEID() > 0) {
        warn(QStringLiteral("Το trace είναι ενεργό και δεν μπορεί να διαβαστεί. Απενεργοποιήστε το και "
                            "προσπαθήστε πάλι."));
        return;
    }
    if (file.isEmpty()) {
        warn(kNameNeeded);
        return;
    }
    // The viewer lives on the stack, so runModal() must not return before the viewer is done with.
    // It receives the full path that statementtrace derives from the typed name.
    DDTRACEDATA viewer(window(), statementtrace::filePath(file));
    runModal(viewer);
}
