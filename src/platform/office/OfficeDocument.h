// An Office document worked on as a file: a .docx, .xlsx, .pptx or .odt read
// into memory, its merge symbols replaced, pictures put into the shapes that
// name them, header and footer documents joined to it, and written back.
// Nothing is run: no program is started, macros are never executed, and
// macro-enabled documents (.docm, .xlsm, .pptm and packages holding a macro
// project) are refused.
//
// Which texts are merged: a word-processing document's body, page headers and
// footers, footnotes and endnotes; a presentation's slides; a workbook's
// shared and inline cell texts; an .odt's text and its page styles' headers
// and footers. Values go in as literal text, escaped for XML.
//
// The XML text the merge parses is bounded (MaxXmlText): a document, or one
// joined into it, that would pass the bound is refused before it is parsed.
//
// Failures come back as false (or -1) with a technical text in `error`; a
// document refused on opening (its own or one to be joined) also says why in
// refusal(), whose texts (refusalTexts) the caller shows.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/office/MergeText.h"
#include "platform/office/OfficePackage.h"

namespace office {

enum class Format { Docx, Xlsx, Pptx, Odt };

// The format a file name stands for; none for any other name (also for the
// macro-enabled names).
std::optional<Format> formatOf(const QString& path);
// ".docm", ".xlsm", ".pptm" and the other macro-enabled names.
bool isMacroEnabledName(const QString& path);

class OfficeDocument {
public:
    enum class Place { Start, End };

    bool open(const QString& path, QString* error);
    // Why the last open or insertDocument refused its file.
    Refusal refusal() const { return m_refusal; }
    // The XML text the merge parses, in bytes: this document's and that of
    // the documents joined into it; never more than MaxXmlText.
    qint64 xmlText() const { return m_xmlText; }

    QString path() const { return m_path; }
    Format format() const { return m_format; }

    // True when the symbol stands in the merged texts (split over runs or not).
    bool contains(const QString& symbol, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The merged texts, a line per paragraph (for searching and checking).
    QString text() const;

    // Replaces every symbol of the list in one pass (longest first, values
    // never searched again). The number of symbols replaced; -1 on a damaged part.
    int replaceTexts(const QList<Replacement>& replacements,
                     Qt::CaseSensitivity cs = Qt::CaseSensitive, QString* error = nullptr);

    // Points every picture (or fills every shape) whose alternative text is
    // `key` at the picture file; for a workbook only on worksheet `sheet`
    // (zero-based) when it is given. How many matched; -1 on a failure.
    int replacePicture(const QString& key, const QString& pictureFile, QString* error,
                       int sheet = -1);

    // Joins the body of another document of the same kind (.docx) at the
    // start or the end of this one's body, with the relationships, pictures,
    // styles and lists it uses.
    bool insertDocument(const QString& file, Place place, QString* error);

    // Writes the document back to its own file, or to `path`.
    bool save(QString* error) const;
    bool saveAs(const QString& path, QString* error) const;

    // For the layer's own helpers.
    Package& package() { return m_package; }
    const Package& package() const { return m_package; }

private:
    QStringList textParts() const;
    QStringList drawingParts(int sheet) const;
    QStringList plumbingParts() const;

    bool refuse(Refusal refusal, const QString& text, QString* error);

    Package m_package;
    QString m_path;
    Format m_format = Format::Docx;
    Refusal m_refusal = Refusal::None;
    qint64 m_xmlText = 0;
};

// A new empty document (.docx or .odt, by the name's extension); false when
// the name is of another kind or cannot be written.
bool createBlankDocument(const QString& path, QString* error);

} // namespace office
