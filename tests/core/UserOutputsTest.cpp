// The files a user asks for: each a file of its own where the user says,
// never one overwritten, then opened or its place told.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/UserOutputs.h"
#include "platform/process/DesktopOpen.h"

using testenv::acceptSaveAs;
using testenv::expectModal;

namespace {

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    // The marker tells a file that can't be opened from one that is there but empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A failed ASSERT leaves only this helper and not the test that called it. Opening for writing
// also empties a file that already exists.
void write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(UserOutputs, EachOutputIsAFileOfItsOwnInTheFolderChosenLast)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the test before it could write into a real documents folder outside the test's root.
    ASSERT_TRUE(documents.startsWith(testenv::root()));
    EXPECT_EQ(useroutputs::folder(), documents) << "the documents folder before any choice";

    // The steps run in order and lean on each other: the files made and the folder chosen in one
    // decide the proposal of the next.
    struct Step {
        const char* what;
        QString typed;       // typed over the proposal; empty keeps it
        QString proposed;    // the proposal the dialog shows
        QString made;        // the file made
    };
    const QString other = testenv::root() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(other));
    // After step one Velto_Report.pdf is taken, so step two is offered number 1 and gets it even
    // when the taken name is typed. In step three "list" gains its ".pdf", and the folder typed
    // becomes the current one. There the plain name is still free, so step four needs no number.
    const Step steps[] = {
        {"the proposal kept", {}, documents + "/Velto_Report.pdf", documents + "/Velto_Report.pdf"},
        {"a taken name typed: the next number", QStringLiteral("Velto_Report.pdf"),
         documents + "/Velto_Report1.pdf", documents + "/Velto_Report1.pdf"},
        {"another folder chosen", other + "/list", documents + "/Velto_Report2.pdf", other + "/list.pdf"},
        {"that folder proposed next time", {}, other + "/Velto_Report.pdf", other + "/Velto_Report.pdf"},
    };
    QStringList made;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // What an earlier output holds stays as it is.
        for (const QString& file : std::as_const(made))
            write(file, file.toUtf8());
        QString proposed;
        expectModal(acceptSaveAs(&proposed, step.typed));
        const QString file = useroutputs::askNewFile(nullptr, QStringLiteral("Velto_Report"), QStringLiteral("pdf"),
                                                     QStringLiteral("PDF"));
        EXPECT_EQ(proposed, step.proposed);
        EXPECT_EQ(file, step.made);
        // The file exists as soon as the call returns, which is what keeps its name from being
        // offered again.
        EXPECT_TRUE(QFileInfo(file).isFile());
        // Every earlier file holds its own path as text, so one that was overwritten or emptied
        // shows up here by name.
        for (const QString& earlier : std::as_const(made))
            EXPECT_EQ(contentOf(earlier), earlier.toUtf8()) << earlier.toStdString();
        made << file;
    }

    // Cancelled: nothing made, the folder choice unchanged.
    expectModal(testenv::closeBox());
    EXPECT_TRUE(useroutputs::askNewFile(nullptr, QStringLiteral("Velto_Report"), QStringLiteral("pdf"),
                                        QStringLiteral("PDF"))
                    .isEmpty());
    // The two files are list.pdf and Velto_Report.pdf from the last two steps; the cancelled
    // dialog added no third.
    EXPECT_EQ(QDir(other).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(useroutputs::folder(), other);
}

TEST(UserOutputs, TheFileIsOpenedOrItsPlaceTold)
{
    const QString file = testenv::root() + QStringLiteral("/list.pdf");
    write(file, "%PDF-1.4");
    const struct {
        const char* what;
        bool viewer;
    } cases[] = {{"a viewer set up", true}, {"no program for PDF", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList opened;
        // The first function names the program for a file, an empty name meaning there is none.
        // The second stands in for the opening and just records the file, so no real viewer
        // starts.
        desktopopen::setBackend({[&c](const QString&) { return c.viewer ? QStringLiteral("viewer.desktop") : QString(); },
                                 [&opened](const QUrl& url) {
                                     opened << url.toLocalFile();
                                     return true;
                                 }});
        QString told;
        if (!c.viewer)
            expectModal([&told](QDialog& dialog) {
                // The text is read before the button is pressed, while the box is still open.
                told = qobject_cast<QMessageBox*>(&dialog)->text();
                // clickButton gives back a handler, which is called at once on this box.
                return testenv::clickButton(QMessageBox::Ok)(dialog);
            });
        EXPECT_EQ(useroutputs::show(file), c.viewer);
        EXPECT_EQ(opened, c.viewer ? QStringList{file} : QStringList{});
        // With a viewer no box appears and the text stays empty; without one it must name the
        // file.
        EXPECT_EQ(told.contains(file), !c.viewer) << told.toStdString();
        // The functions refer to variables of this pass of the loop, so they are removed before
        // those go out of scope.
        desktopopen::setBackend({});
    }
}
