/*
 * Resolves a document name to an HTML resource, loads it as text and shows it in a frameless modal
 * dialog. All the setup happens in the constructor, in this order: widgets, size, title, document,
 * captions. The static helpers form a chain that needs no dialog instance: LOADDOCUMENT asks
 * documentResource for the path and reads that file. Every failure ends in an empty string, so the
 * dialog still opens, with an empty view. The OK and registry buttons both accept the dialog, and
 * only the latter stores a value first.
 */
#include "menus/dialogs/DlgVersionNews.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"

namespace {
// The largest text the document view takes.
constexpr int kTextLimit = 0xFFF7;
} // namespace

QString DLGVERSIONNEWS::versionDocument() {
    return GLFORCEENGLISH ? QStringLiteral("VelNewUK.Rtf") : QStringLiteral("VelNew.Rtf");
}

// Maps a document name to its HTML resource by dropping the folder and the last extension.
// "VelNew.Rtf" gives the base "VelNew" and the path ":/news/VelNew.html"; "docs/SMS.Rtf" gives
// ":/news/SMS.html".
QString DLGVERSIONNEWS::documentResource(const QString& documentName) {
    // Only the base name counts: a document is one of the program's own.
    const QString base = QFileInfo(documentName).completeBaseName();
    // Without this test an empty name would be looked up as ":/news/.html".
    if (base.isEmpty())
        return {};
    const QString path = QStringLiteral(":/news/") + base + QStringLiteral(".html");
    // An unknown document comes back as an empty string, which LOADDOCUMENT takes as its sign of
    // failure.
    return QFile::exists(path) ? path : QString();
}

QString DLGVERSIONNEWS::LOADDOCUMENT(const QString& documentName) {
    QFile file(documentResource(documentName));
    // The name is tested first, so open() is not tried on a file without a name. Both failures
    // share one message, which shows the name the caller gave and not the resource path.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        MSGBOX(
            GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
            GLT({QStringLiteral("Το αρχείο ") + documentName + QStringLiteral(" δεν άνοιξε"),
                 QStringLiteral("Cannot open file ") + documentName,
                 QStringLiteral("Cannot open file ") + documentName}),
            QStringLiteral("!"), QStringLiteral("O"));
        return {};
    }
    // The resource bytes must be UTF-8, or Greek text in the document would come out garbled.
    return QString::fromUtf8(file.readAll());
}

DLGVERSIONNEWS::DLGVERSIONNEWS(QWidget* owner, const QString& documentName, bool showRegistryButton)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("DLGVersionNews"));
    setModal(true);

    ODCRTFVERSION = new QTextBrowser(this);
    ODCRTFVERSION->setObjectName(QStringLiteral("ODCRTFVERSION"));
    ODCRTFVERSION->setReadOnly(true);
    // Read-only text, no links followed, nothing loaded from outside.
    ODCRTFVERSION->setOpenLinks(false);
    ODCRTFVERSION->setOpenExternalLinks(false);
    QFont font = ODCRTFVERSION->font();
    font.setPointSize(8);
    font.setBold(true);
    ODCRTFVERSION->setFont(font);
    ODCRTFVERSION->setStyleSheet(
        QStringLiteral("QTextBrowser { background: rgb(255, 255, 226); }"));

    OCCPRINTBUTTON = new QPushButton(QStringLiteral("Εκτύπωση"), this);
    OCCPRINTBUTTON->setObjectName(QStringLiteral("OCCPRINTBUTTON"));
    OCCREGISTRYBUTTON =
        new QPushButton(QStringLiteral("Ενημερώθηκα, να μήν εμφανιστεί ξανά"), this);
    OCCREGISTRYBUTTON->setObjectName(QStringLiteral("OCCREGISTRYBUTTON"));
    OCCOKBUTTON = new QPushButton(QStringLiteral("OK"), this);
    OCCOKBUTTON->setObjectName(QStringLiteral("OCCOKBUTTON"));
    // Enter presses OK, which closes the dialog without touching the registry value.
    OCCOKBUTTON->setDefault(true);
    connect(OCCPRINTBUTTON, &QPushButton::clicked, this, &DLGVERSIONNEWS::PRINTBUTTON);
    connect(OCCREGISTRYBUTTON, &QPushButton::clicked, this, &DLGVERSIONNEWS::REGISTRYBUTTON);
    connect(OCCOKBUTTON, &QPushButton::clicked, this, &DLGVERSIONNEWS::OKBUTTON);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OCCPRINTBUTTON);
    buttons->addStretch();
    buttons->addWidget(OCCREGISTRYBUTTON);
    buttons->addWidget(OCCOKBUTTON);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(ODCRTFVERSION);
    layout->addLayout(buttons);
    // 648 x 360 dialog units of an 8-point font.
    const QFontMetrics fm(font);
    // A horizontal dialog unit is a quarter of the average character width and a vertical one an
    // eighth of the font height. With a width of 6 and a height of 13 pixels this gives 6 * 648 /
    // 4 = 972 by 13 * 360 / 8 = 585. Multiplying before dividing keeps the integer rounding small.
    resize(fm.averageCharWidth() * 648 / 4, fm.height() * 360 / 8);

    // The title test below compares the resolved name, so naming the current news document
    // explicitly gives the same title as passing no name.
    const QString name = documentName.isEmpty() ? versionDocument() : documentName;
    // No title bar, but the window lists and the printer name it: the news by
    // the menu command's text, any other document by its name.
    setWindowTitle(name == versionDocument()
                       ? GLT({QStringLiteral("Τι Νέο υπάρχει"), QStringLiteral("What's New"),
                              QStringLiteral("Yeni ne var")})
                       : QFileInfo(name).completeBaseName());
    LREGISTRYFUNCS = showRegistryButton;
    // The limit counts UTF-16 units of the HTML source, tags included, so at most 65527 of them
    // reach the view. A failed load raises its message here, while the dialog is still being
    // constructed.
    ODCRTFVERSION->setHtml(LOADDOCUMENT(name).left(kTextLimit));
    OCCREGISTRYBUTTON->setVisible(LREGISTRYFUNCS);
    VELTOTRANSLATE();
}

// The constructor has already set the Greek captions, so this only replaces them; other languages
// keep the Greek. Turkish shares the English texts here, though the window title has its own
// Turkish one.
void DLGVERSIONNEWS::VELTOTRANSLATE() {
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH || GNLANGUAGE == LANGUAGE_TURKISH) {
        OCCREGISTRYBUTTON->setText(QStringLiteral("Notified, do not show again"));
        OCCPRINTBUTTON->setText(QStringLiteral("Print"));
    }
}

void DLGVERSIONNEWS::OKBUTTON() {
    accept();
}

void DLGVERSIONNEWS::REGISTRYBUTTON() {
    // Stored before accept(), so the value is already written when the caller sees the dialog
    // close.
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 1);
    accept();
}

void DLGVERSIONNEWS::PRINTBUTTON() {
    QPrinter printer;
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing and leaves the news dialog open.
    if (runModal(dialog) == QDialog::Accepted)
        ODCRTFVERSION->document()->print(&printer);
}

void DLGVERSIONNEWS::COPY() {
    // Copies the current selection only; with nothing selected the clipboard keeps its content.
    ODCRTFVERSION->copy();
}
