#include "documents/LastSavedDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/RuntimeDefaults.h"
#include "grid/ArrayServer.h"

VELTODOCLASTSAVED::VELTODOCLASTSAVED(QWidget* owner, const QVariantList& parameters) : QDialog(owner)
{
    auto* files = parameters.value(0).value<VELTOARRAYSERVER*>();
    const QString folder = parameters.value(1).toString();
    const QString type = parameters.value(2).toString();
    const QString minutes = parameters.value(3).toString();
    setWindowTitle(AppEnglish ? QStringLiteral("Recently saved files") : QStringLiteral("Πρόσφατα αποθηκευμένα αρχεία"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        (AppEnglish ? QStringLiteral("Files %1 in %2 of the last %3 minutes")
                    : QStringLiteral("Αρχεία %1 στο %2 των τελευταίων %3 λεπτών"))
            .arg(type, folder, minutes),
        this));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LIST"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(AppEnglish ? QStringList{QStringLiteral("File"), QStringLiteral("Date"),
                                                     QStringLiteral("Time"), QStringLiteral("Folder")}
                                       : QStringList{QStringLiteral("Αρχείο"), QStringLiteral("Ημερομηνία"),
                                                     QStringLiteral("Ώρα"), QStringLiteral("Φάκελος")});
    if (files) {
        for (files->GoTop(); !files->Eof(); files->Skip()) {
            auto* item = new QTreeWidgetItem(
                m_list, {files->FieldGet(QStringLiteral("FFile")).toString(),
                         formatAppDate(files->FieldGet(QStringLiteral("FDate")).toDate()),
                         files->FieldGet(QStringLiteral("FTime")).toString(),
                         files->FieldGet(QStringLiteral("FPath")).toString()});
            QString path = files->FieldGet(QStringLiteral("FPath")).toString();
            if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            item->setData(0, Qt::UserRole, path + files->FieldGet(QStringLiteral("FFile")).toString());
        }
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBUTTON"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CANCELBUTTON"));
    buttons->button(QDialogButtonBox::Cancel)->setText(AppEnglish ? QStringLiteral("Cancel") : QStringLiteral("Εξοδος"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBUTTON(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OKBUTTON(); });
    layout->addWidget(buttons);
}

void VELTODOCLASTSAVED::OKBUTTON()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    CSELECTEDFILE = item->data(0, Qt::UserRole).toString();
    LOKPRESSED = true;
    accept();
}
