/*
 * Shows a read-only list of field conflicts in a nine-column tree, under two warnings on red. The
 * rows come from the shared list AppStructureConflicts, which must be filled before the window is
 * constructed, since the constructor reads it once. Construction runs in a fixed order: the
 * controls are built from the dialog resource, the columns are set up, the rows are added, and the
 * texts are put into English where that is forced. A row's values match the columns by position
 * alone, so the captions, the widths and the aligned columns must change together.
 */
#include "maintenance/StructureErrorsDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "gui/DialogResource.h"

// Builds the controls first, because the lookups by name below need them to exist.
DDSTRUCTUPDATEERRORS::DDSTRUCTUPDATEERRORS(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DDStructUpDateErrors"));
    m_browser = DialogResource::control<QTreeWidget>(this, QStringLiteral("BROWSER"));
    for (const char* name : {"WARNING1", "WARNING2"}) {
        auto* warning = DialogResource::control<QLabel>(this, QString::fromLatin1(name));
        QFont bold = warning->font();
        bold.setBold(true);
        warning->setFont(bold);
        warning->setAutoFillBackground(true);
        warning->setStyleSheet(QStringLiteral("color: white; background-color: rgb(255, 0, 0);"));
    }
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")),
            &QPushButton::clicked, this, &DDSTRUCTUPDATEERRORS::OKBUTTON);
    // Columns come before rows, and the English texts come last so that they replace those of the
    // resource.
    PREPAREDATABROWSER();
    FILLARRAYSERVER();
    VELTOTRANSLATE();
}

// Sets the nine columns. Captions and widths are parallel lists in the order of a conflict's
// values: the table, then name, type, length and decimals of the installed field, then the same
// four of the update's field.
void DDSTRUCTUPDATEERRORS::PREPAREDATABROWSER() {
    const QStringList captions =
        GLFORCEENGLISH ? QStringList{QStringLiteral("Table Name"), QStringLiteral("Installation Field"),
                                 QStringLiteral("Type"),       QStringLiteral("Len"),
                                 QStringLiteral("Dec"),        QStringLiteral("Update Field"),
                                 QStringLiteral("Type"),       QStringLiteral("Len"),
                                 QStringLiteral("Dec")}
                   : QStringList{QStringLiteral("Ονομα Αρχείου"),
                                 QStringLiteral("Πεδίο Εγκατάστασης"),
                                 QStringLiteral("Type"),
                                 QStringLiteral("Len"),
                                 QStringLiteral("Dec"),
                                 QStringLiteral("Πεδίο Αναβάθμισης"),
                                 QStringLiteral("Type"),
                                 QStringLiteral("Len"),
                                 QStringLiteral("Dec")};
    m_browser->setColumnCount(int(captions.size()));
    m_browser->setHeaderLabels(captions);
    // Widths are in characters and become pixels through the font's average character width, plus
    // 8 pixels. With an average of 7, the first column gets 14 * 7 + 8 = 106 pixels and a column
    // of 4 gets 36.
    const int widths[] = {14, 14, 5, 4, 4, 15, 5, 4, 4};
    const int character = m_browser->fontMetrics().averageCharWidth();
    for (int c = 0; c < 9; ++c)
        m_browser->setColumnWidth(c, widths[c] * character + 8);
    // The last column takes up the remaining width.
    m_browser->header()->setStretchLastSection(true);
}

// Rebuilds all rows from AppStructureConflicts. Clearing first lets it be called again without
// doubling the rows; the header stays. An empty list leaves an empty tree.
void DDSTRUCTUPDATEERRORS::FILLARRAYSERVER() {
    m_browser->clear();
    for (const QVariantList& conflict : AppStructureConflicts) {
        QStringList cells;
        // value(c) gives an invalid QVariant past the end of the list, so a conflict with fewer
        // than nine values shows empty cells there.
        for (int c = 0; c < 9; ++c)
            cells << conflict.value(c).toString();
        // Constructed with the tree as parent, the item is appended to it and owned by it.
        auto* row = new QTreeWidgetItem(m_browser, cells);
        // Columns 3, 4, 7 and 8 hold the lengths and decimals, aligned right so that the digits
        // line up.
        for (int c : {3, 4, 7, 8})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Acts only when English is forced; otherwise the title and warnings of the resource stay. In
// English the two warnings are emptied and only the title is replaced.
void DDSTRUCTUPDATEERRORS::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Conflicts were found"));
    DialogResource::control<QLabel>(this, QStringLiteral("WARNING1"))->clear();
    DialogResource::control<QLabel>(this, QStringLiteral("WARNING2"))->clear();
}

TOLVARIN_REGISTER_CLASS(DDSTRUCTUPDATEERRORS, QDialog, QWidget)
