// A packed row gives back every value as it was: type, null-ness and content.
#include <QDate>
#include <gtest/gtest.h>

#include "platform/odbc/PackedRow.h"

TEST(PackedRow, EveryKindOfValueComesBackAsItWent)
{
    const QVector<QVariant> row = {QVariant(qint64(-9007199254740993LL)),
                                   QVariant(1.25),
                                   QVariant(QStringLiteral("ΚΕΙΜΕΝΟ με ελληνικά και ASCII")),
                                   QVariant(QString()), // an empty text is not NULL
                                   QVariant(),          // NULL
                                   QVariant(QByteArray("\0\1\2", 3)),
                                   QVariant(true),
                                   QVariant(42),
                                   QVariant(QDate(2024, 2, 29)),
                                   QVariant(QStringLiteral("")),
                                   // one, two, three and four UTF-8 bytes a character
                                   QVariant(QStringLiteral("a\u00e9\u20ac\U0001F600"))};
    const QVector<QVariant> back = odbc::unpackRow(odbc::packRow(row));
    ASSERT_EQ(back.size(), row.size());
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_EQ(back[i].typeId(), row[i].typeId()) << i;
        EXPECT_EQ(back[i].isValid(), row[i].isValid()) << i;
        EXPECT_EQ(back[i], row[i]) << i;
    }
    EXPECT_TRUE(odbc::unpackRow(odbc::packRow({})).isEmpty());
    // A text takes its tag, its length and its UTF-8 bytes, nothing more.
    EXPECT_EQ(odbc::packRow({QVariant(QStringLiteral("a\u00e9\u20ac\U0001F600"))}).size(), 1 + 4 + 1 + 2 + 3 + 4);
}
