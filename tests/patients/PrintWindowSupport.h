// What the print window tests share: typing and clicking as a user, the PDF
// destination answer, the text of the PDF made.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/Typing.h"

#include "platform/process/DesktopOpen.h"

namespace printtest {

// Key by key as a user types after tabbing into the edit; a letter without a
// key code (Greek) goes as the key's text.
inline void type(QWidget* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setCursorPosition(0);
    testenv::typeText(edit, text);
}

// Shows a window or dialog and waits until it is the active window, as a
// window manager makes it: the keys a test presses go to its focused control.
inline void bringUp(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }))
        << window.metaObject()->className();
}

// Clicks a button, check box or radio button where a user clicks it.
inline void click(QWidget* root, const QString& name) {
    auto* button = root->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    const bool box = !qobject_cast<QPushButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
}

// The destination dialog's answer: PDF, then its print button.
inline int choosePdf(QDialog& destination) {
    auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
    EXPECT_NE(pdf, nullptr);
    if (!pdf)
        return QDialog::Rejected;
    QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
    QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")),
                      Qt::LeftButton);
    return destination.result();
}

// The four texts a print window gives its report.
struct PrintTexts {
    QString where, sort, condition, filter;
};

inline void expectTexts(const PrintTexts& got, const PrintTexts& expected)
{
    EXPECT_EQ(got.where.toStdString(), expected.where.toStdString());
    EXPECT_EQ(got.sort.toStdString(), expected.sort.toStdString());
    EXPECT_EQ(got.condition.toStdString(), expected.condition.toStdString());
    EXPECT_EQ(got.filter.toStdString(), expected.filter.toStdString());
}

template <class Window> PrintTexts textsOf(const Window& window)
{
    PrintTexts t;
    window.CREATEWHERESTRING(t.where, t.sort, t.condition, t.filter);
    return t;
}

inline QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Keeps the files the program shows through the safe opener, opening nothing.
class OpenedFiles {
public:
    OpenedFiles() {
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                                 [this](const QUrl& url) {
                                     files << url.toLocalFile();
                                     return true;
                                 }});
    }
    ~OpenedFiles() { desktopopen::setBackend({}); }
    QStringList files;
};

} // namespace printtest
