/*
 * Builds the stacked selection dialog from its resource and wires the buttons of its three lists
 * to the base class, which does the collecting. Construction runs in a fixed order: controls, list
 * pointers, captions, then the previous selection. The caption routine here is shared with the
 * other AND/OR/NOT dialogs.
 */
#include "printing/filters/AndOrNotDialog.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "core/Globals.h"
#include "gui/DialogResource.h"

using DialogResource::control;

// The dialog must already be built, because the controls are looked up by name and used at once.
void translateAndOrNotCaptions(QDialog* dialog, const QString& captionNoun, bool cancelToo) {
    // Greek captions need both the Greek language and no forced English; any other language gets
    // English.
    const bool english = GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
    dialog->setWindowTitle(
        (english ? QStringLiteral("Selection of ") : QStringLiteral("Επιλογή ")) + captionNoun);
    // In Greek the group boxes and the cancel button keep the texts the resource gave them.
    if (!english)
        return;
    const char* const boxes[][2] = {{"GROUPBOXAND", "Relation .AND."},
                                    {"GROUPBOXOR", "Relation .OR."},
                                    {"GROUPBOXNOT", "Relation .NOT."}};
    for (const auto& box : boxes)
        control<QGroupBox>(dialog, QLatin1String(box[0]))->setTitle(QLatin1String(box[1]));
    if (cancelToo)
        control<QPushButton>(dialog, QStringLiteral("CANCELBUTTON"))
            ->setText(QStringLiteral("Cancel"));
}

VELTOANDORNOTDIALOG::VELTOANDORNOTDIALOG(QWidget* owner, const QVariantList& params)
    : VELTOANDORNOTBASE(owner, params) {
    DialogResource::build(this, QStringLiteral("VELTOANDORNOTDIALOG"));
    setObjectName(QStringLiteral("VELTOANDORNOTDIALOG"));
    const char* const names[][3] = {{"LISTBOXAND", "ADDANDBUTTON", "DELETEANDBUTTON"},
                                    {"LISTBOXOR", "ADDORBUTTON", "DELETEORBUTTON"},
                                    {"LISTBOXNOT", "ADDNOTBUTTON", "DELETENOTBUTTON"}};
    const QFont buttonFont = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 12);
    // Index k is the relation minus one, which relationList() relies on: RELATION_NOT = 3 reads
    // m_lists[2]. The row order of names must therefore stay AND, OR, NOT.
    for (int k = 0; k < 3; ++k) {
        QListWidget* list = control<QListWidget>(this, QLatin1String(names[k][0]));
        m_lists[k] = list;
        auto* add = control<QPushButton>(this, QLatin1String(names[k][1]));
        auto* remove = control<QPushButton>(this, QLatin1String(names[k][2]));
        add->setFont(buttonFont);
        remove->setFont(buttonFont);
        connect(add, &QPushButton::clicked, this, [this, list] { ADDDATATOLISTBOX(list); });
        connect(remove, &QPushButton::clicked, this, [this, list] { DELETELISTBOXDATA(list); });
    }
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTDIALOG::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTDIALOG::CANCELBUTTON);
    VELTOTRANSLATE();
    // Comes last because it is handed the list pointers, which are null until the loop above has
    // run.
    LOADEXISTINGVALUESBASE(m_lists[0], m_lists[1], m_lists[2]);
}

void VELTOANDORNOTDIALOG::VELTOTRANSLATE() {
    translateAndOrNotCaptions(this, CWINDOWCAPTION);
}

void VELTOANDORNOTDIALOG::CREATEFILTERTEXT() {
    CREATEFILTERTEXTBASE(m_lists[0], m_lists[1], m_lists[2]);
}
