// The controls windows host for a hyperlink, a busy animation, a toolbar, a
// date picker, a clock, a list and a tree: Qt widgets in place of the hosted
// controls of the original desktop, each with its creation operation (true
// when the control exists) and its default settings.
#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>

class QMovie;

// A text that reads as a link: underlined, pointing hand, "clicked" on a press.
class VELTODBIHYPERLINK : public QLabel {
    Q_OBJECT
public:
    explicit VELTODBIHYPERLINK(QWidget* parent = nullptr);
    bool VELTODBIHYPERLINKINIT() { return true; }
    // The text shown (the caption when none is given), on the window colour
    // or, by default, on the button-face colour.
    void VELTODEFAULTSETTINGS(const QString& text = {}, bool windowBackground = false);
    QColor backgroundColour() const;
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The busy animation: an animated picture started and stopped by its window.
class VELTOANIMATEDGIF : public QLabel {
    Q_OBJECT
public:
    explicit VELTOANIMATEDGIF(QWidget* parent = nullptr);
    // Loads the animation (a resource or file path); a message and false when
    // it cannot be read.
    bool VELTOANIMATEDGIFINIT(const QString& fileName = QStringLiteral(":/animations/busy.gif"));
    void VELTOSTART();
    void VELTOSTOP();
    bool LISPLAYING() const { return m_playing; }
    QMovie* movie() const { return m_movie; }

private:
    QMovie* m_movie = nullptr;
    bool m_playing = false;
};

// The rich-text editor's toolbar.
class VELTODBITOOLBAR : public QToolBar {
    Q_OBJECT
public:
    using QToolBar::QToolBar;
    bool VELTODBITOOLBARINIT() { return true; }
    void VELTODEFAULTSETTINGS() {}
};

// The date picker: month and day names and the today text by language.
class VELTODBIDATE : public QCalendarWidget {
    Q_OBJECT
public:
    explicit VELTODBIDATE(QWidget* parent = nullptr);
    bool VELTODBIDATEINIT();
    void VELTODEFAULTSETTINGS();
    // Shows a date; the empty date shows today.
    void SETDATE(const QDate& date);
    QStringList MONTHNAMES() const { return m_monthNames; }
    QStringList DAYHEADER() const { return m_dayHeader; }
    QString TODAYTEXT() const { return m_todayText; }

private:
    QStringList m_monthNames;
    QStringList m_dayHeader;
    QString m_todayText;
};

// The clock: the time of day with seconds, read only.
class VELTODBICLOCK : public QTimeEdit {
    Q_OBJECT
public:
    explicit VELTODBICLOCK(QWidget* parent = nullptr);
    bool VELTODBICLOCKINIT();
    void VELTODEFAULTSETTINGS();
    // The clock's colour for a tab page (window colour) or a dialog (button face).
    void VELTOSETCOLORFORTABPAGE();
    void VELTOSETCOLORFORWINDOW();
};

class VELTODBILIST : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    bool VELTODBILISTINIT() { return true; }
    void VELTODEFAULTSETTINGS() {}
};

class VELTODBITREE : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    bool VELTODBITREEINIT() { return true; }
};
