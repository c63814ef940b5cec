// The image annotation editor as a user works it: annotations drawn with the
// mouse, stored by OK in our annotation file and shown again at the next
// opening; Cancel and Clear all; the zoom steps; a print to PDF that shows
// the annotations while the picture stays as it was.
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsPixmapItem>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "media/AnnotationBounds.h"
#include "media/AnnotationEditor.h"
#include "media/AnnotationView.h"

namespace {

using testenv::expectModal;

void writeAnnotationFile(const QString& path, const QJsonArray& items) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromLatin1(AnnotationFile::kFormat)},
                                         {QStringLiteral("version"), 1},
                                         {QStringLiteral("items"), items}})
                   .toJson());
}

class AnnotationEditor : public testing::Test {
protected:
    void SetUp() override {
        picture = testenv::root() + QStringLiteral("/xray.png");
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(picture));
        QFile read(picture);
        read.open(QIODevice::ReadOnly);
        pictureBytes = read.readAll();
        notes = testenv::root() + QStringLiteral("/xray.ann");
    }
    std::unique_ptr<DDNOTATE> open() {
        auto editor = std::make_unique<DDNOTATE>(nullptr, QVariantList{picture, notes});
        editor->show();
        return editor;
    }
    static void click(DDNOTATE& editor, const char* name) {
        auto* button = editor.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A drag on the view between two points of the picture.
    static void drag(DDNOTATE& editor, QPointF from, QPointF to) {
        QWidget* viewport = editor.IMAGE->viewport();
        const QPoint a = editor.IMAGE->mapFromScene(from);
        const QPoint b = editor.IMAGE->mapFromScene(to);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(viewport, (a + b) / 2);
        QTest::mouseMove(viewport, b);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, b);
    }
    QJsonArray storedItems() const {
        QFile file(notes);
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("items")).toArray();
    }
    QStringList storedKinds() const {
        QStringList kinds;
        for (const QJsonValue& item : storedItems())
            kinds << item.toObject().value(QLatin1String("kind")).toString();
        return kinds;
    }
    void writeNotes(const QJsonArray& items) const { writeAnnotationFile(notes, items); }
    QByteArray notesBytes() const {
        QFile file(notes);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QString picture, notes;
    QByteArray pictureBytes;
};

// The header of a PNG picture of the given size and the start of its data:
// its size reads, its pixels never would.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        QByteArray sum(4, '\0');
        qToBigEndian<quint32>(crc(type + data), sum.data());
        return out + type + data + sum;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    const QByteArray start = qCompress(QByteArray(64, '\0')).mid(4); // a zlib stream, as the data's first piece
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", start) + chunk("IEND", {});
}

// A background that is not read is told with the file and the reason, before
// anything is decoded; the editor still opens, with an empty layer.
TEST_F(AnnotationEditor, APictureThatCannotBeReadIsToldAndTheEditorStillOpens)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString why;
    } cases[] = {
        {"not a picture", [](const QString& path) {
             QFile broken(path);
             ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
             broken.write("not a picture");
         }, QStringLiteral("δεν είναι φωτογραφία μορφής που διαβάζεται")},
        {"past the pixels the program reads", [](const QString& path) {
             QFile huge(path);
             ASSERT_TRUE(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
             huge.write(pngHeaderOnly(8000, 7000));
         }, QStringLiteral("έχει 8000 x 7000 εικονοστοιχεία, πάνω από τα 50 εκατομμύρια που διαβάζει η εφαρμογή")},
        {"a FIFO in its place", [](const QString& path) {
             QFile::remove(path);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }, QStringLiteral("δεν είναι κανονικό αρχείο ή δεν ανοίγει")},
        {"missing", [](const QString& path) { QFile::remove(path); }, QStringLiteral("δεν υπάρχει")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(picture);
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        auto editor = open();
        EXPECT_EQ(testenv::shownModals().last(),
                  QStringLiteral("Προσοχή: Πρόβλημα με τη δημιουργία της φωτογραφίας\nΗ φωτογραφία «") + picture +
                      QStringLiteral("» δεν διαβάζεται: ") + c.why + QLatin1Char('.'))
            << testenv::shownModals().last().toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->IMAGE->annotationCount(), 0);
        QFile::remove(picture);
    }
}

