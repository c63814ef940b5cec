// The database information dialog: every caption stands whole in its place.
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "maintenance/DatabaseInfoDialog.h"

namespace {

TEST(DatabaseInfoDialog, EveryCaptionFitsItsPlaceInBothLanguages) {
    for (const bool english : {false, true}) {
        GLFORCEENGLISH = english;
        DDDATABASEINFO dialog; // no connection: the fields stay empty
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
        }
    }
    GLFORCEENGLISH = false;
}

} // namespace
