/*
 * Turns the texts of an appointment into those of a Google event and back. Title and description
 * merge into one comment around CGOOGLETITLEDECRSEPCHAR and are split again at its first
 * occurrence. Two queries on Asthen supply the name and phones that eventTitle puts together. The
 * remaining helpers replace or remove single characters and entities. Nothing here keeps state
 * between calls.
 */
#include "gsync/GoogleEventTexts.h"

#include <QStringList>

#include "sql/SqlSelect.h"

namespace googlesync {

QString GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(const QString& title, const QString& description) {
    const QString t = title.trimmed();
    const QString d = description.trimmed();
    if (t.isEmpty())
        return d;
    if (d.isEmpty())
        return t;
    // "Visit" and "bring tests" give "Visit", CR LF, "bring tests". With only one part there is no
    // separator, so a description alone reads back as the title.
    return t + CGOOGLETITLEDECRSEPCHAR + d;
}

void GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(const QString& comment, QString& title, QString& description) {
    if (comment.trimmed().isEmpty())
        return;
    // Only the first separator splits: "A", CR LF, "B", CR LF, "C" gives the title "A" and a
    // description that still holds the second CR LF.
    const qsizetype at = comment.indexOf(CGOOGLETITLEDECRSEPCHAR);
    if (at < 0) {
        title = comment;
        description.clear();
        return;
    }
    title = comment.left(at);
    description = comment.mid(at + CGOOGLETITLEDECRSEPCHAR.size());
}

QString GOOGLESYNCGETASTHENNAME(qint64 code) {
    if (code <= 0)
        return {};
    SQLSelect select(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), nullptr, {code});
    // A failed query and an unknown code look the same to the caller: both give an empty text.
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    return select.GETSQLDATA(1, QString()).toString().trimmed();
}

QString GOOGLESYNCGETASTHENPHONES(qint64 code) {
    if (code <= 0)
        return {};
    SQLSelect select(QStringLiteral("SELECT ATel1, ATel2 FROM Asthen WHERE ACode = ?"), nullptr, {code});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    QStringList phones;
    // GETSQLDATA counts columns from 1, so the bounds must follow the two columns of the SELECT.
    for (int column = 1; column <= 2; ++column) {
        const QString phone = select.GETSQLDATA(column, QString()).toString().trimmed();
        if (!phone.isEmpty())
            phones << phone;
    }
    return phones.join(QStringLiteral(", "));
}

QString eventTitle(const QString& name, const QString& phone) {
    QString title;
    if (!name.trimmed().isEmpty())
        title += QStringLiteral(" , ") + name.trimmed();
    if (!phone.trimmed().isEmpty())
        title += QStringLiteral(" - (") + phone.trimmed() + QLatin1Char(')');
    // Both pieces begin with a three-character separator, so cutting three characters works
    // whichever comes first: " , Name - (210)" becomes "Name - (210)", and " - (210)" alone
    // becomes "(210)". With neither, the result is empty.
    return title.mid(3);
}

QString REPLACECHARACTERSWITHISSUES(const QString& text) {
    QString out = text;
    // The pair has to go before the single characters, or each CR LF would leave two blanks.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
        out.replace(c, QLatin1Char(' '));
    return out;
}

QString CONVERTTOVALIDADDRESS(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    QString out;
    for (const QChar c : text.trimmed()) {
        if (c == u'\'' || c == u'%' || c == u'<' || c == u'>')
            continue;
        // The replacement brings no blanks of its own: "A & B" keeps the two around the sign,
        // while "A&B" is joined without any.
        out += c == u'&' ? QString::fromUtf8("ΚΑΙ") : QString(c);
    }
    return out;
}

QString CONVERTTOCDATA(const QString& text) {
    return text.trimmed().isEmpty() ? QString() : QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

QList<QPair<QString, QString>> htmlCharacters() {
    return {{QStringLiteral("&quot;"), QStringLiteral("\"")}, {QStringLiteral("&apos;"), QStringLiteral("'")},
            {QStringLiteral("&amp;"), QStringLiteral("&")},   {QStringLiteral("&lt;"), QStringLiteral("<")},
            {QStringLiteral("&gt;"), QStringLiteral(">")}};
}

QString CONVERTFROMCDATA(const QString& text, const QList<QPair<QString, QString>>& characters) {
    QString out = text;
    // Only the listed entities are replaced, in list order; CDATA markers in the text stay.
    for (const auto& [entity, character] : characters)
        out.replace(entity, character);
    return out;
}

} // namespace googlesync
