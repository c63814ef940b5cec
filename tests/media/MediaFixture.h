// The media viewer's tests on each data source: the documents fixture (three
// patients, doctor 1 at work) with the doctors' levels in the database, a few
// files of each kind in the test's folder, and the viewer opened the way a
// host opens it.
#pragma once

#include <QImage>
#include <QMessageBox>
#include <QPointer>

#include "documents/DocumentsFixture.h"
#include "media/MediaViewerWindow.h"
#include "media/MultimediaBrowser.h"

class MediaFixture : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // Doctor 1 may edit documents, doctor 2 (level 0) only look.
        run(QStringLiteral("INSERT INTO Doctor (BaName, S_Level) VALUES ('ΙΑΤΡΟΣ Α', 1)"));
        run(QStringLiteral("INSERT INTO Doctor (BaName, S_Level) VALUES ('ΙΑΤΡΟΣ Β', 0)"));
        folder = testenv::root() + QStringLiteral("/media");
        QDir().mkpath(folder);
    }
    void TearDown() override {
        delete window.data();
        DocumentsFixture::TearDown();
    }

    // A picture file (a real one, so its thumbnail is drawn) or any other file.
    QString file(const QString& name) const {
        const QString path = folder + QLatin1Char('/') + name;
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png")) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            image.save(path, suffix == QLatin1String("jpg") ? "JPG" : "PNG");
            return path;
        }
        return touch(path);
    }
    // A document row of patient `code`.
    static void patientDocument(qint64 code, const QString& path, const QString& date, const QString& comment = {}) {
        run(QStringLiteral("INSERT INTO Documents (ACode, DocFile, DocDate, DoctorID, CategoryID, Comments) "
                           "VALUES (?, ?, ?, 1, 5, ?)"),
            {code, path, date + QStringLiteral(" 00:00:00.000"), comment});
    }
    VELTOMEDIAVIEWERWINDOW* open(int application, const QString& host, qint64 master) {
        window = new VELTOMEDIAVIEWERWINDOW(nullptr, {application, host, master});
        window->show();
        return window;
    }
    VELTOMEDIAVIEWERWINDOW* openPatient(qint64 code) { return open(14, QStringLiteral("DWASTHEN"), code); }
    QStringList clipFiles() const {
        QStringList files;
        for (int clip = 0; clip < window->LIST->CLIPCOUNT(); ++clip)
            files << QFileInfo(window->LIST->GETCLIPFILEPATH(clip)).fileName();
        return files;
    }
    QStringList clipCaptions() const {
        QStringList captions;
        for (int clip = 0; clip < window->LIST->CLIPCOUNT(); ++clip)
            captions << window->LIST->GETCLIPCAPTION(clip);
        return captions;
    }
    // Selects the clips as a user does: a click, then Ctrl-clicks.
    void selectClips(const QList<int>& clips) {
        VELTOMULTIMEDIABROWSER* list = window->LIST;
        list->doItemsLayout();
        bool first = true;
        for (int clip : clips) {
            const QRect place = list->visualRect(list->model()->index(clip, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              place.center());
            first = false;
        }
    }
    static std::function<int(QDialog&)> yes() { return testenv::clickButton(QMessageBox::Yes); }
    static std::function<int(QDialog&)> no() { return testenv::clickButton(QMessageBox::No); }
    static std::function<int(QDialog&)> ok() { return testenv::clickButton(QMessageBox::Ok); }

    QString folder;
    QPointer<VELTOMEDIAVIEWERWINDOW> window;
};
