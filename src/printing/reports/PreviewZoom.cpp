/*
 * Takes over the zoom field of Qt's print preview so that it reads and shows the program's decimal
 * separator. A helper object cuts the field's connections to the dialog, then handles typed and
 * picked zooms itself and sets them on the page widget. Text that Qt writes into the field later
 * is corrected as it arrives. The preview must already have its child widgets when the function is
 * called.
 */
#include "printing/reports/PreviewZoom.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpressionValidator>

#include "core/RuntimeDefaults.h"

namespace {

// The text with the program's decimal separator for Qt's point.
QString withProgramSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), AppRuntime.decimalSeparator);
}

class PreviewZoomField : public QObject {
public:
    PreviewZoomField(QPrintPreviewDialog& preview, QComboBox* combo, QPrintPreviewWidget* pages)
        : QObject(&preview), m_preview(preview), m_combo(combo), m_pages(pages)
    {
        // Qt's own reading of the field takes a point only.
        QObject::disconnect(combo, nullptr, &preview, nullptr);
        // The line edit is a sender of its own, so cutting the combo's connections leaves these in
        // place.
        QObject::disconnect(combo->lineEdit(), nullptr, &preview, nullptr);
        // Up to four digits, one decimal after either separator and an optional percent sign:
        // "106,9%" and "75" pass. The range is enforced later, in apply().
        combo->lineEdit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,4}([.,]\\d?)?%?")), combo->lineEdit()));
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, withProgramSeparator(combo->itemText(i)));
        connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this] { rewrite(); });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this] { apply(); });
        // A picked entry is already in the line edit when this signal comes, so picking and typing
        // share apply().
        connect(combo, &QComboBox::activated, this, [this] { apply(); });
        rewrite();
    }

private:
    // Whatever Qt writes into the field (its zoom after each change) shows
    // with the program's separator.
    void rewrite()
    {
        QLineEdit* edit = m_combo->lineEdit();
        const QString shown = withProgramSeparator(edit->text());
        // setText fires textChanged and so calls rewrite() again; the comparison ends that. With a
        // comma as separator, "106.9%" becomes "106,9%" and the second call finds nothing to
        // change.
        if (shown != edit->text())
            edit->setText(shown);
    }

    void apply()
    {
        QString text = m_combo->lineEdit()->text();
        text.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double percent = qBound(1.0, text.trimmed().toDouble(&ok), 1000.0);
        if (!ok)
            return;
        // A zoom of the user's own: neither "fit" choice stays ticked.
        for (const char* name : {"fitWidthAction", "fitPageAction"})
            if (auto* fit = m_preview.findChild<QAction*>(QLatin1String(name))) {
                // An exclusive group stands for one ticked action, so it is opened while the tick
                // is removed and then given back its earlier mode.
                QActionGroup* group = fit->actionGroup();
                const bool exclusive = group && group->isExclusive();
                if (group)
                    group->setExclusive(false);
                fit->setChecked(false);
                if (group)
                    group->setExclusive(exclusive);
            }
        m_pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // The widget wants a factor, not a percentage: 106.9 becomes 1.069.
        m_pages->setZoomFactor(percent / 100.0);
        m_combo->lineEdit()->setText(withProgramSeparator(QString::number(percent, 'f', 1)) + QLatin1Char('%'));
    }

    QPrintPreviewDialog& m_preview;
    QComboBox* m_combo;
    QPrintPreviewWidget* m_pages;
};

} // namespace

void showPreviewZoomTheProgramsWay(QPrintPreviewDialog& preview)
{
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    for (QComboBox* combo : preview.findChildren<QComboBox*>())
        if (combo->isEditable() && combo->lineEdit() && pages) {
            // The preview becomes the parent of the helper and deletes it, so no pointer is kept.
            new PreviewZoomField(preview, combo, pages);
            return;
        }
}
