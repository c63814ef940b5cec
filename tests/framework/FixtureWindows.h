// Fixture windows over a small table of people with two detail tables (visits
// and lab results), created per test on the test's data source.
#pragma once

#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <memory>

#include "framework/SqlFindWindow.h"
#include "framework/SqlPageWindow.h"
#include "framework/SqlRecordWindow.h"
#include "sql/SqlFixture.h"

// The record window of a person: name, birth date, number of visits; pages of
// visits (weight checked 1..500) and lab results.
class DWFIXTUREPERSON : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWFIXTUREPERSON(QWidget* owner = nullptr);
};

class DWFIXTUREFIND : public VELTOSQLFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFIXTUREFIND(QWidget* owner = nullptr);
};

class FrameworkTest : public SqlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    qint64 addPerson(const QString& name);
    void addVisit(qint64 person, const QString& note);
    qint64 logCount(int action);
    QString nameOf(qint64 id);
    static QLineEdit* edit(QWidget* window, const char* name);
    // Replaces the text of an edit as a user does.
    static void type(QWidget* window, const char* name, const QString& text);

    std::unique_ptr<QMdiArea> area;
};
