/*
 * Describes the template catalogue to the split window and wraps that window in a dialog for
 * choosing templates. The settings object takes table, columns and captions from the storage mode
 * and language in force when it is constructed. The dialog reads its parameters into members
 * first, and CREATESPLIT then copies them into a fresh settings object, so changing those members
 * later does not reach the window. The selection stays in the split window, and selectedRecords
 * reads it from there.
 */
#include "templates/generator/TemplateSelectDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/Globals.h"
#include "gui/DialogResource.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "menus/translator/VeltoTranslator.h"
#include "office/UdpMergeSymbols.h"
#include "sql/SqlQueries.h"
#include "templates/data/TemplateTables.h"

namespace {

QString english(const char* greek, const char* englishText) {
    // Greek appears only when the language is Greek and English is not forced; with a further
    // language the English text is used.
    return GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH ? QString::fromUtf8(greek) : QString::fromUtf8(englishText);
}

QString linkLabel(const QString& text) {
    // The label sends linkActivated only for an anchor, so the text is wrapped in one with a dummy
    // target. Escaping keeps characters such as & or < in a caption from being read as markup.
    return QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}

} // namespace

SPLITPARAMSDOCTMPL::SPLITPARAMSDOCTMPL() {
    // Read once, so one settings object keeps a single storage mode throughout, including in the
    // notes column, which is evaluated later.
    const bool sql = GLSQLMODE;
    SMAINWINDOW = sql ? QStringLiteral("DWMAINSQLDOCTMPL") : QStringLiteral("DWMAINDBFDOCTMPL");
    LMAINWINDOWMODAL = false;
    // Selection is off by default; CREATESPLIT switches it on for its own copy.
    LSELECTIONENABLE = false;
    NSELECTIONMODE = 0;
    LSTATUSBARENABLE = false;
    SDATASERVER = sql ? QStringLiteral("DocTmpl") : QStringLiteral("DOCTMPLDBF");
    CORDERBYCODE = QStringLiteral("BaCode");
    CORDERBYNAME = QStringLiteral("BaName");
    NORDERTAGCODE = 2;
    NORDERTAGNAME = 3;
    CFIELDID = QStringLiteral("BaID");
    CFIELDCODE = QStringLiteral("BaCode");
    CFIELDNAME = QStringLiteral("BaName");
    // The notes and file columns below read these two fields, so a further grid column on another
    // field would need it named here as well.
    CEXTRAFIELDS = QStringLiteral("BaComm, BaFile");
    LSHOWCODENAME = true;
    ALEVELS.clear();
    for (const auto& level : templateCodeLevels())
        ALEVELS << level;
    // The level count is taken from the lengths, so the two cannot differ. The level list above
    // comes from a separate function and has to be kept in step with them.
    ALENGTHS = QList<int>(templateCodeLengths().cbegin(), templateCodeLengths().cend());
    NLEVELS = quint32(ALENGTHS.size());
    CLEVELDELIMITER = kTemplateCodeSeparator;
    CTREEHEADERCAPTION = english("Υποδείγματα Εγγράφων", "Document Templates");
    CREPORTTITLE = english("Εκτύπωση Υποδειγμάτων Εγγράφων", "Document Templates Report");
    // Shows only whether a template has notes: "..." when there is text, a blank when there is
    // none or only white space. The storage mode is captured by value because the expression runs
    // after the constructor has ended.
    const GridExpression notes = [sql](const GridRecord& row, const QVariant&) -> QVariant {
        QString text = row.value(QStringLiteral("BaComm")).toString();
        if (sql)
            text = VELTOSQLMEMOCLEAR(text);
        return text.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("...");
    };
    // The code column holds a template's whole code ("01.01.001") and a margin.
    const int codeWidth = templateCodeLengths().last() + 2;
    ALISTCOLS = {{english("Κωδικός", "Code"), QStringLiteral("BaCode"), codeWidth},
                 {english("Ονομασία", "Description"), QStringLiteral("BaName"), 35},
                 {QStringLiteral(" "), notes, 2},
                 {english("Αρχείο", "File"), QStringLiteral("BaFile"), 10}};
    AVIEWCOLS = {{english("Κωδικός", "Code"), QStringLiteral("BaCode"), codeWidth},
                 {english("Ονομασία", "Description"), QStringLiteral("BaName"), 35}};
    // The handlers are given as text, so renaming such a method raises no compile error here.
    SONLISTDOUBLECLICKMETHOD = QStringLiteral("ONLISTDOUBLECLICK");
    SONTREEDOUBLECLICKMETHOD = QStringLiteral("ONTREEDOUBLECLICK");
    AEXTRAPRINTFILEDS = {{QStringLiteral("BaComm"), u'C', 80, 0}, {QStringLiteral("BaFile"), u'C', 200, 0}};
    CTREEREPORT = QStringLiteral("_DTTree.Rpt");
    CLISTREPORT = QStringLiteral("_DTList.Rpt");
}

