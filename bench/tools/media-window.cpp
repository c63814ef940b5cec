// Opens the media viewer, the annotation editor or the chart window so a
// person can look at them on a screen: no command of this edition opens them.
// The viewer and the editor work on a practice of the tool's own
// (ToolPractice.h: a temporary one, or the one kept in the folder --practice
// names), as its first doctor; a few pictures of patient 1 and of property 1
// are made and linked there the first time. The user's own practice is
// neither read nor written.
//
//   media-window [--practice FOLDER] viewer [PATIENT CODE]   the patient's documents
//   media-window [--practice FOLDER] property [CODE]         a property's photos (photo numbers)
//   media-window [--practice FOLDER] annotate                a picture in the annotation editor
//   media-window chart                                       the chart window over sample rows
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "charts/ChartsXYWindow.h"
#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "media/AnnotationEditor.h"
#include "media/MediaViewerWindow.h"
#include "media/PhotoUploads.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "ToolArguments.h"
#include "ToolPractice.h"

namespace {

// The first doctor at work, answering the document windows as the program does.
class ToolApplication : public QObject, public ApplicationControl {
    Q_OBJECT
public:
    ToolApplication() { setApplicationControl(this); }
    void QUIT() override { QApplication::quit(); }
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return 1; }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOUSER() {
        return QVariantList{1, QVariantList{QVariant(QVariantList{QStringLiteral("ΙΑΤΡΟΣ-1"), 1})}};
    }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOCATEG(const QVariant&) { return QVariantList(); }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSECURITY() { return QVariantList{false, false}; }
    // The upload status of a property's photos, as the program's application object keeps it.
    Q_INVOKABLE void RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file) {
        photouploads::RUN_SETUPLOADSTATUSONEPHOTO(viewer, property, file);
    }
    Q_INVOKABLE void RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files) {
        photouploads::RUN_SETUPLOADSTATUSALLPHOTOS(viewer, property, files);
    }
};

QString samplePicture(const QString& name, const QColor& colour) {
    const QString folder = QDir(AppPaths::dataDir()).filePath(QStringLiteral("media-samples"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo::exists(path)) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 8));
        painter.drawEllipse(QRect(170, 90, 300, 300));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        painter.drawText(image.rect(), Qt::AlignCenter, name.section(QLatin1Char('.'), 0, 0));
        painter.end();
        image.save(path);
    }
    return path;
}

void linkSamples() {
    odbc::Connection& db = *appSqlConnection();
    const auto count = [&db](const QString& sql) { return odbc::firstValue(db, sql).toInt(); };
    // The practice's first doctor and patient, whose documents the windows show.
    for (const auto& [table, insert] :
         {std::pair{"Doctor", "INSERT INTO Doctor (BaName, S_Level) VALUES ('ΙΑΤΡΟΣ-1', 9)"},
          std::pair{"Asthen", "INSERT INTO Asthen (AOnEpon) VALUES ('ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ')"}}) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) == 0) {
            odbc::Statement st(db);
            st.execute(QString::fromUtf8(insert));
        }
    }
    if (count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ACode = 1")) == 0) {
        int day = 1;
        for (auto [name, colour] : {std::pair{"fundus-left.jpg", QColor(150, 40, 40)},
                                    std::pair{"fundus-right.jpg", QColor(120, 50, 30)},
                                    std::pair{"foot.png", QColor(60, 110, 140)},
                                    std::pair{"ecg.png", QColor(40, 120, 60)}}) {
            odbc::Statement st(db);
            st.execute(QStringLiteral("INSERT INTO Documents (ACode, DocFile, DocDate, DoctorID, Comments) "
                                      "VALUES (1, ?, ?, 1, ?)"),
                       {samplePicture(QString::fromLatin1(name), colour), QDate(2026, 3, day++),
                        QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)});
        }
    }
    if (count(QStringLiteral("SELECT COUNT(*) FROM DmPDocs WHERE PID = 1")) == 0) {
        int day = 1;
        for (auto [name, number] : {std::pair{"front.jpg", 1}, std::pair{"garden.jpg", 2}, std::pair{"kitchen.png", 0},
                                    std::pair{"hall.png", 0}}) {
            odbc::Statement st(db);
            st.execute(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DDate, DPhotoNum, DComm) "
                                      "VALUES (1, ?, ?, ?, ?)"),
                       {samplePicture(QString::fromLatin1(name), QColor(90, 90, 160)), QDate(2026, 4, day++), number,
                        QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)});
        }
    }
    db.commit();
}

