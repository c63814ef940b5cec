// The patient window at the size it opens at: on every page and every tab of
// a page, each control that shows a text (a list, an edit, a spin box) is as
// tall as its font needs, so no letter of it is cut at the top or bottom.
#include <QTabWidget>

#include "ClinicalPageFixture.h"
#include "common/CutShortControls.h"

namespace {

class PatientWindowControlHeights : public ClinicalPageFixture {};

TEST_P(PatientWindowControlHeights, EveryTextControlOfEveryPageIsAsTallAsItsFont)
{
    run(QStringLiteral("INSERT INTO Cure (ACode, CDate, CDoctor) VALUES (?, '2024-03-01 00:00:00.000', 7)"), {patient});
    openPage("TABCONTROLCURE");
    ASSERT_TRUE(window);
    VeltoTabWidget* pages = window->tabs();
    for (int page = 0; page < pages->count(); ++page) {
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(pages->currentIndex(), page);
        QApplication::processEvents();
        const QString name = pages->tabText(page);
        EXPECT_EQ(testenv::cutShortTextControls(window).join(QStringLiteral(", ")).toStdString(), "") << name.toStdString();
        // A page's own tabs, each as the user clicks it.
        for (QTabWidget* inner : pages->currentWidget()->findChildren<QTabWidget*>()) {
            for (int tab = 0; tab < inner->count(); ++tab) {
                QTest::mouseClick(inner->tabBar(), Qt::LeftButton, {}, inner->tabBar()->tabRect(tab).center());
                QApplication::processEvents();
                EXPECT_EQ(testenv::cutShortTextControls(window).join(QStringLiteral(", ")).toStdString(), "")
                    << name.toStdString() << " / " << inner->tabText(tab).toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientWindowControlHeights, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
