// The template tests on each data source: the patients, doctors and category
// of the documents' fixture, a folder of templates (a .docx letter with the
// six general symbols, a header and a footer document) and one for the
// generated documents, the catalogue rows that name them, a work area for
// the windows, and the desktop opener replaced by one that records the call.
#pragma once

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "documents/DocumentsFixture.h"
#include "fixtures/OfficeFiles.h"
#include "platform/process/DesktopOpen.h"
#include "templates/data/TemplateTables.h"

class TemplatesFixture : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        templates = testenv::root() + QStringLiteral("/templates");
        generated = testenv::root() + QStringLiteral("/generated");
        QDir().mkpath(templates);
        QDir().mkpath(generated);
        letter = templates + QStringLiteral("/letter.docx");
        ASSERT_TRUE(officefiles::writeZip(letter, officefiles::docx(paragraph(QStringLiteral("@@1")) +
                                                                    paragraph(QStringLiteral("Προς @@3, @@4")) +
                                                                    paragraph(QStringLiteral("@@6,")))));
        header = templates + QStringLiteral("/header.docx");
        ASSERT_TRUE(officefiles::writeZip(header, officefiles::docx(paragraph(QStringLiteral("ΙΑΤΡΕΙΟ")))));
        footer = templates + QStringLiteral("/footer.docx");
        ASSERT_TRUE(officefiles::writeZip(footer, officefiles::docx(paragraph(QStringLiteral("ΤΕΛΟΣ")))));
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("writer.desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url.toLocalFile();
                                     return true;
                                 }});
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
        GOMAINWINDOW = area.get();
        useFolders();
    }
    void TearDown() override {
        GOMAINWINDOW = nullptr;
        area.reset();
        desktopopen::setBackend({});
        TEMPLATEHEADERCHOICES() = {QVariant(QVariantList{QStringLiteral(" "), 0})};
        TEMPLATEFOOTERCHOICES() = TEMPLATEHEADERCHOICES();
        DocumentsFixture::TearDown();
    }

    static QString paragraph(const QString& text) {
        return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">") + text.toHtmlEscaped() +
               QStringLiteral("</w:t></w:r></w:p>");
    }
    // The paragraphs of a .docx as the file holds them.
    static QStringList documentParagraphs(const QString& file) {
        return officefiles::paragraphs(officefiles::zipEntry(file, QStringLiteral("word/document.xml")),
                                       QStringLiteral("p"), QStringLiteral("t"));
    }
    qint64 addHeader(const QString& name, const QString& path) {
        run(QStringLiteral("INSERT INTO STplHead (BaName, BaPath) VALUES (?, ?)"), {name, path});
        return count(QStringLiteral("SELECT MAX(BaID) FROM STplHead"));
    }
    qint64 addFooter(const QString& name, const QString& path) {
        run(QStringLiteral("INSERT INTO STplFoot (BaName, BaPath) VALUES (?, ?)"), {name, path});
        return count(QStringLiteral("SELECT MAX(BaID) FROM STplFoot"));
    }
    // A row of the catalogue; its id.
    qint64 addRow(const QString& code, const QString& name, const QString& file = {}, const QString& folder = {},
                  bool automatic = false, const QString& prefix = {}, bool suggest = false, qint64 headerId = 0,
                  qint64 footerId = 0, qint64 category = 0, const QString& comment = {}) {
        run(QStringLiteral("INSERT INTO DocTmpl (BaCode, BaName, BaFile, BaPath, BaAuto, BaPrefix, BaSuggest, "
                           "BaHeaderID, BaFooterID, BaCategID, BaComment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code.leftJustified(9, u' '), name, file, folder, automatic ? 1 : 0, prefix, suggest ? 1 : 0, headerId,
             footerId, category, comment});
        return count(QStringLiteral("SELECT MAX(BaID) FROM DocTmpl"));
    }
    // The windows of the work area of a class, newest last.
    template <class Window> QList<Window*> windowsOf() const {
        QList<Window*> found;
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* window = qobject_cast<Window*>(w))
                found << window;
        return found;
    }
    static QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& code) {
        const QList<QTreeWidgetItem*> items =
            tree->findItems(code + QStringLiteral("  "), Qt::MatchStartsWith | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    static void clickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    static void doubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    // The last message box's text.
    static QString lastMessage() {
        const QStringList shown = testenv::shownModals();
        return shown.isEmpty() ? QString() : shown.last();
    }
    static auto ok() { return testenv::clickButton(QMessageBox::Ok); }

    QString templates; // the template documents
    QString generated; // the folder of the generated documents
    QString letter, header, footer;
    QStringList opened; // what the desktop was asked to open
    std::unique_ptr<QMdiArea> area;
};
