/*
 * Supplies the doctors an appointment can have and ties a combo box to their codes. Each entry
 * carries its code as item data, and code 0 stands for no doctor in every function here.
 */
#include "agenda/DoctorChoices.h"

#include <QComboBox>

#include "sql/SqlLookupArrays.h"
#include "lookup/LookupArrays.h"

// Uses the application's array when it has entries, else reads the Doctor lookup. Entries that are
// too short or have code 0 are dropped, so callers may take both elements of a pair unchecked.
QVariantList appointmentDoctors() {
    const QVariantList source =
        AppDoctorsArray().isEmpty() ? FILLSQLBA(QStringLiteral("Doctor")) : AppDoctorsArray();
    QVariantList doctors;
    for (const QVariant& entry : source) {
        const QVariantList pair = entry.toList();
        if (pair.size() >= 2 && pair.at(1).toLongLong() != 0)
            doctors << QVariant(
                QVariantList{pair.at(0).toString().trimmed(), pair.at(1).toLongLong()});
    }
    return doctors;
}

void fillDoctorList(QComboBox* list) {
    list->clear();
    // The blank entry must stay first: setDoctorListValue falls back to index 0.
    list->addItem(QString(), qint64(0));
    for (const QVariant& entry : appointmentDoctors()) {
        const QVariantList pair = entry.toList();
        list->addItem(pair.at(0).toString(), pair.at(1).toLongLong());
    }
}

qint64 doctorListValue(const QComboBox* list) {
    return list->currentIndex() < 0 ? 0 : list->currentData().toLongLong();
}

// A code not in the list selects the blank entry, so doctorListValue then answers 0, not that
// code.
void setDoctorListValue(QComboBox* list, qint64 code) {
    const int index = list->findData(code);
    list->setCurrentIndex(index < 0 ? 0 : index);
}

QString appointmentDoctorName(qint64 code) {
    if (code == 0)
        return {};
    for (const QVariant& entry : appointmentDoctors()) {
        const QVariantList pair = entry.toList();
        if (pair.at(1).toLongLong() == code)
            return pair.at(0).toString();
    }
    return {};
}