TEST_F(AnnotationEditor, DrawnAnnotationsAreStoredByOkAndShownAgain)
{
    auto editor = open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Επεξεργασία εικόνας"));
    EXPECT_EQ(editor->findChild<QPushButton*>(QStringLiteral("DELETEBUTTON"))->text(), QStringLiteral("Καθαρισμός"));
    EXPECT_EQ(editor->IMAGE->tool(), NT_POINTER);
    EXPECT_EQ(editor->IMAGE->annotationCount(), 0);
    EXPECT_TRUE(QDir(DDNOTATE::annotationsFolder()).exists());

    click(*editor, "RECTANGLEBUTTON");
    drag(*editor, {20, 20}, {120, 90});
    click(*editor, "FREEHANDTOOL");
    drag(*editor, {150, 150}, {250, 180});
    click(*editor, "RULERBUTTON");
    drag(*editor, {10, 190}, {110, 190});
    click(*editor, "STAMPBUTTON");
    QTest::mouseClick(editor->IMAGE->viewport(), Qt::LeftButton, Qt::NoModifier,
                      editor->IMAGE->mapFromScene(QPointF(200, 20)));
    // A text is typed where it is placed.
    click(*editor, "TEXTBUTTON");
    QTest::mouseClick(editor->IMAGE->viewport(), Qt::LeftButton, Qt::NoModifier,
                      editor->IMAGE->mapFromScene(QPointF(40, 120)));
    testenv::typeText(editor->IMAGE->viewport(), QStringLiteral("Οίδημα"));
    EXPECT_EQ(editor->IMAGE->annotationCount(), 5);
    EXPECT_FALSE(QFile::exists(notes));

    click(*editor, "OKBUTTON");
    EXPECT_TRUE(editor->LFROMOKBUTTON);
    EXPECT_EQ(storedKinds(), (QStringList{QStringLiteral("rect"), QStringLiteral("path"), QStringLiteral("ruler"),
                                          QStringLiteral("stamp"), QStringLiteral("text")}));
    QFile stored(notes);
    stored.open(QIODevice::ReadOnly);
    EXPECT_TRUE(stored.readAll().contains(QStringLiteral("\"text\": \"Οίδημα\"").toUtf8()));

    // The next opening shows them again, where they were drawn.
    auto again = open();
    EXPECT_EQ(again->IMAGE->annotationCount(), 5);
    const QImage shown = again->IMAGE->composed();
    // The rectangle's left edge near x 20 (the mouse lands on the view's pixels).
    bool edge = false;
    for (int x = 12; x <= 24; ++x)
        edge = edge || shown.pixelColor(x, 50) == QColor(255, 0, 0);
    EXPECT_TRUE(edge);
    EXPECT_EQ(shown.pixelColor(60, 60), QColor(Qt::white));  // its inside
    // The picture file is never written.
    QFile read(picture);
    read.open(QIODevice::ReadOnly);
    EXPECT_EQ(read.readAll(), pictureBytes);
}

TEST_F(AnnotationEditor, CancelAndClearAllLeaveTheStoredFileAlone)
{
    {
        auto editor = open();
        click(*editor, "LINETOOL");
        drag(*editor, {10, 10}, {200, 150});
        click(*editor, "OKBUTTON");
    }
    QFile stored(notes);
    stored.open(QIODevice::ReadOnly);
    const QByteArray before = stored.readAll();
    stored.close();

    auto editor = open();
    expectModal(testenv::clickButton(QMessageBox::Yes));
    click(*editor, "DELETEBUTTON");
    EXPECT_EQ(editor->IMAGE->annotationCount(), 0);
    click(*editor, "CANCELBUTTON");
    EXPECT_FALSE(editor->LFROMOKBUTTON);
    stored.open(QIODevice::ReadOnly);
    EXPECT_EQ(stored.readAll(), before);
}

