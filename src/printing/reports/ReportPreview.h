// The preview of a report on the screen. It opens at once and builds its
// pages on the event loop a slice at a time (a few thousand rows read,
// measured and laid out, then the windows' turn): the first page shows as
// soon as it is laid out, the rest follow while the user reads it, a bar
// under the pages tells how far the building went, and "Διακοπή" (or
// Escape) stops it, keeping the pages made. Only the pages in view are
// painted (ReportPageView). It holds nothing of the user's, so the end of
// the session closes it on its way to the main window's close.
//
// Its tool bar: the page as wide as the window (the opening choice) or whole
// in it, a zoom typed or chosen ("106,9%", with the program's decimal
// separator), larger and smaller, the first, previous, next and last page,
// the page shown, and printing the whole report once every page is made.
#pragma once

#include <QDialog>
#include <functional>

#include "printing/reports/ReportPageView.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace report {
class ReportRenderer;
}

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Reads up to `count` more rows into the data the renderer reads; false
    // once none is left.
    using RowFeed = std::function<bool(int count)>;
    // Prints the whole report on a printer the user chooses.
    using PrintAll = std::function<void(QWidget* owner)>;

    // `renderer` lays out for `printer`'s page; both outlive the dialog.
    ReportPreviewDialog(QWidget* owner, report::ReportRenderer& renderer, QPrinter& printer, RowFeed feed,
                        PrintAll print);
    ~ReportPreviewDialog() override;

    bool building() const { return m_building; }
    bool stopped() const { return m_stopped; }
    int pageCount() const;
    // Why the building stopped with an error (an expression of the report).
    QString errorText() const { return m_error; }
    ReportPageView* pageView() const { return m_view; }
    // Stops the building; the pages made stay.
    void stopBuilding();

Q_SIGNALS:
    // A slice of the building is done: the pages made so far are in view.
    void progressed();

public Q_SLOTS:
    // Escape: stops the building first; closes once nothing is being built.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The close box closes, building or not.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSlice();
    void showProgress();
    void zoomTyped();
    void showZoom();
    void pageChanged(int page);

    report::ReportRenderer& m_renderer;
    QPrinter& m_printer;
    RowFeed m_feed;
    PrintAll m_print;
    ReportPageView* m_view = nullptr;
    QComboBox* m_zoom = nullptr;
    QAction* m_fitWidth = nullptr;
    QAction* m_fitPage = nullptr;
    QAction* m_printAction = nullptr;
    QLineEdit* m_pageField = nullptr;
    QLabel* m_pageTotal = nullptr;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_started = false;
    bool m_building = false;
    bool m_stopped = false;
    bool m_moreRows = true;
    bool m_cursorPushed = false;
    int m_relayouts = 0;
    QString m_error;
};
