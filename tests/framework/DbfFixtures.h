// DBF fixture: a table of people (CODE, NAME, BIRTH) with a detail table of
// visits (VCODE, PCODE, NOTE), their table classes, and a record window, a
// find window and a visits page over them, made per test in its folder.
#pragma once

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "framework/DbfFindWindow.h"
#include "framework/DbfPageWindow.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"

namespace dbffixture {
// Where the fixture tables are (set by DbfFixtureTest for its test).
QString peoplePath();
QString visitsPath();
void createTables(const QString& folder);
} // namespace dbffixture

class DTFIXPEOPLE : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DTFIXPEOPLE(QObject* owner = nullptr);
};

class DTFIXVISITS : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DTFIXVISITS(QObject* owner = nullptr);
};

class DWFIXDBFPERSON : public VELTOMAINWINDOW {
    Q_OBJECT
public:
    explicit DWFIXDBFPERSON(QWidget* owner = nullptr);
    VELTODBSERVER* makeTable() override { return new DTFIXPEOPLE; }
    bool DATAVALIDATION() override;
};

class DWFIXDBFFIND : public VELTOFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFIXDBFFIND(QWidget* owner = nullptr);
};

class DbfFixtureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a person (code, name) straight to the file.
    static void addPerson(int code, const QString& name);
    static void addVisit(int vcode, int pcode, const QString& note);
    // The stored name of a person by code; empty when there is none.
    static QString nameOf(int code);
    static int countOf(const QString& path);
    static QLineEdit* edit(QWidget* window, const char* name);
    static void type(QWidget* window, const char* name, const QString& text);
    static void click(QWidget* window, const char* button);
    DWFIXDBFFIND* openFind();

    std::unique_ptr<QMdiArea> area;
};
