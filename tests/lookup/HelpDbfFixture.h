// A "Help.dbf" of the test in its own folder (the current folder while the test
// runs), with or without the English name, and the DBF storage mode switched on.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "platform/dbf/DbfTable.h"

// Types the text into the control key by key, Greek letters included.
inline void typeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(control, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }
}

class HelpDbfTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = QDir::currentPath();
        QDir::setCurrent(testenv::root());
        GLSQLMODE = false;
    }
    void TearDown() override {
        GLSQLMODE = true;
        QDir::setCurrent(m_folder);
    }

    static QString path() { return QDir(testenv::root()).filePath(QStringLiteral("Help.dbf")); }
    // The file with the codes and names given, in that record order.
    static void createHelp(const QList<QPair<int, QString>>& rows, bool english = false) {
        QFile::remove(path());
        DbfStructure fields{{"F_CODE", u'N', 3, 0}, {"F_NAME", u'C', 15, 0}};
        if (english)
            fields << DbfField{"FENG_NAME", u'C', 15, 0};
        ASSERT_TRUE(DbfTable::create(path(), fields));
        DbfTable table;
        ASSERT_TRUE(table.open(path()));
        for (const auto& [code, name] : rows) {
            QVariantList values{code, name};
            if (english)
                values << QString();
            ASSERT_TRUE(table.appendRow(values));
        }
    }
    // {code, name} of the records not deleted, in record order.
    static QList<QPair<int, QString>> stored() {
        QList<QPair<int, QString>> rows;
        DbfTable table;
        if (!table.open(path()))
            return rows;
        for (table.goTop(); !table.eof(); table.skip(1))
            rows.append({table.fieldGet(1).toInt(), table.fieldGet(2).toString()});
        return rows;
    }
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(edit, text);
    }
    static void clickOn(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

private:
    QString m_folder;
};
