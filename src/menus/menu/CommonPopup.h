// The common edit popup of rich-text fields (undo, cut, copy, paste), with
// Greek captions in every language and the fixed ids of its menu resource. A
// choice goes, by its event name, to the window that holds the control.
#pragma once

#include <QMenu>
#include <QPointer>
#include <optional>

class VELTOCOMMONPOPUP : public QMenu {
    Q_OBJECT
public:
    explicit VELTOCOMMONPOPUP(QWidget* parent = nullptr);

    // The fixed ids: the popup entry 9272 (_DUMMY), then the items.
    static constexpr int ID_UNDO = 9273;
    static constexpr int ID_CUT = 9275;
    static constexpr int ID_COPY = 9276;
    static constexpr int ID_PASTE = 9277;
    // Id and event name of an item; 0 / empty for the separator.
    static int idOf(const QAction* action);
    static QString eventOf(const QAction* action);

    // Makes the popup the control's context menu (right click shows it).
    void attachTo(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_control;
    // Where on the screen the request was made, as the click gave it.
    std::optional<QPoint> m_requestedAt;
};
