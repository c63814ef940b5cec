/*
 * Opens an editor that lays annotations over one picture and keeps them in a separate file. The
 * constructor builds the controls, loads the picture into IMAGE and then reads the annotation
 * file, in that order because the file's points are checked against the size of the loaded
 * picture. IMAGE holds the drawing itself and the tool buttons forward to it. The dialog keeps the
 * zoom step in NLASTZOOM and remembers in m_fileNotRead that a file on disk was refused. OK closes
 * only once the layer is stored, and LFROMOKBUTTON tells the host which way the dialog ended.
 */
#include "media/AnnotationEditor.h"

#include <QShowEvent>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "media/AnnotationView.h"
#include "platform/settings/AppPaths.h"

namespace {

// One tool: the name of its button in the dialog, the number SetTool takes and the caption of its
// toolbar action, whose object name is the button's name again.
struct ToolButton {
    const char* name;
    int tool;
    const char* text;
};

constexpr ToolButton kToolButtons[] = {
    {"POINTERBUTTON", NT_POINTER, "Pointer"},     {"TEXTBUTTON", NT_TEXT, "Text"},
    {"RECTANGLEBUTTON", NT_RECTANGLE, "Rectangle"}, {"ELLIPSEBUTTON", NT_ELLIPSE, "Ellipse"},
    {"POLYGONBUTTON", NT_POLYGON, "Polygon"},     {"POLYLINEBUTTON", NT_POLYLINE, "PolyLine"},
    {"LINETOOL", NT_LINE, "Line"},                {"FREEHANDTOOL", NT_FREEHAND, "Free Hand"},
    {"STAMPBUTTON", NT_STAMP, "Stamp"},           {"IMAGEBUTTON", NT_IMAGE, "Image"},
    {"BUTTONBUTTON", NT_BUTTON, "Button"},        {"RULERBUTTON", NT_RULER, "Ruler"},
};

} // namespace

DDNOTATE::DDNOTATE(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    // value() gives an empty path when the host passes fewer entries, and the editor then opens on
    // an empty layer.
    CBACKGROUNDIMAGEFILE = extra.value(0).toString();
    CNOTATEFILE = extra.value(1).toString();
    // The controls have to be built before the lookups below, and IMAGE is set before the handlers
    // and the toolbar geometry that use it.
    DialogResource::build(this, QStringLiteral("DDNotate"));
    using DialogResource::control;
    IMAGE = control<VELTONOTATE>(this, QStringLiteral("IMAGE"));
    // The caption the translation hook gives.
    setWindowTitle(greekOrEnglish(QStringLiteral("Επεξεργασία εικόνας"), QStringLiteral("Image editor")));
    control<QPushButton>(this, QStringLiteral("DELETEBUTTON"))
        ->setText(greekOrEnglish(QStringLiteral("Καθαρισμός"), QStringLiteral("Clear All")));
    control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))
        ->setText(greekOrEnglish(QStringLiteral("Εξοδος"), QStringLiteral("Cancel")));

    // The layer's own toolbar: the same tools, shown on request.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("NOTATETOOLBAR"));
    for (const ToolButton& button : kToolButtons) {
        const int tool = button.tool;
        connect(control<QPushButton>(this, QLatin1String(button.name)), &QPushButton::clicked, this,
                [this, tool] { IMAGE->SetTool(tool); });
        QAction* action = m_toolbar->addAction(QString::fromLatin1(button.text), this, [this, tool] { IMAGE->SetTool(tool); });
        action->setObjectName(QString::fromLatin1(button.name));
    }
    m_toolbar->setGeometry(IMAGE->x(), IMAGE->y(), IMAGE->width(), m_toolbar->sizeHint().height());
    m_toolbar->hide();
    const std::pair<const char*, void (DDNOTATE::*)()> commands[] = {
        {"ZOOMINTOOL", &DDNOTATE::ZOOMINTOOL},         {"ZOOMOUTTOOL", &DDNOTATE::ZOOMOUTTOOL},
        {"TOOLBARONBUTTON", &DDNOTATE::TOOLBARONBUTTON}, {"TOOLBAROFFBUTTON", &DDNOTATE::TOOLBAROFFBUTTON},
        {"DELETEBUTTON", &DDNOTATE::DELETEBUTTON},     {"PRINTBUTTON", &DDNOTATE::PRINTBUTTON},
        {"OKBUTTON", &DDNOTATE::OKBUTTON},             {"CANCELBUTTON", &DDNOTATE::CANCELBUTTON}};
    for (const auto& [name, slot] : commands)
        connect(control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this, slot);

    CHECKANDCREATEANNOTATIONSDIR();
    // Sets the scene to the picture's size, so it must come before LOADNOTATEFILE, which reads the
    // file against that size.
    IMAGE->setFileName(CBACKGROUNDIMAGEFILE);
    // A picture that cannot be read is told; the editor goes on with an empty layer.
    if (!CBACKGROUNDIMAGEFILE.trimmed().isEmpty() && IMAGE->picture().isNull())
        MSGBOX(QStringLiteral("Προσοχή"),
               QStringLiteral("Πρόβλημα με τη δημιουργία της φωτογραφίας") + CR + GLT(IMAGE->pictureRefusal()),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    LOADNOTATEFILE();
    POSTINIT();
}

QString DDNOTATE::annotationsFolder() {
    return QDir(AppPaths::dataDir()).filePath(QStringLiteral("Annotations"));
}

