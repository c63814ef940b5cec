// Merges one template as the template generator does, through the same
// handles, so what a template costs can be measured from outside (for example
// with /usr/bin/time -v):
//
//   office-merge TEMPLATE OUTPUT [--header FILE] [--footer FILE] [--symbols N]
//
// A .docx or .odt goes through VELTOWORD (the header and footer documents
// joined first), a .pptx through VELTOPOWERPOINT, an .eml through VELTOOUTLOOK;
// the values of "@@1" ... "@@6" and of N field symbols "##001" ... (60 unless
// told) are merged and the result written to OUTPUT. Every message the
// program would show is printed instead; the exit code is 0 when the merged
// file was written.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

#include "core/ModalRunner.h"
#include "office/OfficeAutomation.h"
#include "office/OutlookMail.h"
#include "ToolArguments.h"

namespace {

void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QList<QPair<QString, QString>> symbols(int fields) {
    QList<QPair<QString, QString>> list;
    for (int i = 1; i <= 6; ++i)
        list.append({QStringLiteral("@@%1").arg(i), QStringLiteral("Τιμή %1").arg(i)});
    for (int i = 1; i <= fields; ++i)
        list.append({QStringLiteral("##%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Πεδίο %1").arg(i)});
    return list;
}

template <class Handle>
bool merge(Handle& handle, const QList<QPair<QString, QString>>& values, const QString& output) {
    for (const auto& [symbol, value] : values)
        handle.SEARCHANDREPLACETEXT(symbol, value);
    return handle.SAVEAS(output);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    static const char usage[] = "office-merge TEMPLATE OUTPUT [--header FILE] [--footer FILE] [--symbols N]";
    const ToolArguments arguments(application.arguments().mid(1),
                                  {QStringLiteral("--header"), QStringLiteral("--footer"), QStringLiteral("--symbols")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const std::optional<qint64> symbolCount = arguments.number(QStringLiteral("--symbols"), 60, 0);
    if (arguments.words.size() != 2 || !symbolCount || *symbolCount > 1000000)
        return toolUsage(usage);
    const QString header = arguments.value(QStringLiteral("--header"));
    const QString footer = arguments.value(QStringLiteral("--footer"));
    const int fields = int(*symbolCount);
    const QString templateFile = arguments.words[0];
    const QString output = arguments.words[1];
    setModalAnswerer([](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            say(QStringLiteral("message: ") + box->text());
        return int(QMessageBox::Ok);
    });
    const QList<QPair<QString, QString>> values = symbols(fields);
    const QString extension = QFileInfo(templateFile).suffix().toLower();
    bool merged = false;
    if (extension == QLatin1String("eml")) {
        VELTOOUTLOOK outlook;
        merged = outlook.CREATEMERGEMAILITEMFROMFILE(templateFile) && merge(outlook, values, output);
    } else if (extension == QLatin1String("pptx")) {
        VELTOPOWERPOINT presentation;
        merged = presentation.OPEN(templateFile) && merge(presentation, values, output);
    } else {
        VELTOWORD word;
        merged = word.OPEN(templateFile) && (header.isEmpty() || word.INSERTFILETOSTART(header)) &&
                 (footer.isEmpty() || word.INSERTFILETOEND(footer)) && merge(word, values, output);
    }
    say(merged ? QStringLiteral("merged: ") + output : QStringLiteral("not merged"));
    return merged ? 0 : 1;
}
