/*
 * Asks where a report should go and returns the answer as a list, and separately lets the user
 * choose a system printer. One table of choices drives the destination dialog: its order fixes the
 * translated labels, the labels button that can be disabled and the search for the ticked button.
 * VELTOPRINTDESTINATION runs the dialog modally and packs its public fields into the result.
 */
#include "printing/reports/PrintDestination.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"
#include "gui/ThemeIcon.h"

DDWTOPRINTER::DDWTOPRINTER(QWidget* owner, const QVariantList& options) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDWToPrinter"));
    using DialogResource::control;
    const auto radio = [this](const char* name) { return control<QRadioButton>(this, QLatin1String(name)); };
    // Screen, printer, PDF, labels, Word: the order the print button tests them.
    m_choices = {
        {radio("SCREENBUTTON"), 1, " στην Οθόνη", " on Screen", "document-print-preview"},
        {radio("PRINTERBUTTON"), 2, " στον Εκτυπωτή", " on Printer", "printer"},
        {radio("PDFBUTTON"), 10, " σε Αρχείο PDF", " on PDF File", "application-pdf"},
        {radio("LABELSBUTTON"), 3, " σε Ετικέτες", " on Labels", "x-office-address-book"},
        {radio("DOCBUTTON"), 6, " σε Αρχείο DOC", " on DOC File", "x-office-document"},
    };
    m_image = control<QLabel>(this, QStringLiteral("IMAGE"));
    m_print = control<QPushButton>(this, QStringLiteral("PRINTBUTTON"));
    // toggled also fires for the button that loses its tick, so only the one switched on may set
    // the picture.
    for (const Choice& choice : m_choices)
        connect(choice.button, &QRadioButton::toggled, this, [this, button = choice.button](bool on) {
            if (on)
                SHOWCORRECTICON(button);
        });
    connect(m_print, &QPushButton::clicked, this, &DDWTOPRINTER::PRINTBUTTON);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    if (!AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);
    // Needs m_choices and m_print, so it comes after both are filled.
    VELTOTRANSLATE();
    if (!options.isEmpty()) {
        AOPTIONS = options;
        SETACTIVERADIOS();
    }
    // Follows the toggled connections, so that newly ticking the screen choice also loads its
    // icon.
    m_choices.first().button->setChecked(true);
    m_choices.first().button->setFocus();
}

void DDWTOPRINTER::SETACTIVERADIOS()
{
    // Index 2 is the third logical and m_choices[3] the labels button; a shorter list leaves
    // labels enabled.
    if (AOPTIONS.size() >= 3 && AOPTIONS[2].toBool())
        m_choices[3].button->setEnabled(false);
}

void DDWTOPRINTER::SHOWCORRECTICON(QRadioButton* button)
{
    for (const Choice& choice : m_choices)
        if (choice.button == button && m_image)
            m_image->setPixmap(themeIcon(QLatin1String(choice.icon)).pixmap(m_image->size()));
}

void DDWTOPRINTER::PRINTBUTTON()
{
    LFROMPRINTBUTTON = true;
    // A ticked PDF button gives code 10 and the suffix " on PDF File" or its Greek form; the
    // leading blank lets the suffix follow a title directly. With no button ticked the code stays
    // 0, though the dialog still counts as confirmed.
    for (const Choice& choice : m_choices)
        if (choice.button->isChecked()) {
            NWHERETOPRINT = choice.code;
            CREPORTWINDOWCAPTION =
                greekOrEnglish(QString::fromUtf8(choice.suffixGreek), QString::fromUtf8(choice.suffixEnglish));
            break;
        }
    accept();
}

void DDWTOPRINTER::VELTOTRANSLATE()
{
    // The forced English flag wins over a Turkish setting. Any other language keeps the texts the
    // resource supplied.
    const bool english = GNLANGUAGE == LANGUAGE_ENGLISH || GLFORCEENGLISH;
    const bool turkish = !english && GNLANGUAGE == LANGUAGE_TURKISH;
    if (!english && !turkish)
        return;
    m_print->setText(english ? QStringLiteral("Print") : QString::fromUtf8("Basım"));
    // Rows run parallel to m_choices, English first and Turkish second. A choice added or moved
    // there needs the same change here, as the loop below indexes by position and would read past
    // the end.
    const char* const texts[][2] = {{"Screen", "Ekran"},      {"Printer", "Printer"}, {"PDF File", "PDF File"},
                                    {"Labels", "Etiketler"}, {"DOC File", "Doc File"}};
    for (int i = 0; i < m_choices.size(); ++i)
        m_choices[i].button->setText(QString::fromUtf8(texts[i][english ? 0 : 1]));
}

QVariantList VELTOPRINTDESTINATION(QWidget* owner, const QVariantList& options, const QVariant& excelOption,
                                   const QVariant& excelSave)
{
    // Only a real boolean counts: a number 1 or the text "true" gives false, as does an omitted
    // argument.
    const auto logical = [](const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); };
    DDWTOPRINTER dialog(owner, options);
    dialog.SETEXCELOPTION(logical(excelOption));
    dialog.SETEXCELSAVE(logical(excelSave));
    runModal(dialog);
    // The list has one entry after a cancel and four after a confirmation, so callers must test
    // the first before reading the others.
    QVariantList result{dialog.LFROMPRINTBUTTON};
    if (dialog.LFROMPRINTBUTTON)
        result << dialog.NWHERETOPRINT << dialog.CFILENAME << dialog.CREPORTWINDOWCAPTION;
    // Handles pending events before the caller goes on, so the closed dialog can leave the screen;
    // other slots may run here.
    QCoreApplication::processEvents();
    return result;
}

bool VELTOCHOOSEPRINTER(QString& name, QWidget* owner)
{
    QCoreApplication::processEvents();
    QPrinter printer;
    // Preselects the caller's printer; a blank name leaves the system default.
    if (!name.trimmed().isEmpty())
        printer.setPrinterName(name.trimmed());
    QPrintDialog dialog(&printer, owner);
    if (runModal(dialog) != QDialog::Accepted)
        return false;
    // The dialog works on this QPrinter, so the choice is read back from it. The caller's name is
    // changed only after both checks pass.
    const QString chosen = printer.printerName().trimmed();
    if (chosen.isEmpty())
        return false;
    name = chosen;
    return true;
}
