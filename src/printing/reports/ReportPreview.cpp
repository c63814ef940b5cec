/*
 * Builds a report's pages in short turns on the event loop while the window stays usable. The
 * first showEvent queues buildSlice, which feeds and measures rows, lays them out, gives the page
 * count to the view and queues itself again until the rows run out, an error comes or stopBuilding
 * is called. m_building, m_stopped and m_error hold that state, and showProgress turns them into
 * the row under the pages. Tool bar actions go to the ReportPageView, whose signals come back to
 * refresh the zoom and page fields.
 */
#include "printing/reports/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "platform/report/ReportRenderer.h"

namespace {

// Rows read at a time, and how long a slice of the building may keep the
// windows waiting; the first slice reads one lot, so the first page shows at once.
constexpr int kRowsAtATime = 256;
// Tested after each lot and not within one, so a slice can run longer by the last lot and the
// layout that follows it.
constexpr int kSliceMs = 30;
// Used as a factor one way and a divisor the other, so zooming in and out again returns to the
// start: 100% to 125% to 100%.
constexpr double kZoomStep = 1.25;

// A number with the program's decimal separator for the point.
QString withProgramSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), AppRuntime.decimalSeparator);
}

QString percentText(double factor)
{
    // QString::number always writes a point, whatever the locale, so there is one character to
    // replace: 1.069 gives "106.9", shown as "106,9%" where the separator is a comma.
    return withProgramSeparator(QString::number(factor * 100, 'f', 1)) + QLatin1Char('%');
}

