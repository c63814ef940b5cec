// VELTODOCBUTTONS: the document-linking buttons a window puts beside its
// file-name edit: the document the word processor had last, a pick among the
// open documents, and the link chooser. The chosen path goes into the host's
// edit (OFILECONTROL) when it passes the path check; the two quick buttons
// empty the edit when they bring back nothing usable, the chooser never does.
// The strip takes the place of a placeholder control of the host (by its
// control id); Escape on a button closes the host window.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QLineEdit;

// Escape on it closes the window the strip lies in.
class ESCOWNERVELTOLINKFILEBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ESCOWNERVELTOLINKFILEBUTTON(QWidget* owner = nullptr);
};

// "Σύνδεση" / "Link": a push button no window of this edition creates.
class VELTOLINKFILEBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTOLINKFILEBUTTON(QWidget* owner = nullptr);
};

class ESCVELTOLINKFILEBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ESCVELTOLINKFILEBUTTON(QWidget* owner = nullptr);
};

class VELTODOCBUTTONS : public QWidget {
    Q_OBJECT
public:
    // Laid in the host at the place of the host's control of that id (hidden then).
    VELTODOCBUTTONS(QWidget* host, int hostControlId);

    QPointer<QLineEdit> OFILECONTROL;
    bool LNOACCESS = false;
    QPushButton* OCCLINKFILEBUTTON = nullptr;
    QPushButton* OCCLINKFILELASTBUTTON = nullptr;
    QPushButton* OCCLINKFILEOPENEDBUTTON = nullptr;

    void SETTOOLTIPTEXT();

public Q_SLOTS:
    void LINKFILEBUTTON();
    void LINKFILELASTBUTTON();
    void LINKFILEOPENEDBUTTON();

private:
    // Puts a quick button's result into the edit: a refused or empty one empties it.
    void takeQuick(const QString& path);
};
