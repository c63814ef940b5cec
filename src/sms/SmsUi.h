// Small helpers the SMS windows share: a control of a dialog resource by
// name, and a text in Greek or, under the force-English switch, English.
#pragma once

#include <QString>
#include <QWidget>

#include "core/Glt.h"

template <class T> T* smsControl(QWidget* dialog, const QString& name)
{
    return dialog->findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

inline QString smsWord(const char* greek, const char* english)
{
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// A file of the per-user temporary folder (owner-only); empty when the
// folder cannot be made.
QString smsTempFile(const QString& name);
