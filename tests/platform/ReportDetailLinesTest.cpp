// Detail lines of a report definition: printed under each row, each only
// while its switch is on (a switch the caller did not pass is off).
#include <QTextDocument>
#include <gtest/gtest.h>

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportRenderer.h"

TEST(ReportDetailLines, FollowEachRowWhileTheirSwitchIsOn) {
    report::ReportDefinition definition;
    QString error;
    ASSERT_TRUE(report::parseDefinition(R"j({
        "title": "'T'",
        "columns": [{"caption": "Name", "expr": "Name"}],
        "detail": [{"expr": "'Visits: ' + STR(Visits, 2)", "when": "lShowVisits"},
                   {"expr": "'Notes: ' + Notes", "when": "lShowNotes"}]
    })j",
                                        QStringLiteral("x"), &definition, &error))
        << error.toStdString();
    report::ReportData data;
    data.columns = {QStringLiteral("Name"), QStringLiteral("Visits"), QStringLiteral("Notes")};
    // Values match the column names by position, so ALPHA has 3 visits and BETA 12.
    data.rows = {{QStringLiteral("ALPHA"), 3.0, QStringLiteral("first")},
                 {QStringLiteral("BETA"), 12.0, QStringLiteral("second")}};

    // Only lShowVisits is passed. lShowNotes is left out rather than set to false, which is how
    // the Notes line comes to be off.
    report::ReportRenderer renderer(definition, data, {{QStringLiteral("lShowVisits"), true}});
    const QString text = renderer.document(&error)->toPlainText();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // STR pads to a width of two: 3 becomes " 3", giving two spaces after the colon, while 12
    // fills the width and leaves one.
    const int alpha = text.indexOf(QStringLiteral("ALPHA"));
    const int visits = text.indexOf(QStringLiteral("Visits:  3"));
    const int beta = text.indexOf(QStringLiteral("BETA"));
    // indexOf gives -1 for a text that is not there, so a missing Visits line fails this
    // comparison as well as a misplaced one.
    EXPECT_LT(alpha, visits);
    EXPECT_LT(visits, beta) << text.toStdString();
    EXPECT_NE(text.indexOf(QStringLiteral("Visits: 12")), -1);
    EXPECT_EQ(text.indexOf(QStringLiteral("Notes:")), -1);
}