QVariantList chartData() {
    const QVariantList modes{QVariantList{QStringLiteral("Επισκέψεις"), 1}, QVariantList{QStringLiteral("Εξετάσεις"), 2}};
    const QVariantList modesXYY{QVariant(QVariantList{QStringLiteral("Αποτελέσματα"), 1})};
    QVariantList rows;
    const double values[][4] = {{12, 4, 6, 9}, {15, 5, 7, 11}, {9, 2, 8, 6}, {20, 6, 9, 14}, {14, 3, 5, 10}, {17, 7, 4, 12}};
    int day = 2;
    for (const auto& v : values) {
        rows << QVariant(QVariantList{day, QDate(2026, 3, day),
                                      QVariantList{QVariant(QVariantList{v[0], v[1], v[2], v[3]})}});
        day += 2;
    }
    return {modes, modesXYY, rows, QVariantList(), QStringLiteral("Επισκέψεις ανά ημέρα"), QStringLiteral("Ημέρα")};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    SETGREEKFORMAT();
    AppSettings.applicationId = 14;
    static const char usage[] = "media-window [--practice FOLDER] viewer [CODE]|property [CODE]|annotate|chart";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--practice")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const QString window = arguments.words.value(0);
    const bool coded = window == QLatin1String("viewer") || window == QLatin1String("property");
    const qsizetype most = coded ? 2 : 1;
    if (!QStringList{QStringLiteral("viewer"), QStringLiteral("property"), QStringLiteral("annotate"),
                     QStringLiteral("chart")}
             .contains(window) ||
        arguments.words.size() > most ||
        (arguments.words.size() == 2 && !ToolArguments::numberOf(arguments.words.at(1))))
        return toolUsage(usage);
    ToolApplication tool;
    if (window == QLatin1String("chart")) {
        auto* chart = new VELTO_CHARTS_XY_WINDOW(nullptr, chartData());
        chart->show();
        return app.exec();
    }
    ToolPractice practice;
    if (!practice.open(arguments.value(QStringLiteral("--practice"))) || !practice.makeDataSource())
        return 1;
    ScopedAppSqlConnection connection(practice.dataSource());
    if (!connection.isOpen() || !VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok) {
        std::fprintf(stderr, "media-window: the practice in %s cannot be opened\n", qPrintable(practice.folder()));
        return 1;
    }
    linkSamples();
    if (window == QLatin1String("viewer") || window == QLatin1String("property")) {
        const qint64 master = arguments.words.value(1, QStringLiteral("1")).toLongLong();
        const bool property = window == QLatin1String("property");
        auto* viewer = new VELTOMEDIAVIEWERWINDOW(
            nullptr, {property ? 2 : 14, property ? QStringLiteral("DWMAINPROSFORES") : QStringLiteral("DWASTHEN"), master});
        viewer->resize(900, 560);
        viewer->show();
        return app.exec();
    }
    if (window == QLatin1String("annotate")) {
        const QString picture = samplePicture(QStringLiteral("fundus-left.jpg"), QColor(150, 40, 40));
        DDNOTATE editor(nullptr, {picture, QDir(DDNOTATE::annotationsFolder()).filePath(QStringLiteral("fundus-left.ann"))});
        runModal(editor);
        std::printf("%s\n", editor.LFROMOKBUTTON ? "OK" : "Cancel");
        return 0;
    }
    return toolUsage(usage);
}

#include "media-window.moc"