QAction* toolAction(QToolBar* bar, const char* icon, const QStringList& texts, const char* name)
{
    QAction* action = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), GLT(texts));
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(QWidget* owner, report::ReportRenderer& renderer, QPrinter& printer,
                                         RowFeed feed, PrintAll print)
    : QDialog(owner), m_renderer(renderer), m_printer(printer), m_feed(std::move(feed)), m_print(std::move(print))
{
    setClosesAtSessionEnd(*this);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    m_view = new ReportPageView(this);
    layout->addWidget(m_view, 1);

    m_fitWidth = toolAction(bar, "zoom-fit-width",
                           {QString::fromUtf8("Προσαρμογή στο πλάτος"), QStringLiteral("Fit width"),
                            QStringLiteral("Genişliğe sığdır")},
                           "fitWidthAction");
    m_fitPage = toolAction(bar, "zoom-fit-best",
                          {QString::fromUtf8("Προσαρμογή στη σελίδα"), QStringLiteral("Fit page"),
                           QStringLiteral("Sayfaya sığdır")},
                          "fitPageAction");
    for (QAction* fit : {m_fitWidth, m_fitPage})
        fit->setCheckable(true);
    // Matches the mode a new ReportPageView starts in.
    m_fitWidth->setChecked(true);
    // triggered comes from the user's click and not from setChecked, so showZoom can set the check
    // marks without starting another zoom.
    connect(m_fitWidth, &QAction::triggered, this, [this] { m_view->setZoomMode(ReportPageView::ZoomMode::FitToWidth); });
    connect(m_fitPage, &QAction::triggered, this, [this] { m_view->setZoomMode(ReportPageView::ZoomMode::FitInView); });

    m_zoom = new QComboBox(bar);
    m_zoom->setEditable(true);
    // Enter on a typed zoom must not add it to the list of fixed choices.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->setMinimumContentsLength(7);
    // The factor travels as item data, so a choice from the list needs no parsing of its text.
    for (const double factor : {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0})
        m_zoom->addItem(percentText(factor), factor);
    // Each part is optional, so an empty field passes too and returnPressed is still sent;
    // zoomTyped then puts the zoom in use back.
    m_zoom->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}([.,]\\d?)?%?")), m_zoom->lineEdit()));
    bar->addWidget(m_zoom);
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, &ReportPreviewDialog::zoomTyped);
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        m_view->setZoomFactor(m_zoom->itemData(index).toDouble());
    });
    QAction* larger = toolAction(bar, "zoom-in", {QString::fromUtf8("Μεγέθυνση"), QStringLiteral("Zoom in"),
                                                 QStringLiteral("Yakınlaştır")},
                                "zoomInAction");
    QAction* smaller = toolAction(bar, "zoom-out", {QString::fromUtf8("Σμίκρυνση"), QStringLiteral("Zoom out"),
                                                   QStringLiteral("Uzaklaştır")},
                                 "zoomOutAction");
    // zoomFactor() also answers for the fit modes, so the first step starts from the size on
    // screen: a fitted page at 106.9% goes to 133.6%, and the mode becomes Custom.
    connect(larger, &QAction::triggered, this, [this] { m_view->setZoomFactor(m_view->zoomFactor() * kZoomStep); });
    connect(smaller, &QAction::triggered, this, [this] { m_view->setZoomFactor(m_view->zoomFactor() / kZoomStep); });
    bar->addSeparator();

    QAction* firstPage = toolAction(bar, "go-first", {QString::fromUtf8("Πρώτη σελίδα"), QStringLiteral("First page"),
                                                     QStringLiteral("İlk sayfa")},
                                   "firstPageAction");
    QAction* previousPage = toolAction(bar, "go-previous",
                                      {QString::fromUtf8("Προηγούμενη σελίδα"), QStringLiteral("Previous page"),
                                       QStringLiteral("Önceki sayfa")},
                                      "previousPageAction");
    m_pageField = new QLineEdit(bar);
    m_pageField->setAlignment(Qt::AlignRight);
    // returnPressed is held back while the field is empty or 0. A number past the last page is let
    // through, and showPage brings it down to the last one.
    m_pageField->setValidator(new QIntValidator(1, 9999999, m_pageField));
    m_pageField->setMaximumWidth(m_pageField->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    bar->addWidget(m_pageField);
    m_pageTotal = new QLabel(bar);
    bar->addWidget(m_pageTotal);
    QAction* nextPage = toolAction(bar, "go-next", {QString::fromUtf8("Επόμενη σελίδα"), QStringLiteral("Next page"),
                                                   QStringLiteral("Sonraki sayfa")},
                                  "nextPageAction");
    QAction* lastPage = toolAction(bar, "go-last", {QString::fromUtf8("Τελευταία σελίδα"), QStringLiteral("Last page"),
                                                   QStringLiteral("Son sayfa")},
                                  "lastPageAction");
    connect(firstPage, &QAction::triggered, this, [this] { m_view->showPage(0); });
    connect(previousPage, &QAction::triggered, this, [this] { m_view->showPage(m_view->currentPage() - 1); });
    connect(nextPage, &QAction::triggered, this, [this] { m_view->showPage(m_view->currentPage() + 1); });
    connect(lastPage, &QAction::triggered, this, [this] { m_view->showPage(m_view->pageCount() - 1); });
    connect(m_pageField, &QLineEdit::returnPressed, this, [this] { m_view->showPage(m_pageField->text().toInt() - 1); });
    bar->addSeparator();
    m_printAction = toolAction(bar, "document-print", {QString::fromUtf8("Εκτύπωση"), QStringLiteral("Print"),
                                                      QStringLiteral("Yazdır")},
                              "printAction");
    // buildSlice enables it once all rows are measured and laid out; after a stop or an error it
    // stays disabled.
    m_printAction->setEnabled(false);
    connect(m_printAction, &QAction::triggered, this, [this] {
        if (m_print)
            m_print(this);
    });

    // Under the pages, while they are made: how far, and the way to stop.
    m_progressRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_progressRow);
    row->setContentsMargins(6, 4, 6, 4);
    m_progress = new QProgressBar(m_progressRow);
    // An equal minimum and maximum make the bar show activity without a percentage, as the number
    // of rows to come is not known.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(200);
    m_progressText = new QLabel(m_progressRow);
    m_stop = new QPushButton(GLT({QString::fromUtf8("Διακοπή"), QStringLiteral("Stop"), QStringLiteral("Durdur")}),
                             m_progressRow);
    m_stop->setObjectName(QStringLiteral("STOPBUTTON"));
    // Push buttons in a dialog are auto-default, so Enter in the zoom or page field would
    // otherwise press this one and end the building.
    m_stop->setAutoDefault(false);
    row->addWidget(m_progress);
    row->addWidget(m_progressText, 1);
    row->addWidget(m_stop);
    layout->addWidget(m_progressRow);
    connect(m_stop, &QPushButton::clicked, this, &ReportPreviewDialog::stopBuilding);

    // The pages of the printer's paper, in its own units.
    const double dpi = printer.resolution();
    // Both rectangles are asked for in device pixels so that they share the unit of dpi; the
    // second, the printable part, sets the size and place of the page image.
    m_view->setPaper(printer.paperRect(QPrinter::DevicePixel), printer.pageRect(QPrinter::DevicePixel), dpi);
    m_view->setPagePainter([this](QPainter& painter, int page) {
        QString error;
        m_renderer.paintPage(painter, page, &error);
    });
    connect(m_view, &ReportPageView::zoomChanged, this, &ReportPreviewDialog::showZoom);
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreviewDialog::pageChanged);

    // Readable from the start: most of the screen, the page as wide as the window.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen the window keeps its default size. With 1920 by 1040 free pixels it becomes
    // 1440 by 936.
    if (screen) {
        const QRect room = screen->availableGeometry();
        resize(room.width() * 3 / 4, room.height() * 9 / 10);
    }
    // Gives the keys to the pages from the start, and leaves the page field without focus so that
    // pageChanged may write into it.
    m_view->setFocus();
    showZoom();
    showProgress();
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // Override cursors form a stack, so the one pushed in showEvent must be popped exactly once,
    // here if hideEvent has not done it.
    if (m_cursorPushed)
        QApplication::restoreOverrideCursor();
}