TEST_F(AnnotationEditor, ZoomStepsByAQuarterAndNeverBelowIt)
{
    auto editor = open();
    const double fit = editor->NLASTZOOM;
    EXPECT_DOUBLE_EQ(fit, editor->IMAGE->IPZoomF());
    click(*editor, "ZOOMINTOOL");
    EXPECT_DOUBLE_EQ(editor->NLASTZOOM, fit + 0.25);
    EXPECT_DOUBLE_EQ(editor->IMAGE->IPZoomF(), fit + 0.25);
    editor->NLASTZOOM = 0.25;
    click(*editor, "ZOOMOUTTOOL");
    EXPECT_DOUBLE_EQ(editor->NLASTZOOM, 0.25);
    editor->NLASTZOOM = 0.6;
    click(*editor, "ZOOMOUTTOOL");
    EXPECT_DOUBLE_EQ(editor->IMAGE->IPZoomF(), 0.35);

    click(*editor, "TOOLBARONBUTTON");
    EXPECT_TRUE(editor->toolbarVisible());
    click(*editor, "TOOLBAROFFBUTTON");
    EXPECT_FALSE(editor->toolbarVisible());
}

TEST_F(AnnotationEditor, APrintShowsTheAnnotationsWithoutBurningThemIn)
{
    auto editor = open();
    click(*editor, "RECTANGLEBUTTON");
    drag(*editor, {30, 30}, {270, 170});
    const QString pdf = testenv::root() + QStringLiteral("/printed.pdf");
    expectModal([pdf](QDialog& d) {
        auto& print = dynamic_cast<QPrintDialog&>(d);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    click(*editor, "PRINTBUTTON");
    ASSERT_TRUE(QFile::exists(pdf));
    // The page: the picture with the red frame over it.
    const QString page = testenv::root() + QStringLiteral("/page");
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                             QStringLiteral("40"), QStringLiteral("-singlefile"), pdf, page}),
              0);
    const QImage printed(page + QStringLiteral(".png"));
    ASSERT_FALSE(printed.isNull());
    int red = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) {
            const QColor c = printed.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 20);
    // The picture itself stays clean and the annotation stays an annotation.
    EXPECT_EQ(editor->IMAGE->picture().pixelColor(30, 100), QColor(Qt::white));
    EXPECT_EQ(editor->IMAGE->annotationCount(), 1);
    expectModal(testenv::clickButton(QMessageBox::Yes));
    click(*editor, "DELETEBUTTON");
    EXPECT_EQ(editor->IMAGE->composed().pixelColor(30, 100), QColor(Qt::white));
}

QJsonArray corners(double left, double top, double right, double bottom) {
    return QJsonArray{QJsonArray{left, top}, QJsonArray{right, bottom}};
}

// An image item whose picture is not there yet, or is past the size Qt reads,
// shows its frame and is stored again with its file and its rectangle; once
// the picture is there it is drawn.
TEST_F(AnnotationEditor, AnImageWhosePictureIsMissingOrTooLargeKeepsItsFileAndRectangle)
{
    QImage large(1000, 600, QImage::Format_RGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(large.save(testenv::root() + QStringLiteral("/large.png")));
    const auto image = [](const char* file, const QJsonArray& points) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("image")},
                           {QStringLiteral("file"), QLatin1String(file)},
                           {QStringLiteral("points"), points}};
    };
    writeNotes({image("later.png", corners(10, 10, 60, 40)), image("large.png", corners(100, 20, 200, 80))});
    // Qt's allocation limit brought down to 1 MB: the 1000 x 600 picture is past it.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    auto editor = open();
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(editor->IMAGE->annotationCount(), 2);
    const QImage shown = editor->IMAGE->composed();
    int frame = 0;
    for (int x = 10; x <= 60; ++x)
        frame += shown.pixelColor(x, 10) != QColor(Qt::white);
    EXPECT_GT(frame, 10) << "the missing picture's frame is drawn";
    click(*editor, "OKBUTTON");
    const QJsonArray stored = storedItems();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toObject().value(QLatin1String("file")).toString(), QStringLiteral("later.png"));
    EXPECT_EQ(stored.at(0).toObject().value(QLatin1String("points")).toArray(), corners(10, 10, 60, 40));
    EXPECT_EQ(stored.at(1).toObject().value(QLatin1String("file")).toString(), QStringLiteral("large.png"));
    EXPECT_EQ(stored.at(1).toObject().value(QLatin1String("points")).toArray(), corners(100, 20, 200, 80));

    QImage later(25, 15, QImage::Format_RGB32);
    later.fill(Qt::green);
    ASSERT_TRUE(later.save(testenv::root() + QStringLiteral("/later.png")));
    auto again = open();
    EXPECT_EQ(again->IMAGE->composed().pixelColor(20, 20), QColor(Qt::green));
    EXPECT_EQ(again->IMAGE->composed().pixelColor(150, 50), QColor(Qt::blue)) << "within the limit it is drawn";
}

