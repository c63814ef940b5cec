// The fair bare comparison of the program's start-up and idle memory: a Qt
// program that does what the program's start-up shows, with Qt Widgets alone
// and none of the program's libraries. It builds a main window like the
// program's (a work area, a menu bar of four menus with 28 commands, six
// separators and two sub-menus, a toolbar of two pictures with their texts, a status bar of
// three fields), then shows a log-in window like the program's over it (two
// texts, a list of names, a password field, OK and Cancel, a picture) and,
// once that is painted, the main window maximized behind it, as the program
// does.
//
//   like_main_window --show   reports the moment its log-in window is painted
//   like_main_window --idle   logs in (the log-in accepted once painted) and
//                             reports its resident size (MB) once the main
//                             window has been idle for four seconds
//   like_main_window --idle-pg   the same with two sessions open on the
//                             PostgreSQL server TOLVARIN_BENCH_PG names (libpq's
//                             connection text), over TLS with channel binding,
//                             as the program's two connections reach it: what
//                             libpq and its libraries keep, bare
//
// The figure goes to the file descriptor named by TOLVARIN_BENCH_REPORT_FD.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "BareReport.h"

#include <dlfcn.h>

namespace {

// Four menus of seven commands each, six separators among them, the second
// and the last with a sub-menu of their own.
void addMenus(QMainWindow& window)
{
    const char* const titles[] = {"Αρ&χείο", "&Εργασίες", "&Παράθυρα", "&Βοήθεια"};
    int command = 0;
    for (int m = 0; m < 4; ++m) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(titles[m]));
        for (int i = 0; i < 7; ++i) {
            QAction* action = menu->addAction(QStringLiteral("Εντολή %1").arg(++command));
            if (i == 0)
                action->setShortcut(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_F1 + m)));
            if (i == 2 || (i == 5 && m < 2))
                menu->addSeparator();
        }
        if (m == 1 || m == 3)
            menu->addMenu(QStringLiteral("Υπομενού %1").arg(m))->addAction(QStringLiteral("Εντολή"));
    }
}

class LikeLogin : public QDialog {
public:
    explicit LikeLogin(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Ελεγχος Πρόσβασης"));
        auto* grid = new QGridLayout(this);
        auto* doctors = new QComboBox(this);
        doctors->addItems({QStringLiteral("ΙΑΤΡΟΣ ΠΡΩΤΟΣ"), QStringLiteral("ΙΑΤΡΟΣ ΔΕΥΤΕΡΟΣ")});
        auto* password = new QLineEdit(this);
        password->setEchoMode(QLineEdit::Password);
        grid->addWidget(new QLabel(QStringLiteral("Ιατρός"), this), 0, 0);
        grid->addWidget(doctors, 0, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
        grid->addWidget(password, 1, 1);
        auto* picture = new QLabel(this);
        picture->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32));
        grid->addWidget(picture, 2, 0);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        grid->addWidget(ok, 2, 1);
        grid->addWidget(cancel, 2, 2);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        setFixedSize(sizeHint());
        password->setFocus();
    }
};

// Two libpq sessions open on the server TOLVARIN_BENCH_PG names, with the
// program's wire demands; false when either does not connect. libpq is
// loaded as the program's driver loads it, at run time.
bool openTwoSessions()
{
    void* libpq = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!libpq)
        return false;
    using Connect = void* (*)(const char*);
    using Status = int (*)(const void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(libpq, "PQconnectdb"));
    const auto status = reinterpret_cast<Status>(dlsym(libpq, "PQstatus"));
    const QByteArray conninfo = qgetenv("TOLVARIN_BENCH_PG") + " sslmode=require channel_binding=require";
    for (int i = 0; i < 2; ++i) {
        void* session = connect && status ? connect(conninfo.constData()) : nullptr;
        if (!session || status(session) != 0) // CONNECTION_OK
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool idle = mode.startsWith("--idle");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Πρόγραμμα, Version 1"));
    window.setCentralWidget(new QMdiArea(&window));
    addMenus(window);
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Εργαλεία"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->addAction(window.style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                       QStringLiteral("Ραντεβού (Alt+R)"));
    toolbar->addAction(window.style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Ασθενείς (Alt+A)"));
    for (const char* field : {"ΙΑΤΡΟΣ ΠΡΩΤΟΣ", "12:00", "NUM"})
        window.statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(field), &window));
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());

    LikeLogin login(&window);
    login.show();
    bare::waitExposed(login);
    if (!idle)
        return bare::report(bare::monotonicMs()) ? 0 : 4;
    if (mode == "--idle-pg" && !openTwoSessions())
        return 5;
    window.showMaximized();
    QCoreApplication::processEvents();
    login.accept();
    return bare::reportResidentWhenIdle();
}
