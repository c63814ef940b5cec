#include "patients/PatientPicker.h"

#include "dialogs/SqlSelectDialog.h"
#include "patients/PatientSearchWindow.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"

qint64 SELECTASTHEN(QWidget* owner, const QString& namePrefix, const QString& condition) {
    SqlSelectDialogParams p;
    p.caption = QStringLiteral("Ασθενούς κατά Ονοματεπώνυμο");
    // Only the columns the list shows.
    p.select = QStringLiteral("SELECT ACode, AOnEpon, AFather FROM Asthen");
    // The typed name is found as the patient list finds it: case and accents
    // do not count, a blank parts surname and first name, on the name index.
    const FindCondition name = patientNameCondition(namePrefix);
    p.baseWhere = SqlCondition::fixed(name.text, name.params);
    if (!condition.trimmed().isEmpty())
        p.baseWhere = p.baseWhere.andAlso(SqlCondition::fixed(condition));
    p.keyField = QStringLiteral("ACode");
    // In the program's order of names, as the patient list lists them.
    p.orderBy = QStringLiteral("AOnEpon");
    p.orderKeys = appNameOrderKeys({QStringLiteral("AOnEpon")});
    p.orderExpr = QStringLiteral("AOnEpon");
    p.headers = {QString(), QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Πατρώνυμο")};
    p.columns = {QStringLiteral("ACode"), QStringLiteral("AOnEpon"), QStringLiteral("AFather")};
    p.widths = {0, 23, 10};
    p.codeBlocks = {nullptr, nullptr, nullptr};

    VELTOSQLSELECTDIALOG dialog(owner, p);
    dialog.RESIZEWINDOW(400, 350);
    dialog.SHOW();
    const QVariant key = dialog.XRETURNKEY;
    return key.isValid() && !key.isNull() ? qRound64(key.toDouble()) : 0;
}

QString GETASTHENNAME(const QVariant& patientCode) {
    const qint64 code = qRound64(patientCode.toDouble());
    if (code <= 0 || !appSqlConnection())
        return {};
    SQLSelect query(QStringLiteral("SELECT AOnEpon FROM Asthen WHERE ACode = ?"), nullptr, {code});
    QString name;
    if (query.VELTOSQLEXECUTE() && query.RecCount() == 1)
        name = query.GETSQLDATA(1, QString()).toString().trimmed();
    query.Close();
    return name;
}