// Ten polygons a million pixels out with the widest pen (a file of 1.2 KB
// that took seconds to paint): they are brought to the picture's bounds, the
// user is told naming the file, and OK stores them where they are shown.
TEST_F(AnnotationEditor, AFileFarOutsideThePictureIsBroughtWithinItAndTheUserIsTold)
{
    QJsonArray items;
    for (int i = 0; i < 10; ++i)
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("polygon")},
                                 {QStringLiteral("width"), 100},
                                 {QStringLiteral("points"), QJsonArray{QJsonArray{-1e6, -1e6 + i}, QJsonArray{1e6, -1e6},
                                                                       QJsonArray{1e6, 1e6}, QJsonArray{-1e6 + i, 1e6}}}});
    writeNotes(items);
    QString told;
    expectModal([&told](QDialog& dialog) {
        told = dynamic_cast<QMessageBox&>(dialog).text();
        return int(QMessageBox::Ok);
    });
    auto editor = open();
    EXPECT_TRUE(told.contains(notes)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("10 σημειώσεις"))) << told.toStdString();
    EXPECT_EQ(editor->IMAGE->annotationCount(), 10);
    EXPECT_FALSE(editor->IMAGE->composed().isNull());
    click(*editor, "OKBUTTON");
    ASSERT_EQ(storedItems().size(), 10);
    for (const QJsonValue& item : storedItems())
        for (const QJsonValue& point : item.toObject().value(QLatin1String("points")).toArray()) {
            // The 300 x 200 picture grown by its own size each way.
            EXPECT_GE(point.toArray().at(0).toDouble(), -300);
            EXPECT_LE(point.toArray().at(0).toDouble(), 600);
            EXPECT_GE(point.toArray().at(1).toDouble(), -200);
            EXPECT_LE(point.toArray().at(1).toDouble(), 400);
        }
}

// A file that is there but was not read is not overwritten unasked: OK asks,
// No keeps the file and the dialog, Yes stores what is shown.
TEST_F(AnnotationEditor, OkAsksBeforeReplacingAFileThatWasNotRead)
{
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"tolvarin-annotations\", \"items\": [");
    }
    const QByteArray before = notesBytes();
    QString told;
    expectModal([&told](QDialog& dialog) {
        told = dynamic_cast<QMessageBox&>(dialog).text();
        return int(QMessageBox::Ok);
    });
    auto editor = open();
    EXPECT_TRUE(told.contains(notes) && told.contains(QStringLiteral("δεν διαβάστηκε"))) << told.toStdString();
    click(*editor, "RECTANGLEBUTTON");
    drag(*editor, {20, 20}, {120, 90});
    expectModal(testenv::clickButton(QMessageBox::No));
    click(*editor, "OKBUTTON");
    EXPECT_FALSE(editor->LFROMOKBUTTON);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(notesBytes(), before);
    expectModal(testenv::clickButton(QMessageBox::Yes));
    click(*editor, "OKBUTTON");
    EXPECT_TRUE(editor->LFROMOKBUTTON);
    EXPECT_EQ(storedKinds(), QStringList{QStringLiteral("rect")});
}

} // namespace

