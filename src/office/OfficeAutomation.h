// The program's handles on Office documents for the template merge: a
// word-processing document (VELTOWORD: .docx or .odt), a presentation
// (VELTOPOWERPOINT: .pptx) and Publisher (VELTOPUBLISHER, whose files cannot be
// written here). They work on the files through the Office document layer;
// no office program is started, so "reaching the application" always succeeds
// and closing leaves every program the user runs alone.
//
// Text replacements are collected and made together, in one pass, when the
// document is saved: the longest symbol first, every occurrence, and a value
// is never searched again. Pictures go in at once. Failures are shown in a
// message and answered with false.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "platform/office/OfficeDocument.h"

// What the word-processing and presentation handles share.
class OfficeFileHandle {
public:
    virtual ~OfficeFileHandle() = default;

    // Opens a document file; false (after a message) for one that cannot be
    // merged here: binary and macro-enabled formats, other kinds, damaged files.
    bool OPEN(const QString& file);
    bool isOpen() const { return m_document != nullptr; }
    QString fileName() const { return m_file; }

    // Collected; made by SAVE.
    void SEARCHANDREPLACETEXT(const QString& symbol, const QString& value);
    bool SEARCHTEXT(const QString& text) const;
    // The picture file into every picture or shape whose alternative text is the symbol.
    bool SEARCHANDREPLACEIMAGE(const QString& symbol, const QString& pictureFile);
    // Makes the collected replacements and writes the file (beside it, then renamed).
    bool SAVE();
    bool SAVEAS(const QString& file);
    // Forgets the document; unsaved changes are dropped.
    void CLOSE();
    // Opens the saved file with the desktop's program for it.
    void SHOW();

protected:
    virtual QStringList formats() const = 0; // the extensions this handle opens
    virtual QString kindText() const = 0;    // "έγγραφο" ... for messages
    bool failure(const QString& greek, const QString& english, const QString& detail = {}) const;
    // The message of a document refused on opening, naming the file.
    bool refused(office::Refusal refusal, const QString& file) const;
    // Why the last insertion refused `file`, in the user's language; else the technical text.
    QString refusalDetail(const QString& file, const QString& error);
    office::OfficeDocument* document() { return m_document.get(); }
    bool applyReplacements();

private:
    std::unique_ptr<office::OfficeDocument> m_document;
    QString m_file;
    QList<office::Replacement> m_replacements;
};

class VELTOWORD : public OfficeFileHandle {
public:
    bool LWORDOPENED = true;

    // The document with a header document joined at its start / a footer at its end.
    bool INSERTFILETOSTART(const QString& file);
    bool INSERTFILETOEND(const QString& file);
    // A new empty document written to `file` (.docx or .odt) and opened, or,
    // with a template file, a copy of the template.
    bool ADDEMPTYDOCUMENT(const QString& file, const QString& templateFile = {});

protected:
    QStringList formats() const override;
    QString kindText() const override;
};

class VELTOPOWERPOINT : public OfficeFileHandle {
public:
    bool LPOWERPOINTOPENED = true;

    // Profile 1 makes the sample presentation (PROFILE1) and answers whether
    // it did; any other profile makes nothing and answers false.
    bool CREATEFROMPROFILE(int profile);
    // The sample presentation, a new file of the private temporary folder,
    // opened in this handle and shown with the desktop's program: two blank
    // slides, the first with a rectangle, a green text box "Shape1" reading
    // "Test" over it and a blue rectangle "Shape2", and that first slide
    // copied after them. False (after a message) when it cannot be written.
    bool PROFILE1();

protected:
    QStringList formats() const override;
    QString kindText() const override;
};

// Publisher publications (.pub) are a binary format no layer here can write:
// creating the handle says so, and it stays unreached.
class VELTOPUBLISHER {
public:
    explicit VELTOPUBLISHER(bool showMessage = true);
    bool LPUBLISHEROPENED = false;
    void SHOWINITERRORMESSAGE() const;
    bool OPEN(const QString&) { return false; }
    void SEARCHANDREPLACETEXT(const QString&, const QString&) {}
    bool SEARCHANDREPLACEIMAGE(const QString&, const QString&) { return false; }
    bool SEARCHTEXT(const QString&) const { return false; }
    void CLOSE() {}
};
