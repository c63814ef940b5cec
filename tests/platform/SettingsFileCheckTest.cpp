// The look at a settings file before it is written: the line QSettings'
// reader stops at, found the way that reader reads, and the file set aside.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestEnv.h"
#include "platform/settings/SettingsFileCheck.h"

namespace {

QString writeSettingsText(const QString& name, const QByteArray& text)
{
    const QString path = testenv::root() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
}

// What QSettings makes of a file it has not seen before: its sections are
// parsed when first asked for, all of them for the list of keys.
bool qtRefuses(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    (void)settings.allKeys();
    return settings.status() == QSettings::FormatError;
}

struct LineCase {
    const char* name;
    QByteArray text;
    int line; // 0: QSettings reads it all
    const char* shown;
};

const LineCase kLines[] = {
    {"Sound", "[General]\nA=1\n\n; note\n  B = \"two words\"\n[Other]\nC=3;tail\n", 0, ""},
    {"NameWithoutEquals", "[General]\nA=1\nSmsProviderCaFile /home/x/ca.crt\nB=2\n", 3,
     "SmsProviderCaFile /home/x/ca.crt"},
    {"SectionWithoutBracket", "[General]\nA=1\n[Grid\nB=2\n", 3, "[Grid"},
    {"HashIsNoComment", "# note\nA=1\n", 1, "# note"},
    {"ByteOrderMark", "\xEF\xBB\xBF[General]\nA=1\n", 1, "\xEF\xBB\xBF[General]"},
    {"LastLineWithoutEnd", "A=1\nB", 2, "B"},
    {"CarriageReturnsAlone", "A=1\rB=2\rC\r", 3, "C"},
    {"WindowsLineEnds", "A=1\r\nB=2\r\nC\r\n", 3, "C"},
    {"QuotesHoldTheLineBreak", "A=\"x\nB\nC=3\n", 0, ""},
    {"BackslashContinues", "A=1\\\nB\n", 0, ""},
    {"EqualsOnlyInQuotes", "A=1\n\"x=y\"\n", 2, "\"x=y\""},
    {"Binary", "\x01\x02\xFF garbage\n[General]\nA=1\n", 1, "\x01\x02\xFF garbage"},
};

class SettingsFileLines : public testing::TestWithParam<LineCase> {};

TEST_P(SettingsFileLines, AreFoundWhereQSettingsStops)
{
    const QString path = writeSettingsText(QStringLiteral("case.conf"), GetParam().text);
    QByteArray shown;
    EXPECT_EQ(settingsfile::firstBadLine(GetParam().text, &shown), GetParam().line);
    EXPECT_EQ(shown, QByteArray(GetParam().shown));
    EXPECT_EQ(qtRefuses(path), GetParam().line != 0) << "the case itself is wrong";
    const settingsfile::Check check = settingsfile::inspect(path);
    EXPECT_EQ(check.result,
              GetParam().line ? settingsfile::Check::Result::Damaged : settingsfile::Check::Result::Sound);
    EXPECT_EQ(check.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileLines, testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Random edits of a sound file with the characters the reader treats apart:
// whatever QSettings refuses, the check finds a line in, and nothing else.
TEST(SettingsFileCheck, FindsALineExactlyWhenQSettingsRefusesTheFile)
{
    const QByteArray sound = "[General]\nDataSource=TOLVARIN\nSmsProviderCaFile=/home/a/ca.crt\n\n"
                             "; kept\n[WindowsData]\nPatients\\Geometry=\"1,2,3\"\nGrid=a;b\n";
    const char specials[] = {'=', '\n', '\r', ';', '"', '\\', '[', ']', ' ', 'x', '#'};
    QRandomGenerator random(20260611);
    for (int round = 0; round < 1500; ++round) {
        QByteArray text = sound;
        for (int n = 1 + random.bounded(3); n > 0; --n) {
            const int at = random.bounded(int(text.size()) + 1);
            if (random.bounded(3) == 0 && at < text.size())
                text.remove(at, 1);
            else
                text.insert(at, specials[random.bounded(int(sizeof specials))]);
        }
        const QString path = writeSettingsText(QStringLiteral("round%1.conf").arg(round), text);
        EXPECT_EQ(settingsfile::firstBadLine(text) != 0, qtRefuses(path)) << text.toStdString();
    }
}

// Values QSettings decodes as Qt types of its own, in every form its reader
// unescapes to one, and the forms it reads as text.
struct SerializedCase {
    const char* name;
    QByteArray value;
    bool serialized;
};

const SerializedCase kSerialized[] = {
    {"ByteArray", "@ByteArray(abc)", true},
    {"Point", "@Point(1 2)", true},
    {"RectInQuotes", "\"@Rect(1 2 3 4)\"", true},
    {"SizeAfterBlanks", "   @Size(1 2)  ", true},
    {"ItemOfAList", "one, @Point(1 2), three", true},
    {"HexEscapedAt", "\\x40Point(1 2)", true},
    {"OctalEscapedAt", "\\100Point(1 2)", true},
    {"EmptyHexEscapeFirst", "\\x@Point(1 2)", true},
    {"EscapedAtIsText", "@@Point(1 2)", false},
    {"NoClosingBracket", "@Point(1 2", false},
    {"AtInside", "x@Point(1 2)", false},
    {"Number", "dword:12", false},
    {"Text", "sz:@Point(1 2)", false},
};

class SettingsFileSerialized : public testing::TestWithParam<SerializedCase> {};

TEST_P(SettingsFileSerialized, AreFoundAsQSettingsWouldDecodeThem)
{
    const QByteArray text = "[General]\nA=1\n; Z=@Point(1 2)\n[@Point(1 2)]\nValue=" + GetParam().value + "\n";
    const QString path = writeSettingsText(QStringLiteral("serialized.conf"), text);
    QByteArray shown;
    EXPECT_EQ(settingsfile::firstSerializedLine(text, &shown), GetParam().serialized ? 5 : 0);
    if (GetParam().serialized) {
        EXPECT_EQ(shown, "Value=" + GetParam().value);
    }
    // What QSettings itself makes of it (these values are harmless to decode).
    QSettings settings(path, QSettings::IniFormat);
    const QVariant read = settings.value(QStringLiteral("@Point(1 2)/Value"));
    // A list with an item of a Qt type reads as a QVariantList, one of texts as a QStringList.
    const bool decoded = read.typeId() != QMetaType::QString && read.typeId() != QMetaType::QStringList;
    EXPECT_EQ(decoded, GetParam().serialized) << "the case itself is wrong: " << read.typeName();
    const settingsfile::Check check = settingsfile::inspect(path);
    EXPECT_EQ(check.result, GetParam().serialized ? settingsfile::Check::Result::Serialized
                                                  : settingsfile::Check::Result::Sound);
    EXPECT_EQ(check.usable(), !GetParam().serialized);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileSerialized, testing::ValuesIn(kSerialized),
                         [](const auto& info) { return std::string(info.param.name); });

// The file that held every start at full speed: QSettings decodes its one
// value as a region of 1.2 billion rectangles. It is refused unread.
TEST(SettingsFileCheck, AValueThatDecodesToABillionRectanglesIsRefusedUnread)
{
    const QString path = testenv::fixturesDir() + QStringLiteral("/settings/region-of-a-billion-rectangles.conf");
    const settingsfile::Check check = settingsfile::inspect(path);
    EXPECT_EQ(check.result, settingsfile::Check::Result::Serialized);
    EXPECT_EQ(check.line, 3);
    EXPECT_TRUE(check.lineText.startsWith(QStringLiteral("Shape=@Variant("))) << check.lineText.toStdString();
    EXPECT_FALSE(settingsfile::soundForWriting(path));
}

TEST(SettingsFileCheck, ALargeFileIsRefusedUnreadAndAMissingOneIsUsable)
{
    QByteArray text = "[General]\n";
    while (text.size() <= settingsfile::kMaxSize)
        text += "Value" + QByteArray::number(text.size()) + "=" + QByteArray(1000, 'x') + "\n";
    const settingsfile::Check large = settingsfile::inspect(writeSettingsText(QStringLiteral("large.conf"), text));
    EXPECT_EQ(large.result, settingsfile::Check::Result::TooLarge);
    EXPECT_EQ(large.size, text.size());
    EXPECT_FALSE(large.usable());
    EXPECT_TRUE(settingsfile::inspect(testenv::root() + QStringLiteral("/none.conf")).usable());
}

// A FIFO in the file's place is never opened to wait for a writer.
TEST(SettingsFileCheck, AFifoInTheFilesPlaceIsRefusedWithoutWaiting)
{
    const QString path = testenv::root() + QStringLiteral("/fifo.conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const settingsfile::Check check = settingsfile::inspect(path);
    EXPECT_EQ(check.result, settingsfile::Check::Result::NotRegular);
    EXPECT_FALSE(check.usable());
}

TEST(SettingsFileCheck, SetAsideKeepsTheFileWholeBesideItUnderItsTime)
{
    const QByteArray text = "A=1\nbroken\n";
    const QString path = writeSettingsText(QStringLiteral("app.conf"), text);
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString kept = settingsfile::setAside(path, when);
    EXPECT_EQ(kept, path + QStringLiteral(".damaged-20260304-050607"));
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);

    writeSettingsText(QStringLiteral("app.conf"), text);
    EXPECT_EQ(settingsfile::setAside(path, when), kept + QStringLiteral("-2")) << "an earlier one stays";
}

} // namespace
