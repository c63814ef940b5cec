/*
 * Gives the record dialog its controls and connects its buttons to the commands. The constructor
 * builds the dialog from its resource and fills the control pointers, which the inherited POSTINIT
 * then uses to show the row, so it has to run first. OKSAMETREEBUTTON saves through
 * SAVEANDSTARTNEW and then puts the group part of the old name into the emptied name box.
 */
#include "lookup/MainHelpFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/SystemFunctions.h"
#include "core/VirtualGroup.h"
#include "gui/DialogResource.h"

TOLVARIN_REGISTER_CLASS(VELTOMAINHELPFILES, VELTOMAINHELPFILESCORE, QWidget)

VELTOMAINHELPFILES::VELTOMAINHELPFILES(QWidget* owner) : VELTOMAINHELPFILESCORE(owner) {
    DialogResource::build(this, QStringLiteral("VeltoMainHelpFiles"));
    OSLECODE = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_CODE"));
    OSLENAME = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_NAME"));
    OSLEENGNAME = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_ENG_NAME"));
    OTXTCODE = DialogResource::control<QLabel>(this, QStringLiteral("TXTCODE"));
    OTXTNAME = DialogResource::control<QLabel>(this, QStringLiteral("TXTNAME"));
    OTXTENGNAME = DialogResource::control<QLabel>(this, QStringLiteral("TXTENGNAME"));
    if (OSLECODE) {
        OSLECODE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = OSLECODE->font();
        bold.setBold(true);
        OSLECODE->setFont(bold);
    }
    // Click focus keeps the Tab key from stopping here on the way through the dialog.
    if (QPushButton* sameLevel = button("OKSAMETREEBUTTON")) {
        sameLevel->setFocusPolicy(Qt::ClickFocus);
        connect(sameLevel, &QPushButton::clicked, this, [this] { OKSAMETREEBUTTON(); });
    }
    if (QPushButton* ok = button("OKBUTTON"))
        connect(ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    if (QPushButton* cancel = button("CANCELBUTTON"))
        connect(cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
}

// Gives null when the dialog has no such button, so callers test the result before using it.
QPushButton* VELTOMAINHELPFILES::button(const char* name) const {
    return DialogResource::control<QPushButton>(const_cast<VELTOMAINHELPFILES*>(this),
                                                QString::fromLatin1(name));
}

bool VELTOMAINHELPFILES::POSTINIT(const QVariantList& parameters) {
    if (!VELTOMAINHELPFILESCORE::POSTINIT(parameters))
        return false;
    // The mode is known only after the inherited POSTINIT has read the parameters. Viewing locks
    // both names and both saving buttons, and leaves the focus on Cancel.
    if (NUSERACTION == 3) {
        for (QLineEdit* edit : {OSLENAME.data(), OSLEENGNAME.data()})
            if (edit)
                SETREADONLY(edit, true);
        for (const char* name : {"OKBUTTON", "OKSAMETREEBUTTON"})
            if (QPushButton* b = button(name))
                b->setEnabled(false);
        if (QPushButton* cancel = button("CANCELBUTTON"))
            cancel->setFocus();
    }
    if (GLFORCEENGLISH)
        if (QPushButton* sameLevel = button("OKSAMETREEBUTTON"))
            sameLevel->setText(QStringLiteral("OK - New same level"));
    return true;
}

bool VELTOMAINHELPFILES::OKSAMETREEBUTTON() {
    // Read before the save, because SAVEANDSTARTNEW empties the name box. With "/" as separator,
    // "a/b/c" has the group "a/b" and the next name starts as "a/b/"; a name without a group gives
    // an empty start.
    const QString group = VELTOGETLASTVIRTUALGROUP(OSLENAME ? OSLENAME->text() : QString());
    const QString prefix = group.isEmpty() ? QString() : group + VIRTUALGROUPSEPARATOR;
    if (!SAVEANDSTARTNEW())
        return false;
    if (OSLENAME) {
        OSLENAME->setText(prefix);
        if (OSLEENGNAME)
            OSLEENGNAME->clear();
        OSLENAME->setFocus();
        // The caret goes behind the prefix with nothing selected, so typing adds the last part and
        // does not replace the group.
        const int caret = int(prefix.trimmed().size());
        OSLENAME->setSelection(caret, 0);
        OSLENAME->setCursorPosition(caret);
    }
    return true;
}
