// The patient window open on one patient, on each data source, with the
// doctors' array and the value ranges set: the follow-up pages driven as a
// user drives them (click a tab, type, click a button), then the database and
// the screen checked.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "clinical/FollowUpPage.h"
#include "clinical/ValueRanges.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "framework/VeltoTabWidget.h"
#include "lookup/LookupArrays.h"
#include "patients/PatientWindow.h"
#include "patients/PatientsDbFixture.h"

// Gives each test a shown, active QMdiArea and one stored patient, then tears both down. A test
// stores any ranges with setRange, opens the patient through openPage, and from then on moves
// between pages with clickTab and page, which use the window that openPage left in a shared
// member. The static helpers work on a page's controls by name, sending real mouse and key events
// so that focus and leave handling run too.
class ClinicalPageFixture : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFailure())
            return;
        application.doctorId = 7;
        // Doctor 7 matches application.doctorId, so new visits show ΠΑΠΑΣ. The names are given out
        // of alphabetical order, which lets tests see the list sorted, with ΑΛΦΑ at index 1.
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), {QVariantList{QStringLiteral(" "), 0},
                                                  QVariantList{QStringLiteral("ΠΑΠΑΣ"), 7},
                                                  QVariantList{QStringLiteral("ΑΛΦΑ"), 9}});
        PREPAREVALIDVALUESARRAY();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 800);
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, ?)"), {patient, QStringLiteral("ΜΑΡΚΟΥ ΕΛΕΝΗ")});
    }
    void TearDown() override
    {
        // The QPointer is null if the test's window is already destroyed, or if SetUp stopped
        // early.
        if (window)
            window->close();
        area.reset();
        PREPAREVALIDVALUESARRAY();
        PatientsDbFixture::TearDown();
    }

    // A stored range {field, permitted from, up to, normal from, up to}, loaded.
    void setRange(const char* field, double from, double upto, double normalFrom, double normalUpto)
    {
        run(QStringLiteral("INSERT INTO FiValues (VSection, VLabel, VFldName, VVldFrom, VVldUpto, VNrmFrom, "
                           "VNrmUpto) VALUES ('EXET', '', ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(field), from, upto, normalFrom, normalUpto});
        // The INSERT changes only the table, so the array must be loaded again. With
        // setRange("EXSN", 50, 200, 60, 100), 70 shows green, 150 red, and 201 is refused on OK.
        LOADVALUESARRAY();
    }

    // Opens the patient for editing and selects a page by clicking its tab.
    FollowUpPage* openPage(const char* pageClass)
    {
        RecordOpening opening;
        opening.mode = 2;
        opening.key = patient;
        window = qobject_cast<DWASTHEN*>(VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area.get(),
                                                                QStringLiteral("ASTHEN"), patient, opening));
        if (!window)
            return nullptr;
        clickTab(pageClass);
        return page(pageClass);
    }
    FollowUpPage* page(const char* pageClass) const
    {
        // Null for a tab that is not a FollowUpPage, so openPage can return null with the window
        // open.
        return qobject_cast<FollowUpPage*>(window->TABPAGE(QString::fromLatin1(pageClass)));
    }
    void clickTab(const char* pageClass)
    {
        QTabBar* bar = window->tabs()->tabBar();
        const int index = window->tabs()->indexOfPage(QString::fromLatin1(pageClass));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void click(FollowUpPage* page, const char* button)
    {
        QTest::mouseClick(qobject_cast<QPushButton*>(page->control(QString::fromLatin1(button))), Qt::LeftButton);
    }
    static QLineEdit* edit(FollowUpPage* page, const char* name)
    {
        return qobject_cast<QLineEdit*>(page->control(QString::fromLatin1(name)));
    }
    // Replaces an edit's text key by key, as typed.
    static void type(FollowUpPage* page, const char* name, const QString& text)
    {
        QLineEdit* e = edit(page, name);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(e) << name;
        typeInto(e, text);
    }
    static void typeInto(QLineEdit* e, const QString& text)
    {
        // Taking the focus also makes the previous edit lose it, which is what triggers the BMI
        // after weight or height.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // keyClicks converts each character to Latin-1, so this suits digits and separators, not
        // Greek text.
        QTest::keyClicks(e, text);
    }
    static QColor colour(FollowUpPage* page, const char* name)
    {
        return edit(page, name)->palette().color(QPalette::Text);
    }
    static qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return qint64(scalar(sql, params));
    }
    static double number(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params); }
    // The message box of a refused value, checked and closed with OK.
    static std::function<int(QDialog&)> refusal(const QString& label, const QString& from, const QString& upto)
    {
        // Captures by value because the handler runs later, when the box opens. ASSERT cannot be
        // used in a lambda returning int, hence EXPECT followed by the null test.
        return [=](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            EXPECT_TRUE(box);
            if (box) {
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Προσοχή"));
                EXPECT_EQ(box->icon(), QMessageBox::Warning);
                EXPECT_EQ(box->text(), QStringLiteral("Το πεδίο \"") + label +
                                           QStringLiteral("\" έχει μη επιτρεπτή τιμή\nΟι επιτρεπτές τιμές είναι από ") +
                                           from + QStringLiteral(" εως και ") + upto);
            }
            return int(QMessageBox::Ok);
        };
    }

    testenv::TestApplication application;
    std::unique_ptr<QMdiArea> area;
    QPointer<DWASTHEN> window;
    const qint64 patient = 5100;
};
