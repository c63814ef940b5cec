#include "documents/DocumentDialog.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/RowChanges.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "lookup/LookupArrays.h"

TOLVARIN_REGISTER_CLASS(VELTODOCDIALOG, QDialog, QWidget)

namespace {

// {current doctor, doctors} and the categories, as the application object
// gives them to the document dialog; the lookup arrays when it gives none.
QVariantList documentDialogInfo(const char* method, const QVariantList& fallback)
{
    QVariant answer;
    auto* app = dynamic_cast<QObject*>(applicationControl());
    if (app && app->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(app, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer));
    return answer.isValid() ? answer.toList() : fallback;
}

qint64 docDialogId(const QVariant& value)
{
    return qint64(value.toDouble());
}

} // namespace

VELTODOCDIALOG::VELTODOCDIALOG(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("VELTODOCDIALOG"));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    m_controls.build({{QStringLiteral("DOCFILE"), ControlKind::Text,
                       {QStringLiteral("Αρχείο"), QStringLiteral("File"), QStringLiteral("File")},
                       QStringLiteral("DocFile")},
                      {QStringLiteral("DOCDATE"), ControlKind::Date,
                       {QStringLiteral("Ημερομηνία"), QStringLiteral("Date"), QStringLiteral("Date")},
                       QStringLiteral("DocDate")}},
                     this, m_form);
    auto* pickers = new QHBoxLayout;
    auto picker = [&](const char* name, const QStringList& caption, void (VELTODOCDIALOG::*slot)()) {
        auto* button = new QPushButton(GLT(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        pickers->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    picker("FILEBUTTON", {QStringLiteral("Αρχείο..."), QStringLiteral("File..."), QStringLiteral("File...")},
           &VELTODOCDIALOG::SELECTFILE);
    picker("FOLDERBUTTON", {QStringLiteral("Φάκελος..."), QStringLiteral("Folder..."), QStringLiteral("Folder...")},
           &VELTODOCDIALOG::SELECTFOLDER);
    m_form->insertRow(1, QString(), pickers);

    m_doctor = new QComboBox(this);
    m_doctor->setObjectName(QStringLiteral("DOCTORID"));
    m_form->addRow(GLT({QStringLiteral("Ιατρός"), QStringLiteral("Doctor"), QStringLiteral("Doctor")}), m_doctor);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("CATEGORYID"));
    m_form->addRow(GLT({QStringLiteral("Κατηγορία"), QStringLiteral("Category"), QStringLiteral("Category")}),
                   m_category);
    m_controls.build({{QStringLiteral("COMMENTS"), ControlKind::Text,
                       {QStringLiteral("Σχόλια"), QStringLiteral("Comments"), QStringLiteral("Comments")},
                       QStringLiteral("Comments")}},
                     this, m_form);
    if (auto* file = qobject_cast<QLineEdit*>(m_controls.widget(QStringLiteral("DOCFILE"))))
        file->setMaxLength(200);
    if (auto* comments = qobject_cast<QLineEdit*>(m_controls.widget(QStringLiteral("COMMENTS"))))
        comments->setMaxLength(80);

    addRecordDialogButtons(this, layout, [this] { OKBUTTON(); }, [this] { CANCELBUTTON(); });
}

void VELTODOCDIALOG::fillCombo(QComboBox* combo, const QVariantList& rows)
{
    combo->clear();
    for (const QVariant& row : rows) {
        const QVariantList entry = row.toList();
        if (entry.size() > 1)
            combo->addItem(entry.at(0).toString(), docDialogId(entry.at(1)));
    }
    if (combo->findData(qint64(0)) < 0)
        combo->insertItem(0, QStringLiteral(" "), qint64(0));
}

void VELTODOCDIALOG::selectId(QComboBox* combo, const QVariant& id)
{
    int index = combo->findData(docDialogId(id));
    if (index < 0) {
        // An id no longer in the list is kept as it is, never replaced by 0.
        combo->addItem(QString(), docDialogId(id));
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

bool VELTODOCDIALOG::OPEN(int mode, const QVariant& masterId, const QVariant& key, const QString& keyColumn)
{
    NUSERACTION = mode;
    NMASTERID = masterId;
    NDETAILID = mode == 1 ? QVariant(0) : key;
    if (!keyColumn.isEmpty())
        CKEYFIELDNAME = keyColumn;
    const QString word = mode == 1   ? GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("New")})
                         : mode == 2 ? GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Edit")})
                                     : GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("View")});
    setWindowTitle(GLT({QStringLiteral("Έγγραφο"), QStringLiteral("Document"), QStringLiteral("Document")}) +
                   QStringLiteral(" - ") + word);

    const QVariantList user = documentDialogInfo("GETDOCDIALOGINFOUSER", {qint64(0), QVariant(AppDoctorsArray())});
    fillCombo(m_doctor, user.value(1).toList());
    fillCombo(m_category, documentDialogInfo("GETDOCDIALOGINFOCATEG", AppDocCategArray()));

    if (mode == 1) {
        m_controls.load({{QStringLiteral("DOCDATE"), DATE2SQL(QDate::currentDate())}});
        m_doctorRead = user.value(0).isValid() ? QVariant(docDialogId(user.value(0))) : QVariant(qint64(0));
        m_categoryRead = qint64(0);
    } else {
        m_row = RecordRow(CTABLE, CKEYFIELDNAME);
        if (!m_row.read(NDETAILID)) {
            VELTORECORDDOESNOTEXISTMESSAGE();
            return false;
        }
        m_controls.load(m_row.values());
        m_doctorRead = docDialogId(m_row.value(QStringLiteral("DoctorID")));
        m_categoryRead = docDialogId(m_row.value(QStringLiteral("CategoryID")));
    }
    selectId(m_doctor, m_doctorRead);
    selectId(m_category, m_categoryRead);
    if (mode == 3) {
        m_controls.disableAll({});
        for (QWidget* w : std::initializer_list<QWidget*>{m_doctor, m_category,
                                                         findChild<QPushButton*>(QStringLiteral("FILEBUTTON")),
                                                         findChild<QPushButton*>(QStringLiteral("FOLDERBUTTON"))})
            w->setEnabled(false);
    }
    return true;
}