DLGSELECTDOCTMPL::DLGSELECTDOCTMPL(QWidget* owner, const QVariantList& parameters) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DLGSELECTDOCTMPL"));
    DialogResource::build(this, QStringLiteral("DLGSelectDocTmpl"));
    // A missing first parameter reads as 0 and replaces the member's default of 1.
    NSELECTMODE = parameters.value(0).toInt();
    for (const QVariant& row : parameters.value(1).toList()) {
        const QVariantList values = row.toList();
        AEXISTINGDATA << SplitRecord{values.value(0).toLongLong(), values.value(1).toString(), values.value(2).toString()};
    }
    // The table id is taken only from a list of exactly three parameters; otherwise it stays 0.
    if (parameters.size() == 3)
        NUDP_TABLEID = parameters.value(2).toInt();
    LSELECTION = true;
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    if (auto* link = DialogResource::control<QLabel>(this, QStringLiteral("HYPERLINKSYMBOLS"))) {
        link->setText(linkLabel(english("Διαθέσιμα σύμβολα merge", "Available merge symbols")));
        connect(link, &QLabel::linkActivated, this, [this] { HYPERLINKSYMBOLSCLICK(); });
    }
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
        connect(ok, &QPushButton::clicked, this, &DLGSELECTDOCTMPL::OKBUTTON);
    if (auto* exit = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")))
        connect(exit, &QPushButton::clicked, this, &DLGSELECTDOCTMPL::CANCELBUTTON);
    // Must follow the reading of the parameters, which it copies into the window's settings.
    CREATESPLIT();
    setWindowTitle(english("Επιλογή Υποδειγμάτων Εγγράφων", "Select Documents Templates"));
    POSTINIT();
}

void DLGSELECTDOCTMPL::CREATESPLIT() {
    auto params = std::make_shared<SPLITPARAMSDOCTMPL>();
    // Record windows opened from the catalogue get the dialog's own parent as owner, not the
    // dialog.
    params->OMAINWINDOWOWNER = parentWidget();
    params->LSELECTIONENABLE = LSELECTION;
    params->LSELECTONLYLASTLEVEL = true;
    params->NSELECTIONMODE = NSELECTMODE;
    params->AEXISTINGDATA = AEXISTINGDATA;
    OSPLIT = new VELTOSPLITWINDOW(this, params);
    if (auto* frame = DialogResource::control<QGroupBox>(this, QStringLiteral("GB")))
        OSPLIT->SYNCSIZE(frame);
    OSPLIT->show();
}

QList<SplitRecord> DLGSELECTDOCTMPL::selectedRecords() const {
    // The pointer clears itself when the window is destroyed, and the result is then an empty
    // list. LOKPRESSED is not consulted, so the caller has to check it before using the records.
    return OSPLIT ? OSPLIT->ASELECTEDDATA : QList<SplitRecord>{};
}

void DLGSELECTDOCTMPL::OKBUTTON() {
    // An empty selection is accepted too, so the caller must be ready for a list without records.
    LOKPRESSED = true;
    accept();
}

void DLGSELECTDOCTMPL::CANCELBUTTON() {
    reject();
}

void DLGSELECTDOCTMPL::HYPERLINKSYMBOLSCLICK() {
    // The table is asked first whether it can be merged, since the symbols shown depend on it. A
    // dialog opened without a table id asks with 0.
    if (VELTOCANUDPTABLEMERGE(NUDP_TABLEID))
        VELTOOPENOFFICEMERGESYMBOLSDIALOG(this, NUDP_TABLEID);
    else
        VELTOUDPTABLECANNOTMERGEMESSAGE(NUDP_TABLEID);
}