int ReportPreviewDialog::pageCount() const
{
    return m_view->pageCount();
}

void ReportPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The caller's wait cursor is not this window's: its pages are there to read.
    if (!m_cursorPushed) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_cursorPushed = true;
    }
    // Runs once in the life of the dialog: showing it again after a hide starts no second
    // building. The zero timer lets the showing finish before the first rows are read.
    if (!m_started) {
        m_started = true;
        m_building = true;
        QTimer::singleShot(0, this, &ReportPreviewDialog::buildSlice);
    }
}

void ReportPreviewDialog::hideEvent(QHideEvent* event)
{
    if (m_cursorPushed) {
        QApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
    // Closed while it was being built: what is left is not built.
    if (m_building)
        stopBuilding();
    QDialog::hideEvent(event);
}

void ReportPreviewDialog::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent calls reject(), which during a building only stops it and leaves the
    // window open. Stopping first makes that call close the window.
    stopBuilding();
    QDialog::closeEvent(event);
}

void ReportPreviewDialog::buildSlice()
{
    // A slice queued before the stop still arrives, and must do nothing.
    if (!m_building)
        return;
    QElapsedTimer slice;
    slice.start();
    // Rows read and measured a lot at a time (rows a DBF table or the caller
    // gave are all there from the start, and are measured so too).
    const bool first = m_renderer.measuredRows() == 0;
    QString error;
    bool ok = true;
    bool allMeasured = false;
    do {
        // More rows are asked for when fewer than a full lot wait to be measured: with 1000 held,
        // 768 measured is the first count that asks (1024 > 1000). m_feed is called without a
        // test, so it must hold a function.
        if (m_moreRows && m_renderer.measuredRows() + kRowsAtATime > m_renderer.heldRows())
            m_moreRows = m_feed(kRowsAtATime);
        ok = m_renderer.measureRows(&error, kRowsAtATime);
        // Rows already held are not enough: the feed must also have answered false, so it is
        // called at least once even when all the data were there from the start.
        allMeasured = !m_moreRows && m_renderer.measuredRows() == m_renderer.heldRows();
    } while (ok && !allMeasured && !first && slice.elapsed() < kSliceMs);
    // Skipped after a failed measuring, which keeps that error's text. The flag tells the layout
    // whether these are the last rows.
    ok = ok && m_renderer.layOut(allMeasured, &error);
    // A changed count means that pages already shown were laid out anew, so the view must drop
    // their images; otherwise new pages are just added below.
    const bool again = m_renderer.relayouts() != m_relayouts;
    m_relayouts = m_renderer.relayouts();
    m_view->setPageCount(m_renderer.pageCount(), again);
    // A failure counts as a stop too, and the pages laid out before it stay in view.
    if (!ok) {
        m_error = error;
        m_building = false;
        m_stopped = true;
    } else if (allMeasured) {
        m_building = false;
        m_printAction->setEnabled(m_print != nullptr);
    }
    showProgress();
    Q_EMIT progressed();
    // Read again after the signal, since a receiver may have called stopBuilding.
    if (m_building)
        QTimer::singleShot(0, this, &ReportPreviewDialog::buildSlice);
}