QHash<QString, QVariant> VELTODOCDIALOG::comboValues() const
{
    QHash<QString, QVariant> values;
    if (docDialogId(m_doctor->currentData()) != docDialogId(m_doctorRead))
        values.insert(QStringLiteral("DoctorID"), docDialogId(m_doctor->currentData()));
    if (docDialogId(m_category->currentData()) != docDialogId(m_categoryRead))
        values.insert(QStringLiteral("CategoryID"), docDialogId(m_category->currentData()));
    return values;
}

bool VELTODOCDIALOG::DATAVALIDATION()
{
    return m_controls.validate();
}

bool VELTODOCDIALOG::insertRow()
{
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    QVariantList values{NMASTERID};
    for (const char* column : {"DOCDATE", "DOCFILE", "COMMENTS"})
        for (const ControlSpec& spec : m_controls.specs())
            if (spec.name == QLatin1String(column))
                values << m_controls.value(spec);
    values << docDialogId(m_doctor->currentData()) << docDialogId(m_category->currentData());
    const QString insert = QStringLiteral("INSERT INTO ") + CTABLE + QStringLiteral(" (") + CMASTERFIELDNAME +
                           QStringLiteral(", DocDate, DocFile, Comments, DoctorID, CategoryID) "
                                          "VALUES (?, ?, ?, ?, ?, ?)");
    // The row, its key (from this insert) and the log entry: one transaction.
    db->beginTransaction();
    QString failed;
    const qint64 key = SqlDialect::forConnection(*db).insertReturningKey(*db, insert, values, CKEYFIELDNAME, &failed);
    if (key > 0 && recordActivityLog(LOG_NEW_RECORD, CTABLE, key, QString()) && db->commit()) {
        NDETAILID = key;
        noteRowChanged(CTABLE, key);
        return true;
    }
    const odbc::Error error = db->lastError();
    if (db->inTransaction())
        db->rollback();
    reportSqlFailure(error, failed.isEmpty() ? insert : failed, false);
    return false;
}

bool VELTODOCDIALOG::writeRow()
{
    QHash<QString, QVariant> changes = m_controls.changedValues();
    changes.insert(comboValues());
    switch (m_row.write(changes)) {
    case RecordRow::WriteResult::Written:
        recordActivityLog(LOG_EDIT, CTABLE, docDialogId(NDETAILID), QString());
        return true;
    case RecordRow::WriteResult::Unchanged:
        return true;
    case RecordRow::WriteResult::Conflict:
        // Yes leaves without saving (the other workstation's row stays); No stays.
        if (askLeaveAfterOtherUserChange())
            CANCELBUTTON();
        return false;
    case RecordRow::WriteResult::Missing:
        VELTORECORDDOESNOTEXISTMESSAGE();
        CANCELBUTTON();
        return false;
    case RecordRow::WriteResult::Failed:
        return false;
    }
    return false;
}

bool VELTODOCDIALOG::OKBUTTON()
{
    if (NUSERACTION == 3) {
        CANCELBUTTON(); // view mode writes nothing
        return false;
    }
    if (!DATAVALIDATION())
        return false;
    if (!(NUSERACTION == 1 ? insertRow() : writeRow()))
        return false;
    LOKPRESSED = true;
    accept();
    return true;
}

void VELTODOCDIALOG::CANCELBUTTON()
{
    LOKPRESSED = false;
    reject();
}

void VELTODOCDIALOG::SELECTFILE()
{
    auto* edit = qobject_cast<QLineEdit*>(m_controls.widget(QStringLiteral("DOCFILE")));
    QStringList patterns;
    QStringList names;
    const QString chosen =
        VELTOSELECTFILE(this, GLT({QStringLiteral("Επιλογή Αρχείου"), QStringLiteral("Select File"),
                                   QStringLiteral("Select File")}),
                        QFileInfo(edit->text().trimmed()).absolutePath(), 0, patterns, names);
    if (!chosen.isEmpty()) {
        edit->setText(chosen);
        edit->setModified(true);
    }
}

void VELTODOCDIALOG::SELECTFOLDER()
{
    auto* edit = qobject_cast<QLineEdit*>(m_controls.widget(QStringLiteral("DOCFILE")));
    const QString chosen =
        VELTOSELECTDIR(this, GLT({QStringLiteral("Επιλογή Φακέλου"), QStringLiteral("Select Folder"),
                                  QStringLiteral("Select Folder")}),
                       edit->text().trimmed());
    if (!chosen.isEmpty()) {
        edit->setText(chosen);
        edit->setModified(true);
    }
}