void DDNOTATE::CHECKANDCREATEANNOTATIONSDIR() {
    const QString folder = annotationsFolder();
    if (!QDir(folder).exists())
        AppPaths::ensurePrivateDir(folder);
}

// An absent file is a normal start with a cleared layer. One that is present but refused sets
// m_fileNotRead, which makes OKBUTTON ask before replacing it. The notice is tested apart from the
// result, since a file that was read can still have had annotations brought within bounds.
void DDNOTATE::LOADNOTATEFILE() {
    m_fileNotRead = false;
    if (QFile::exists(CNOTATEFILE)) {
        m_fileNotRead = !IMAGE->RetrieveAnnotation(CNOTATEFILE);
        if (!IMAGE->readNotice().isEmpty())
            MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                   IMAGE->readNotice(), QStringLiteral("!"), QStringLiteral("O"), 1, true);
    } else {
        IMAGE->Clear();
    }
    SETDEFAULTSETTINGS();
}

// Runs after a load and after a clear. The fit changes the view's scale, so NLASTZOOM is read back
// from it and the next zoom step starts from what is on screen.
void DDNOTATE::SETDEFAULTSETTINGS() {
    IMAGE->SetTool(NT_POINTER);
    IMAGE->ZoomToFit();
    NLASTZOOM = IMAGE->IPZoomF();
    IMAGE->SetPenColor(NT_FREEHAND, QColor(0, 0, 0));
    IMAGE->SetPenWidth(NT_FREEHAND, 1);
    IMAGE->SetPenColor(NT_ELLIPSE, QColor(255, 255, 255));
    IMAGE->SetPenWidth(NT_ELLIPSE, 1);
}

bool DDNOTATE::SAVENOTATEFILE() {
    return IMAGE->StoreAnnotation(CNOTATEFILE);
}

void DDNOTATE::ZOOMINTOOL() {
    // Zoom sets the scale outright, so the running value is kept here: from 0.6 two steps in give
    // 0.85 and 1.1.
    NLASTZOOM += 0.25;
    IMAGE->Zoom(NLASTZOOM);
}

void DDNOTATE::ZOOMOUTTOOL() {
    // The test keeps the scale above zero: from 0.6 the steps give 0.35 and 0.1, and further
    // presses leave it at 0.1.
    if (NLASTZOOM > 0.25)
        NLASTZOOM -= 0.25;
    IMAGE->Zoom(NLASTZOOM);
}

bool DDNOTATE::toolbarVisible() const {
    return m_toolbar->isVisible();
}

void DDNOTATE::TOOLBARONBUTTON() {
    m_toolbar->setEnabled(true);
    m_toolbar->show();
    // The toolbar lies over the top edge of the picture, so it has to be above IMAGE to be seen.
    m_toolbar->raise();
}

void DDNOTATE::TOOLBAROFFBUTTON() {
    m_toolbar->setEnabled(false);
    m_toolbar->hide();
}

void DDNOTATE::DELETEBUTTON() {
    const QString question = greekOrEnglish(QStringLiteral("Θα διαγραφούν όλες οι σημειώσεις από την εικόνα.") +
                                                QStringLiteral("\n") + QStringLiteral("Θέλετε να προχωρήσουμε;"),
                                            QStringLiteral("All notations from this image will be deleted. Proceed?"));
    if (!MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Caution!")), question, QStringLiteral("!"),
                QStringLiteral("YN"), 1, true)
             .toBool())
        return;
    // Empties the layer on screen; the annotation file changes only when OK stores it.
    IMAGE->Clear();
    SETDEFAULTSETTINGS();
}

void DDNOTATE::PRINTBUTTON() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    // The picture with the layer drawn over it on the page; neither is changed.
    IMAGE->printOn(printer);
}

void DDNOTATE::OKBUTTON() {
    // A file that was there but not read is replaced only when the user says so.
    if (m_fileNotRead &&
        !MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Caution!")),
                greekOrEnglish(
                    QStringLiteral("Το αρχείο σημειώσεων «") + CNOTATEFILE +
                        QStringLiteral(
                            "» δεν διαβάστηκε. Να αντικατασταθεί από τις σημειώσεις που βλέπετε;"),
                    QStringLiteral("The annotation file \"") + CNOTATEFILE +
                        QStringLiteral("\" was not read. Replace it with the annotations shown?")),
                QStringLiteral("?"), QStringLiteral("YN"), 2, true)
             .toBool())
        return;
    // A failed save keeps the dialog open, so the annotations are still there for another try.
    if (!SAVENOTATEFILE()) {
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Το αρχείο ") + CNOTATEFILE + QStringLiteral(" δεν δημιουργήθηκε"),
                              QStringLiteral("Cannot create file ") + CNOTATEFILE),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    LFROMOKBUTTON = true;
    accept();
}

void DDNOTATE::CANCELBUTTON() {
    LFROMOKBUTTON = false;
    reject();
}

void DDNOTATE::showEvent(QShowEvent* event) {
    VELTODIALOG::showEvent(event);
    // The fit made in the constructor used a view without its final size, so it is repeated at the
    // first show. Later shows leave the user's zoom alone.
    if (m_fitted)
        return;
    m_fitted = true;
    IMAGE->ZoomToFit();
    NLASTZOOM = IMAGE->IPZoomF();
}
