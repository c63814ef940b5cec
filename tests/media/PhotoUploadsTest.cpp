// The upload status of a property's photos from the viewer's photo menu: the
// files the commands hand to the application object, and the marks the
// application object keeps of them; on SQLite and PostgreSQL.
#include <QMenu>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "media/MediaFixture.h"
#include "media/PhotoUploads.h"

namespace {

using testenv::expectModal;

// The application object's upload operations, each call noted as it is
// made and then carried out as the program's application object does.
class UploadApplication : public testenv::DocumentsTestApplication {
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file) {
        note("one", property, file);
        photouploads::RUN_SETUPLOADSTATUSONEPHOTO(viewer, property, file);
    }
    Q_INVOKABLE void RUN_SETUPLOADSTATUSMANYPHOTOS(QWidget* viewer, qint64 property, const QVariant& files) {
        note("many", property, files);
        photouploads::RUN_SETUPLOADSTATUSMANYPHOTOS(viewer, property, files);
    }
    Q_INVOKABLE void RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files) {
        note("all", property, files);
        photouploads::RUN_SETUPLOADSTATUSALLPHOTOS(viewer, property, files);
    }
    Q_INVOKABLE void RUN_UPLOADLOG_UPLOADNEXTTIME(QWidget* viewer, qint64 property, const QVariant& files) {
        note("next", property, files);
        photouploads::RUN_UPLOADLOG_UPLOADNEXTTIME(viewer, property, files);
    }

private:
    void note(const char* what, qint64 property, const QVariant& files) {
        QStringList names;
        for (const QString& file : files.toStringList())
            names << QFileInfo(file).fileName();
        calls << QStringLiteral("%1 %2: %3").arg(QLatin1String(what)).arg(property).arg(names.join(u','));
    }
};

class PhotoUploads : public MediaFixture {
protected:
    // The popup's item, after a right click on a clip of the selection, as a user chooses it.
    void choose(int clip, const char* item) {
        window->LIST->doItemsLayout();
        window->LISTRIGHTCLICK(clip);
        window->popup()->hide();
        window->popupItem(QLatin1String(item))->trigger();
    }
    void SetUp() override {
        MediaFixture::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        auto uploads = std::make_unique<UploadApplication>();
        uploads->doctorId = 1;
        uploads->doctors = application->doctors;
        uploads->categories = application->categories;
        uploads->patientName = application->patientName;
        recorder = uploads.get();
        application = std::move(uploads);
        for (const auto& [name, day] : {std::pair{"c.jpg", 1}, std::pair{"b.jpg", 2}, std::pair{"a.jpg", 3}})
            run(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DDate) VALUES (7, ?, ?)"),
                {file(QString::fromLatin1(name)), QStringLiteral("2026-05-0%1 00:00:00.000").arg(day)});
    }
    // When each photo was marked as uploaded (empty: to be uploaded), by name.
    QStringList marks() const {
        QStringList list;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            const QString when = text(QStringLiteral("SELECT DUplDate FROM DmPDocs WHERE DDocFile LIKE '%/") +
                                      QLatin1String(name) + QLatin1Char('\''));
            list << (when.isEmpty() ? QStringLiteral("-") : QStringLiteral("up"));
        }
        return list;
    }
    UploadApplication* recorder = nullptr;
};

TEST_P(PhotoUploads, TheCommandsHandTheirPhotosToTheApplicationObject)
{
    open(2, QStringLiteral("DWMAINPROSFORES"), 7);
    ASSERT_EQ(clipFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    ASSERT_TRUE(window->popupItem(QStringLiteral("UPLOADSTATUSINFO")));
    ASSERT_TRUE(window->popupItem(QStringLiteral("RESETUPLOADSTATUSALL")));

    expectModal(no()); // the reset's question
    choose(0, "RESETUPLOADSTATUSALL");
    EXPECT_EQ(window->LIST->GETCURSEL(), 2) << "the last clip visited stays the current one";
    expectModal(no());
    choose(1, "UPLOADSTATUSINFO");
    selectClips({0, 2});
    expectModal(ok()); // more than one photo for the status of one
    choose(2, "UPLOADSTATUSINFO");
    expectModal(no());
    window->___SETUPLOADSTATUS_OLD();
    // Each selected clip was made the current one in turn: the last stays alone.
    expectModal(ok());
    window->___UPLOADNEXTTIME();
    EXPECT_EQ(recorder->calls, (QStringList{QStringLiteral("all 7: a.jpg,b.jpg,c.jpg"), QStringLiteral("one 7: b.jpg"),
                                            QStringLiteral("many 7: a.jpg,c.jpg"), QStringLiteral("next 7: c.jpg")}));

    // In DBF storage the numbers past 10 are not offered; the upload items are.
    delete window.data();
    GLSQLMODE = false;
    open(2, QStringLiteral("DWMAINPROSFORES"), 7);
    GLSQLMODE = true;
    EXPECT_EQ(window->popup()->findChild<QMenu*>(QStringLiteral("PHOTOS_11_20")), nullptr);
    EXPECT_NE(window->popupItem(QStringLiteral("SETPHOTONUMBER10")), nullptr);
    EXPECT_NE(window->popupItem(QStringLiteral("UPLOADSTATUSINFO")), nullptr);
}

// A photo is to be uploaded until the user marks it; the marks are changed
// only after Yes, and the reset gives every photo to be uploaded again.
TEST_P(PhotoUploads, TheMarksOfThePhotosFollowTheAnswers)
{
    open(2, QStringLiteral("DWMAINPROSFORES"), 7);
    expectModal(yes());
    expectModal(ok());
    choose(0, "UPLOADSTATUSINFO");
    EXPECT_TRUE(testenv::shownModals().at(testenv::shownModals().size() - 2).contains(QStringLiteral("δεν έχει ανέβει")));
    EXPECT_EQ(marks(), (QStringList{"up", "-", "-"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DUplUser FROM DmPDocs WHERE DUplDate IS NOT NULL")), 1);

    expectModal(no());
    window->UPLOADSTATUSINFO();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("σημειώθηκε ως ανεβασμένη στις")));
    EXPECT_EQ(marks(), (QStringList{"up", "-", "-"}));

    selectClips({1, 2});
    window->LISTRIGHTCLICK(2);
    window->popup()->hide();
    expectModal(yes());
    expectModal(ok());
    window->___SETUPLOADSTATUS_OLD();
    EXPECT_EQ(marks(), (QStringList{"up", "up", "up"}));

    expectModal(yes());
    expectModal(ok());
    window->RESETUPLOADSTATUSALL();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("θα ανέβουν την επόμενη φορά: 3.")));
    EXPECT_EQ(marks(), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(testenv::pendingModals(), 0);
}

INSTANTIATE_TEST_SUITE_P(OnEachServer, PhotoUploads, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "PhotoUploadsTest.moc"
