// The main window of a tool program: an Escape that no window inside it
// takes (a data window closes itself on its own Escape) closes it, as
// Alt+F4 and its close box do, and with it the tool.
#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

class ToolShell : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            close();
            return;
        }
        QMainWindow::keyPressEvent(event);
    }
};

// A tool's main window whose menu opens the tool's windows, each by the word
// that names it on the command line, and whose body tells what the tool's
// practice holds.
class ToolWindowsShell : public ToolShell {
public:
    // Each window's word and menu caption, in the menu's order.
    using Windows = QList<std::pair<QString, QString>>;

    ToolWindowsShell(const QString& title, const QString& menuTitle, const Windows& windows)
    {
        setWindowTitle(title);
        m_about = new QLabel(this);
        m_about->setMargin(16);
        m_about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_about->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setCentralWidget(m_about);
        m_menuTitle = QString(menuTitle).remove(QLatin1Char('&'));
        QMenu* menu = menuBar()->addMenu(menuTitle);
        for (const auto& [word, caption] : windows)
            menu->addAction(caption, this, [this, word] { open(word); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Εξοδος"), this, &QWidget::close);
    }

    static bool names(const Windows& windows, const QString& word)
    {
        return std::any_of(windows.begin(), windows.end(), [&word](const auto& w) { return w.first == word; });
    }
    virtual void open(const QString& word) = 0;

protected:
    void setAbout(const QString& text)
    {
        m_about->setText(text + QStringLiteral("\n\nΤα παράθυρα ανοίγουν από το μενού \"%1\". Escape ή Alt+F4 "
                                               "κλείνει το εργαλείο.")
                                    .arg(m_menuTitle));
    }

private:
    QLabel* m_about = nullptr;
    QString m_menuTitle;
};
