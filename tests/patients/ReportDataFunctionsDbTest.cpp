// The functions patient reports call by name: last-visit tests over the
// clinical tables (SQLite and PostgreSQL) and the texts of the choice codes.
#include <QDate>
#include <gtest/gtest.h>

#include "model/FixedArrays.h"
#include "patients/PatientsDbFixture.h"
#include "patients/ReportDataFunctions.h"
#include "platform/report/ReportExpression.h"

namespace {

class LastVisit : public PatientsDbFixture {
protected:
    // Table and column names cannot be bound as parameters, so they are put into the text with
    // arg, while the patient and date are bound. Each row is committed on its own by run, in the
    // order of the list.
    static void visits(const QString& table, const QString& dateColumn, qint64 patient,
                       const QStringList& dates) {
        for (const QString& date : dates)
            run(QStringLiteral("INSERT INTO %1 (ACode, %2) VALUES (?, ?)").arg(table, dateColumn),
                {patient, date});
    }
};

// Stored date texts named by day and month only: the years differ, 2023 here and 2024 in the next
// one, so feb05 is the later visit.
const QString jan10 = QStringLiteral("2023-01-10 00:00:00.000");
const QString feb05 = QStringLiteral("2024-02-05 00:00:00.000");

TEST_P(LastVisit, OnlyThePatientsLatestDateIsTheLastVisit) {
    visits(QStringLiteral("Klpict"), QStringLiteral("KDate"), 7, {jan10, feb05});
    // Rows typed out of order: the latest date counts, not the last row.
    visits(QStringLiteral("Cure"), QStringLiteral("CDate"), 7, {feb05, jan10});
    // Codes past five digits, with a neighbour whose code shares its first digits.
    visits(QStringLiteral("Exetas"), QStringLiteral("ExDate"), 123456, {jan10, feb05});
    // If 123456 were cut to five digits it would pick up this row, its last visit would become
    // 2025-03-01, and the 123456 case below would fail.
    visits(QStringLiteral("Exetas"), QStringLiteral("ExDate"), 12345,
           {QStringLiteral("2025-03-01 00:00:00.000")});
    // Another patient's later visit is not this patient's.
    visits(QStringLiteral("Klpict"), QStringLiteral("KDate"), 8,
           {QStringLiteral("2025-06-01 00:00:00.000")});

    using Test = bool (*)(const QVariant&, const QVariant&);
    // Code and date are variants so that one table can hold whole numbers, report numbers, dates,
    // stored texts, blanks and nulls.
    struct Case {
        Test test;
        QVariant code;
        QVariant date;
        bool expected;
    };
    // The same days as feb05 and jan10, given as dates, so the comparison has to match a date with
    // a stored text.
    const QDate latest(2024, 2, 5), earlier(2023, 1, 10);
    const QList<Case> cases = {
        {&RPISLASTKLPICTREC, 7, latest, true},
        {&RPISLASTKLPICTREC, 7, earlier, false},
        {&RPISLASTKLPICTREC, 7.0, feb05, true}, // a report number and a stored date text
        {&RPISLASTCUREREC, 7, latest, true},
        {&RPISLASTCUREREC, 7, earlier, false},
        {&RPISLASTEXETASREC, 123456, latest, true},
        {&RPISLASTEXETASREC, 12345, QDate(2025, 3, 1), true},
        {&RPISLASTEXETASREC, 12345, latest, false},
        {&RPISLASTEXETASREC, 7, latest, false},  // no rows in that table
        {&RPISLASTKLPICTREC, 7, QDate(), false}, // empty date
        {&RPISLASTKLPICTREC, 7, QString(), false},
        {&RPISLASTKLPICTREC, 7, QStringLiteral("    -  -   "), false},
        {&RPISLASTKLPICTREC, QVariant(), latest, false},
    };
    // All cases share one test, so the message prints the code and date to tell which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.test(c.code, c.date), c.expected)
            << c.code.toString().toStdString() << " " << c.date.toString().toStdString();
}

TEST_P(LastVisit, ReportExpressionsCallTheTestsByName) {
    visits(QStringLiteral("Klpict"), QStringLiteral("KDate"), 100001, {jan10, feb05});
    // The keys are in capitals although the expression writes ACode and KDate. The map compares
    // names case-sensitively, so the evaluator has to ask for them in capitals.
    QVariantMap row{{QStringLiteral("ACODE"), 100001.0}, {QStringLiteral("KDATE"), feb05}};
    // Captures the row by reference: the change to KDATE further down is seen when the same parsed
    // expression is evaluated again.
    const report::Expression::Lookup lookup = [&](const QString& name, bool* found) {
        *found = row.contains(name);
        return row.value(name);
    };
    const report::Expression mark(
        QStringLiteral("IIF(RpIsLastKlPictRec(ACode, KDate), \"*\", \" \")"));
    EXPECT_EQ(mark.evaluate(lookup), QStringLiteral("*"));
    row[QStringLiteral("KDATE")] = jan10;
    EXPECT_EQ(mark.evaluate(lookup), QStringLiteral(" "));
}

INSTANTIATE_TEST_SUITE_P(Servers, LastVisit, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

TEST(ChoiceCodeTexts, CodesReadAsTheirListTexts) {
    FIXEDARRAYS();
    // The language switches are globals that outlive a test, so they are set here and not taken as
    // some earlier test left them.
    GNLANGUAGE = LANGUAGE_GREEK;
    GLFORCEENGLISH = false;
    using Text = QString (*)(const QVariant&);
    struct Case {
        Text text;
        QVariant code;
        QString expected;
    };
    const QString deleted = QStringLiteral("<Διεγραμμένο>");
    // Zero and null read as empty, while a code outside the list reads as deleted. The number 2.0
    // and the text " 2" must both find entry 2. For schools 4 is still in the list and 5 is not.
    const QList<Case> cases = {
        {&RPGETFYLO, 1, QStringLiteral("ΑΡΡΕΝ")},
        {&RPGETFYLO, 2.0, QStringLiteral("ΘΗΛΥ")},
        {&RPGETFYLO, 0, QString()},
        {&RPGETFYLO, QVariant(), QString()},
        {&RPGETFYLO, 9, deleted},
        {&RPGETFYLO, QStringLiteral(" 2"), QStringLiteral("ΘΗΛΥ")},
        {&RPGETSCHOOL, 3, QStringLiteral("A'ΒΑΘΜΙΑ")},
        {&RPGETSCHOOL, 4, QStringLiteral("ΑΝΑΛΦΑΒΗΤΟΣ")},
        {&RPGETSCHOOL, 5, deleted},
        {&RPGETOIKKATAST, 2, QStringLiteral("ΕΓΓΑΜΟΣ")},
        {&RPGETOIKKATAST, 0.0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(c.code), c.expected) << c.code.toString().toStdString();
    // The Latin A and the Greek capital alpha look alike but are different characters, so this
    // pins down which one the text starts with.
    EXPECT_TRUE(RPGETSCHOOL(3).startsWith(QLatin1Char('A'))) << "the Latin A of the list";

    GNLANGUAGE = LANGUAGE_ENGLISH;
    EXPECT_EQ(RPGETFYLO(9), QStringLiteral("<Deleted>"));
    // Greek has to be back before the expression below, whose expected text is Greek.
    GNLANGUAGE = LANGUAGE_GREEK;

    // Knows only AFILO and gives it as a report number. 2.0 reads as ΘΗΛΥ and the literal 1 as
    // ΑΓΑΜΟΣ, joined by the slash.
    const report::Expression::Lookup lookup = [](const QString& name, bool* found) {
        *found = name == QLatin1String("AFILO");
        return *found ? QVariant(2.0) : QVariant();
    };
    EXPECT_EQ(report::Expression(QStringLiteral("RPGETFYLO(AFilo) + \"/\" + RpGetOikKatast(1)"))
                  .evaluate(lookup),
              QStringLiteral("ΘΗΛΥ/ΑΓΑΜΟΣ"));
}

} // namespace
