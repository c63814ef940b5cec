// The readable text of an AND/OR/NOT selection, called directly and by name
// from a report expression.
#include <gtest/gtest.h>

#include "patients/AndOrNotString.h"
#include "platform/report/ReportExpression.h"

namespace {

// Makes each text a [text, code] pair. The code starts again at 1 for each list, so {X, Y} becomes
// [[X, 1], [Y, 2]].
QVariantList entries(const QStringList& texts) {
    QVariantList list;
    int code = 0;
    // The pair is wrapped in a QVariant so that it goes in as one element; streaming a bare
    // QVariantList would append its two items separately.
    for (const QString& text : texts)
        list << QVariant(QVariantList{text, ++code});
    return list;
}

// Position alone tells the three parts apart: AND first, then OR, then NOT. An empty part stays in
// place as an empty list.
QVariant selection(const QStringList& andTexts, const QStringList& orTexts,
                   const QStringList& notTexts) {
    return QVariantList{entries(andTexts), entries(orTexts), entries(notTexts)};
}

TEST(AndOrNotString, JoinsThePartsInAndOrNotOrder) {
    struct Case {
        QVariant selection;
        QString expected;
    };
    const QString x = QStringLiteral("X"), y = QStringLiteral("Y"), z = QStringLiteral("Z"),
                  w = QStringLiteral("W");
    // An empty part drops both its brackets and the AND that would join it. NOT brings its own
    // leading space, so two NOT entries joined by " AND " show two spaces: "[ NOT Z AND  NOT W]".
    // A selection with fewer than three parts gives an empty text.
    const QList<Case> cases = {
        {selection({x, y}, {}, {z}), QStringLiteral("[X AND Y] AND [ NOT Z]")},
        {selection({}, {x, y}, {}), QStringLiteral("[X OR Y]")},
        {selection({x}, {y}, {z, w}), QStringLiteral("[X] AND [Y] AND [ NOT Z AND  NOT W]")},
        {selection({}, {}, {x}), QStringLiteral("[ NOT X]")},
        {selection({QStringLiteral("  ΠΑΠΑΣ ΝΙΚΟΣ  ")}, {}, {}), QStringLiteral("[ΠΑΠΑΣ ΝΙΚΟΣ]")},
        // Blank texts: a lone blank AND or OR entry gives nothing, a blank NOT entry
        // still its word, two blank entries the bare joiner.
        {selection({QStringLiteral("  ")}, {QStringLiteral(" ")}, {}), QString()},
        {selection({}, {}, {QStringLiteral(" ")}), QStringLiteral("[ NOT ]")},
        {selection({QString(), QString()}, {}, {}), QStringLiteral("[ AND ]")},
        {selection({}, {}, {}), QString()},
        {QVariantList{}, QString()},
        {QVariant(), QString()},
        {QVariantList{entries({x}), entries({y})}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ASSEMBLYANDORNOTSTRING(c.selection), c.expected) << c.expected.toStdString();
}

TEST(AndOrNotString, OnlyANumberAboveZeroCutsTheTexts) {
    // With a cut of 3, "  LMNOP" is first cut to "  L" and then trimmed to "L"; trimming first
    // would give "LMN". "XY" is shorter than the cut and stays whole.
    const QVariant s = selection({QStringLiteral("ABCDEF"), QStringLiteral("XY")}, {},
                                 {QStringLiteral("  LMNOP")});
    EXPECT_EQ(ASSEMBLYANDORNOTSTRING(s, 3), QStringLiteral("[ABC AND XY] AND [ NOT L]"))
        << "cut before trimming";
    EXPECT_EQ(ASSEMBLYANDORNOTSTRING(s, 3.0), QStringLiteral("[ABC AND XY] AND [ NOT L]"));
    // Zero, a negative number, the text "3" and an invalid value all leave the texts at full
    // length, though still trimmed.
    for (const QVariant& whole :
         {QVariant(0), QVariant(-2), QVariant(QStringLiteral("3")), QVariant()})
        EXPECT_EQ(ASSEMBLYANDORNOTSTRING(s, whole),
                  QStringLiteral("[ABCDEF AND XY] AND [ NOT LMNOP]"))
            << whole.toString().toStdString();
}

TEST(AndOrNotString, ReportExpressionsCallItByName) {
    const QVariant doctors = selection({}, {QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑΣ")}, {});
    // The expression writes aDoctors but the lookup is asked for ADOCTORS, so the comparison is
    // with the upper-case name.
    const report::Expression::Lookup lookup = [&](const QString& name, bool* found) {
        *found = name == QLatin1String("ADOCTORS");
        return *found ? doctors : QVariant();
    };
    EXPECT_EQ(
        report::Expression(QStringLiteral("AssemblyAndOrNotString(aDoctors)")).evaluate(lookup),
        QStringLiteral("[ΑΛΦΑ OR ΒΗΤΑΣ]"));
    EXPECT_EQ(
        report::Expression(QStringLiteral("\"Ιατροί: \" + ASSEMBLYANDORNOTSTRING(aDoctors, 3)"))
            .evaluate(lookup),
        QStringLiteral("Ιατροί: [ΑΛΦ OR ΒΗΤ]"));
    QString error;
    // A third argument makes the whole evaluation fail: the result is an invalid QVariant and the
    // reason lands in error.
    EXPECT_FALSE(report::Expression(QStringLiteral("ASSEMBLYANDORNOTSTRING(aDoctors, 3, 4)"))
                     .evaluate(lookup, &error)
                     .isValid());
    EXPECT_FALSE(error.isEmpty()) << "more arguments than the function takes";
}

} // namespace