// Files past the bounds an annotation file is read within are refused, the
// notice naming the file and saying why in Greek.
TEST(AnnotationFile, FilesPastTheirBoundsAreRefusedNamingTheFile)
{
    const auto document = [](const QJsonArray& items) {
        return QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromLatin1(AnnotationFile::kFormat)},
                                         {QStringLiteral("version"), 1},
                                         {QStringLiteral("items"), items}})
            .toJson(QJsonDocument::Compact);
    };
    const auto repeated = [](int count, const QJsonObject& item) {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(item);
        return items;
    };
    const auto path = [](int count, double far) {
        QJsonArray points;
        for (int i = 0; i < count; ++i)
            points.append(i % 2 ? QJsonArray{far, far} : QJsonArray{0, 0});
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("path")}, {QStringLiteral("points"), points}};
    };
    const QJsonObject text{{QStringLiteral("kind"), QStringLiteral("text")},
                           {QStringLiteral("points"), QJsonArray{QJsonArray{5, 5}}},
                           {QStringLiteral("text"), QString(60000, u'α')}};
    QJsonObject wide = path(10001, 1);
    wide.insert(QStringLiteral("width"), 100);
    const QJsonObject dot{{QStringLiteral("kind"), QStringLiteral("text")},
                          {QStringLiteral("points"), QJsonArray{QJsonArray{1, 1}}},
                          {QStringLiteral("text"), QStringLiteral("x")}};
    const struct {
        const char* name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"not an annotation file", "{\"items\": [}", QStringLiteral("δεν είναι αρχείο σημειώσεων")},
        {"larger than its bound", QByteArray(annotationbounds::kMaxFileBytes + 1, ' '),
         QStringLiteral("μεγαλύτερο από 8 MB")},
        {"too many items", document(repeated(annotationbounds::kMaxItems + 1, dot)),
         QStringLiteral("πάνω από 5000 σημειώσεις")},
        {"too many points", document({path(annotationbounds::kMaxPoints + 1, 1)}), QStringLiteral("πάνω από 200000 σημεία")},
        {"too much text", document(repeated(2, text)), QStringLiteral("τα κείμενά του, με το μέγεθός τους")},
        {"lines too wide", document({wide}), QStringLiteral("οι γραμμές του, με το πάχος τους")},
        {"lines too long", document({path(1000, 1e6)}), QStringLiteral("φορές το γύρο της εικόνας")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = testenv::root() + QStringLiteral("/refused.ann");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        VELTONOTATE view;
        EXPECT_FALSE(view.RetrieveAnnotation(file));
        EXPECT_EQ(view.annotationCount(), 0);
        EXPECT_TRUE(view.readNotice().contains(file)) << view.readNotice().toStdString();
        EXPECT_TRUE(view.readNotice().contains(c.why)) << view.readNotice().toStdString();
    }
    // A FIFO in the file's place is never opened to wait for a writer.
    const QString fifo = testenv::root() + QStringLiteral("/fifo.ann");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    VELTONOTATE view;
    EXPECT_FALSE(view.RetrieveAnnotation(fifo));
    EXPECT_TRUE(view.readNotice().contains(fifo)) << view.readNotice().toStdString();
    EXPECT_TRUE(view.readNotice().contains(QStringLiteral("δεν είναι κανονικό αρχείο"))) << view.readNotice().toStdString();
}

// Image items each naming "same.png", at 10 x 10 pixels.
QJsonArray sameImageItems(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("image")},
                                 {QStringLiteral("file"), QStringLiteral("same.png")},
                                 {QStringLiteral("points"), QJsonArray{QJsonArray{i % 300, 0}, QJsonArray{i % 300 + 10, 10}}}});
    return items;
}

// The pictures the layer's image items draw (the background lies below them).
int drawnItemPictures(VELTONOTATE& view)
{
    int drawn = 0;
    for (const QGraphicsItem* item : view.scene()->items())
        drawn += dynamic_cast<const QGraphicsPixmapItem*>(item) != nullptr && item->zValue() >= 0;
    return drawn;
}

