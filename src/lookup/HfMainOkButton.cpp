/*
 * Builds an OK button whose popup holds two commands, named OKBUTTON and OKSAMETREEBUTTON. The
 * button's constructor creates the popup and attaches it with SETPOPUP.
 */
#include "lookup/HfMainOkButton.h"

#include "core/ClassRegistry.h"
#include "core/Glt.h"

HFMAINOKBUTTONPOPUP::HFMAINOKBUTTONPOPUP(QObject* owner) : VELTOMENU(owner) {
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(QStringLiteral("OK"), QStringLiteral("OKBUTTON"));
    // The Greek caption starts with the Greek capitals Omicron and Kappa.
    items->ADDITEM(greekOrEnglish(QStringLiteral("ΟΚ-Νεο στο ίδιο επίπεδο"),
                                  QStringLiteral("OK-New same level")),
                   QStringLiteral("OKSAMETREEBUTTON"));
    ADDMENU(QStringLiteral("Dummy"), items);
}

HFMAINOKBUTTON::HFMAINOKBUTTON(const QString& caption, QWidget* parent)
    : VELTOBUTTON(caption, parent) {
    SETPOPUP(new HFMAINOKBUTTONPOPUP(this));
}

// A button made by class name starts without a caption; an owner that is not a widget leaves it
// without a parent.
TOLVARIN_REGISTER_CLASS_WITH(HFMAINOKBUTTON, VELTOBUTTON, [](QObject* owner) -> QObject* {
    return new HFMAINOKBUTTON(QString(), qobject_cast<QWidget*>(owner));
})
