#include "app/StorageCheckNote.h"

#include <QLabel>
#include <QProgressBar>
#include <memory>

#include "controls/ProgressWindow.h"
#include "core/Globals.h"
#include "sql/SqlDamage.h"

void installStorageCheckWaitNote()
{
    // One note at a time (the outermost waiting commit's).
    auto note = std::make_shared<std::unique_ptr<VELTOPROGRESSWINDOW>>();
    setStorageCheckWaitNote({
        [note](const QString& text) {
            *note = std::make_unique<VELTOPROGRESSWINDOW>(GOMAINWINDOW, QVariantList{text, 100, false});
            // Without its button strip the window ends above the text's
            // second line: it grows to show the whole text under the bar.
            QLabel* label = (*note)->ODCINFOTEXT;
            label->resize(label->width(), label->heightForWidth(label->width()));
            const int height = label->geometry().bottom() + label->fontMetrics().height() / 2;
            if (height > (*note)->height())
                (*note)->setFixedSize((*note)->width(), height);
            (*note)->show();
            (*note)->raise();
        },
        [note](int percent) {
            if (!*note)
                return;
            // Not known: the bar stays where it is, without a figure.
            if (percent >= 0)
                (*note)->ODCINFOBAR->setValue(qMax((*note)->ODCINFOBAR->value(), percent));
            (*note)->ODCPERCENTTEXT->setText(percent >= 0 ? QStringLiteral("%1 %").arg(percent, 3) : QString());
        },
        [note] {
            if (*note)
                (*note)->ENDWINDOW();
            note->reset();
        },
    });
}
