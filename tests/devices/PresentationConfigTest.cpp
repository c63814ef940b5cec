// The scrambled configuration record the presentations read: only its count
// is taken, with the mask the settings hold, and only from a whole record in
// a regular file of the current folder.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "devices/WebBrowser.h"

namespace {

// A record of `size` bytes holding `count` at offset 324, scrambled with `mask`.
QByteArray scrambledRecord(qint32 count, int mask, int size = PRESENTATION_CONFIG_SIZE)
{
    QByteArray record(PRESENTATION_CONFIG_SIZE, 'x');
    qToLittleEndian<qint32>(count, record.data() + 324);
    for (char& byte : record)
        byte = char(uchar(byte) ^ uchar(mask));
    return record.left(size);
}

TEST(PresentationConfig, OnlyTheCountOfAWholeRecordIsTakenWithTheMaskOfTheSettings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = QDir::currentPath();
    QDir::setCurrent(folder.path());
    struct Case {
        const char* what;
        QByteArray record; // empty: no file
        int maskSetting;   // 0: none
        bool asLink;
        qint32 count;
    };
    const Case cases[] = {
        {"a whole record", scrambledRecord(1234, 0x5A), 0x5A, false, 1234},
        {"no mask set", scrambledRecord(1234, 0x5A), 0, false, 0},
        {"a record cut short", scrambledRecord(1234, 0x5A, 327), 0x5A, false, 0},
        {"no file", QByteArray(), 0x5A, false, 0},
        {"a link at the name", scrambledRecord(1234, 0x5A), 0x5A, true, 0},
    };
    // Outside Greek the presentation reads nothing by itself: it only warns.
    GNLANGUAGE = LANGUAGE_ENGLISH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QStringLiteral("sabo.cfg"));
        QFile::remove(QStringLiteral("record"));
        if (!c.record.isEmpty()) {
            QFile file(c.asLink ? QStringLiteral("record") : QStringLiteral("sabo.cfg"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.record);
            file.close();
            if (c.asLink) {
                ASSERT_TRUE(QFile::link(QStringLiteral("record"), QStringLiteral("sabo.cfg")));
            }
        }
        VELTOSETINTREGISTRYVALUE(QLatin1String(PRESENTATION_CONFIG_MASK_VALUE), c.maskSetting);
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        VELTOWEBPRESENTATION presentation{QString()};
        EXPECT_TRUE(presentation.CONFIGINIT());
        EXPECT_EQ(presentation.IMAXCONNECT, c.count);
    }
    GNLANGUAGE = LANGUAGE_GREEK;
    QDir::setCurrent(kept);
}

} // namespace