// A file naming one picture many times reads it only as often as the budget
// of decoded pixels allows, what a background takes out of it first; the
// items past it keep their frames, and every item is stored again.
TEST(AnnotationFile, APictureNamedManyTimesIsReadWithinWhatTheBackgroundLeaves)
{
    const QString folder = testenv::root() + QStringLiteral("/many");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/same.png")));
    QImage scan(2000, 2000, QImage::Format_RGB32);
    scan.fill(Qt::white);
    ASSERT_TRUE(scan.save(folder + QStringLiteral("/scan.png")));
    const QString path = folder + QStringLiteral("/many.ann");
    writeAnnotationFile(path, sameImageItems(800));
    for (const qint64 background : {qint64(0), qint64(2000 * 2000)}) {
        SCOPED_TRACE(background);
        VELTONOTATE view;
        if (background > 0) {
            view.setFileName(folder + QStringLiteral("/scan.png"));
            ASSERT_FALSE(view.picture().isNull());
        }
        ASSERT_TRUE(view.RetrieveAnnotation(path));
        // Each item reads the picture (400 x 400) and keeps it at 10 x 10.
        EXPECT_EQ(drawnItemPictures(view), int((VELTONOTATE::kMaxDecodedPixels - background) / (400 * 400 + 10 * 10)));
        EXPECT_EQ(view.toJson().value(QLatin1String("items")).toArray().size(), 800);
    }
}

// An annotation file from elsewhere: its image items show pictures of its own
// folder only, each at most twice its picture's size each way, whatever
// rectangle the file states; coordinates and pens past any screen are bounded.
TEST(AnnotationFile, ImageItemsStayInTheirFolderAndWithinTheirPicturesSize)
{
    const QString folder = testenv::root() + QStringLiteral("/notes");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    QImage stamp(10, 8, QImage::Format_RGB32);
    stamp.fill(Qt::blue);
    ASSERT_TRUE(stamp.save(folder + QStringLiteral("/stamp.png")));
    ASSERT_TRUE(stamp.save(folder + QStringLiteral("/sub/inner.png")));
    ASSERT_TRUE(stamp.save(testenv::root() + QStringLiteral("/outside.png")));
    const auto image = [](const QString& file, double right) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("image")},
                           {QStringLiteral("file"), file},
                           {QStringLiteral("points"), QJsonArray{QJsonArray{0, 0}, QJsonArray{right, right}}}};
    };
    const QJsonArray items{
        image(QStringLiteral("stamp.png"), 3000),                   // asks for 9 million pixels
        image(QStringLiteral("sub/inner.png"), 5),                  // smaller than its picture
        image(folder + QStringLiteral("/stamp.png"), 1e300),        // a full name inside the folder
        image(QStringLiteral("../outside.png"), 10),
        image(testenv::root() + QStringLiteral("/outside.png"), 10),
        image(QStringLiteral("sub/../../outside.png"), 10),
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("line")}, {QStringLiteral("width"), 2000000000},
                    {QStringLiteral("points"), QJsonArray{QJsonArray{-1e308, 0}, QJsonArray{1e308, 5}}}}};
    const QString path = folder + QStringLiteral("/scan.ann");
    writeAnnotationFile(path, items);

    VELTONOTATE view;
    ASSERT_TRUE(view.RetrieveAnnotation(path));
    EXPECT_EQ(view.annotationCount(), 4) << "the three pictures outside the folder are left out";
    QList<QSizeF> pictures;
    for (const QJsonValue& item : view.toJson().value(QLatin1String("items")).toArray()) {
        const QJsonArray points = item.toObject().value(QLatin1String("points")).toArray();
        const QSizeF size(points.at(1).toArray().at(0).toDouble() - points.at(0).toArray().at(0).toDouble(),
                          points.at(1).toArray().at(1).toDouble() - points.at(0).toArray().at(1).toDouble());
        if (item.toObject().value(QLatin1String("kind")).toString() == QLatin1String("image"))
            pictures << size;
        else
            EXPECT_LE(item.toObject().value(QLatin1String("width")).toInt(), 100);
    }
    EXPECT_EQ(pictures, (QList<QSizeF>{QSizeF(20, 16), QSizeF(5, 4), QSizeF(20, 16)}));
}