void ReportPreviewDialog::stopBuilding()
{
    // A finished building must not be marked as stopped when the window later closes.
    if (!m_building)
        return;
    m_building = false;
    m_stopped = true;
    showProgress();
}

void ReportPreviewDialog::reject()
{
    if (m_building) {
        stopBuilding();
        return;
    }
    QDialog::reject();
}

void ReportPreviewDialog::showProgress()
{
    const int pages = m_view->pageCount();
    m_pageTotal->setText(QStringLiteral(" / %1%2").arg(pages).arg(m_building ? QStringLiteral("…") : QString()));
    pageChanged(m_view->currentPage());
    // Tested before m_stopped because an error sets both, and the reason says more than the
    // general message.
    if (!m_error.isEmpty()) {
        m_progress->hide();
        m_stop->hide();
        m_progressText->setText(GLT({QString::fromUtf8("Η εκτύπωση δεν ολοκληρώθηκε: "),
                                     QStringLiteral("The print was not completed: "),
                                     QStringLiteral("Yazdırma tamamlanmadı: ")}) +
                                m_error);
        return;
    }
    if (m_stopped) {
        m_progress->hide();
        m_stop->hide();
        m_progressText->setText(
            GLT({QString::fromUtf8("Η προετοιμασία των σελίδων σταμάτησε: δείχνονται οι πρώτες %1 σελίδες."),
                 QStringLiteral("The pages' preparation was stopped: the first %1 pages are shown."),
                 QStringLiteral("Sayfaların hazırlanması durduruldu: ilk %1 sayfa gösteriliyor.")})
                .arg(pages));
        return;
    }
    // m_started keeps the row visible when the constructor calls this, before any building has
    // begun.
    if (!m_building && m_started) {
        m_progressRow->hide();
        return;
    }
    // arg fills the lowest numbered place first, so the pages go to %1 in the Turkish text as
    // well, where %2 stands earlier.
    m_progressText->setText(GLT({QString::fromUtf8("Προετοιμασία των σελίδων: %1 σελίδες από %2 εγγραφές…"),
                                 QStringLiteral("Preparing the pages: %1 pages from %2 rows…"),
                                 QStringLiteral("Sayfalar hazırlanıyor: %2 kayıttan %1 sayfa…")})
                                .arg(pages)
                                .arg(m_renderer.measuredRows()));
}

void ReportPreviewDialog::zoomTyped()
{
    QString text = m_zoom->lineEdit()->text();
    text.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The bounds are those of the view, 0.01 to 10: "106,9%" becomes 106.9 and then 1.069, while
    // 5000 is cut to 1000. Text that is no number gives 0, raised to 1 here but unused because ok
    // is false.
    const double percent = qBound(1.0, text.trimmed().toDouble(&ok), 1000.0);
    if (ok)
        m_view->setZoomFactor(percent / 100.0);
    showZoom();
}

void ReportPreviewDialog::showZoom()
{
    const ReportPageView::ZoomMode mode = m_view->zoomMode();
    // With a custom zoom both marks go out. Setting the text sends neither returnPressed nor
    // activated, so this does not come back to the view.
    m_fitWidth->setChecked(mode == ReportPageView::ZoomMode::FitToWidth);
    m_fitPage->setChecked(mode == ReportPageView::ZoomMode::FitInView);
    m_zoom->lineEdit()->setText(percentText(m_view->zoomFactor()));
}

void ReportPreviewDialog::pageChanged(int page)
{
    // A number the user is typing is not overwritten by scrolling or by a new slice. The view
    // counts from 0 and the field from 1; -1, no page, empties it.
    if (!m_pageField->hasFocus())
        m_pageField->setText(page < 0 ? QString() : QString::number(page + 1));
}
