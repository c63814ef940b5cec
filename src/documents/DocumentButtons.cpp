/*
 * Implements document link buttons and a panel of three buttons that puts a chosen path into
 * OFILECONTROL. Each click handler refuses first when LNOACCESS is set, then runs its chooser, and
 * a path reaches the field only after VELTOVALIDATEDOCUMENTPATH accepts it. The two quick buttons
 * share takeQuick, which clears the field when no valid path results, while LINKFILEBUTTON leaves
 * it unchanged. LNOACCESS and OFILECONTROL are read at click time, so they can be set after
 * construction.
 */
#include "documents/DocumentButtons.h"

#include <QLineEdit>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentPaths.h"
#include "documents/LinkChooser.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/TextLimit.h"

TOLVARIN_REGISTER_CLASS(ESCOWNERVELTOLINKFILEBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOLINKFILEBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOLINKFILEBUTTON, QPushButton, QWidget)

ESCOWNERVELTOLINKFILEBUTTON::ESCOWNERVELTOLINKFILEBUTTON(QWidget* owner) : QPushButton(owner) {
    installEscapeRule(this);
}

VELTOLINKFILEBUTTON::VELTOLINKFILEBUTTON(QWidget* owner) : QPushButton(owner) {
    setText(greekOrEnglish(QStringLiteral("Σύνδεση"), QStringLiteral("Link")));
    setToolTip(greekOrEnglish(QStringLiteral("Σύνδεση Εγγράφου"), QStringLiteral("Link a document")));
}

ESCVELTOLINKFILEBUTTON::ESCVELTOLINKFILEBUTTON(QWidget* owner) : QPushButton(owner) {
    installEscapeRule(this);
}

VELTODOCBUTTONS::VELTODOCBUTTONS(QWidget* host, int hostControlId) : QWidget(host) {
    setObjectName(QStringLiteral("VELTODOCBUTTONS"));
    DialogResource::build(this, QStringLiteral("VeltoDocButtons"));
    // Taken after the resource is built, so the host's font is the one that stays; without a host
    // the panel keeps its own.
    setFont(host ? host->font() : font());
    // In the place of the host's placeholder control.
    if (host)
        for (QWidget* child : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != this && child->property("controlId").toInt() == hostControlId) {
                // The panel is itself already a child of the host, hence the child != this test,
                // and both share its coordinates, so pos() needs no mapping. A child without a
                // controlId property reads as 0, so hostControlId has to be nonzero to find the
                // placeholder.
                move(child->pos());
                child->hide();
                break;
            }
    using DialogResource::control;
    OCCLINKFILEBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILEBUTTON"));
    OCCLINKFILELASTBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILELASTBUTTON"));
    OCCLINKFILEOPENEDBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILEOPENEDBUTTON"));
    const std::tuple<QPushButton*, const char*, void (VELTODOCBUTTONS::*)()> buttons[] = {
        {OCCLINKFILELASTBUTTON, "ICON_DOC_CONNECT_WORD_16", &VELTODOCBUTTONS::LINKFILELASTBUTTON},
        {OCCLINKFILEOPENEDBUTTON, "ICON_DOC_CONNECT_OFFICE_16", &VELTODOCBUTTONS::LINKFILEOPENEDBUTTON},
        {OCCLINKFILEBUTTON, "ICON_DOC_CONNECT_MORE_16", &VELTODOCBUTTONS::LINKFILEBUTTON}};
    for (const auto& [button, icon, slot] : buttons) {
        // An icon that cannot be made leaves the button without one; the click is still connected.
        if (auto made = createIcon(QLatin1String(icon)))
            button->setIcon(made->icon);
        connect(button, &QPushButton::clicked, this, slot);
    }
    SETTOOLTIPTEXT();
}

void VELTODOCBUTTONS::SETTOOLTIPTEXT() {
    const bool english = GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH;
    OCCLINKFILELASTBUTTON->setToolTip(english ? QStringLiteral("Link the current opened Word file")
                                              : QStringLiteral("Σύνδεση τρέχοντος ανοικτό αρχείο Word"));
    OCCLINKFILEOPENEDBUTTON->setToolTip(english ? QStringLiteral("Select from opened Word, Excel, PowerPoint files")
                                                : QStringLiteral("Επιλογή από ανοικτά αρχεία Word, Excel, PowerPoint"));
    OCCLINKFILEBUTTON->setToolTip(english ? QStringLiteral("More link options")
                                          : QStringLiteral("Περισσότερες επιλογές σύνδεσης"));
}

void VELTODOCBUTTONS::LINKFILEBUTTON() {
    if (LNOACCESS) {
        NOACCESSMESSAGE();
        return;
    }
    const QString path = VELTOSELECTFILEMORE(this, QString(), 0);
    if (!path.isEmpty() && VELTOVALIDATEDOCUMENTPATH(path, true, false) && OFILECONTROL)
        putLimitedText(OFILECONTROL, path);
}

void VELTODOCBUTTONS::takeQuick(const QString& path) {
    const QString stored = path.isEmpty() ? QString() : canonicalDocumentPath(path);
    // With no field to fill, the path is not validated either.
    if (!OFILECONTROL)
        return;
    // Validation and field both get the canonical path, so the text that was checked is the text
    // stored. An empty path ends as an empty field whichever way the validation answers.
    putLimitedText(OFILECONTROL, VELTOVALIDATEDOCUMENTPATH(stored, true, false) ? stored : QString());
}

void VELTODOCBUTTONS::LINKFILELASTBUTTON() {
    if (LNOACCESS) {
        NOACCESSMESSAGE();
        return;
    }
    takeQuick(VELTOSELECTFILELASTOPENED(this));
}

void VELTODOCBUTTONS::LINKFILEOPENEDBUTTON() {
    if (LNOACCESS) {
        NOACCESSMESSAGE();
        return;
    }
    takeQuick(VELTOSELECTFILEFROMOPENED(this));
}
