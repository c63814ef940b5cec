#include "patients/IdentityPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/MemoEdits.h"
#include "controls/RightSle.h"
#include "fields/FieldCatalogue.h"
#include "framework/ControlGrid.h"
#include "framework/SqlRecordWindow.h"
#include "menus/translator/VeltoTranslator.h"
#include "model/FixedArrays.h"
#include "model/TableDefs.h"

namespace {

const QString identityTable = QStringLiteral("ASTHEN");

// The captions are Greek; other languages go through the caption translator.
QStringList identityCaption(const char* caption) {
    const QString text = QString::fromUtf8(caption ? caption : "");
    return {text, text, text};
}

ControlKind identityControlKind(int piece) {
    static const ControlKind kinds[] = {
        ControlKind::Label,  ControlKind::Label, ControlKind::Text,
        ControlKind::Number, ControlKind::Check, ControlKind::Combo,
        ControlKind::Memo,   ControlKind::Date,  ControlKind::Button};
    return kinds[piece];
}

// Keeps two memo edits of one column showing the same text; what the user
// types in either counts as typed in the other.
void identityMirrorMemo(QPlainTextEdit* from, QPlainTextEdit* to) {
    QObject::connect(from, &QPlainTextEdit::textChanged, to, [from, to] {
        if (to->toPlainText() == from->toPlainText())
            return;
        const bool modified = from->document()->isModified();
        to->setPlainText(from->toPlainText());
        to->document()->setModified(modified);
    });
}

} // namespace

IdentityPage::IdentityPage(QObject* owner)
    : QWidget(qobject_cast<QWidget*>(owner)), m_window(qobject_cast<VELTOWINDOW*>(owner)) {
    hide(); // until the window's tab control takes it
}

ControlTable& IdentityPage::table() {
    return m_window ? m_window->controls() : m_ownTable;
}

void IdentityPage::buildControls(const QList<Control>& controls) {
    if (YESNOARRAY.isEmpty())
        FIXEDARRAYS();
    ControlGrid layout(this, new QGridLayout(this));
    for (const Control& control : controls) {
        const QString frameName = QString::fromLatin1(control.frame ? control.frame : "");
        const GridCell cell{control.row, control.col, control.rowSpan, control.colSpan};
        if (control.piece == Piece::Frame) {
            m_made.append(layout.addFrame(QString::fromLatin1(control.name),
                                          QString::fromUtf8(control.caption ? control.caption : ""),
                                          frameName, cell));
            continue;
        }
        QWidget* parent = layout.parentFor(frameName);
        QWidget* made = nullptr;
        switch (control.piece) {
        case Piece::Label:
            made = new QLabel(QString::fromUtf8(control.caption ? control.caption : ""), parent);
            break;
        case Piece::Date: {
            auto* edit = new RIGHTSLE(parent);
            edit->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
            edit->OverWrite = 2;
            made = table().add({QString::fromLatin1(control.name), ControlKind::Date,
                                identityCaption(control.caption)},
                               parent, edit);
            break;
        }
        case Piece::Button: {
            made = table().add({QString::fromLatin1(control.name), ControlKind::Button,
                                identityCaption(control.caption)},
                               parent);
            const QByteArray method(control.name);
            connect(qobject_cast<QPushButton*>(made), &QPushButton::clicked, this,
                    [this, method] { QMetaObject::invokeMethod(this, method.constData()); });
            break;
        }
        default:
            made = makeBound(control, parent);
        }
        made->setObjectName(QString::fromLatin1(control.name));
        layout.place(made, frameName, cell);
        m_made.append(made);
    }
    layout.finish();
}

QWidget* IdentityPage::makeBound(const Control& control, QWidget* parent) {
    const QString name = QString::fromLatin1(control.name);
    const QString column = QString::fromLatin1(control.column);
    if (control.piece == Piece::Memo && table().widget(name))
        return makeSharedMemo(control, parent);
    std::shared_ptr<FIELDSPEC> spec;
    if (control.ownSpec) {
        spec = createColumnSpec(identityTable, column);
        // The pages check nothing: 0, an empty text and an unticked box are
        // ordinary values, and a stored NULL may stay as it is.
        if (spec)
            spec->SETREQUIRED(false);
    }
    ControlSpec controlSpec(name, identityControlKind(int(control.piece)),
                            identityCaption(control.caption), column, spec);
    if (control.choices)
        for (const ChoiceEntry& entry : *control.choices) {
            controlSpec.choices << entry.text;
            controlSpec.values << entry.code;
        }
    if (control.piece == Piece::Number) {
        // The program's field edit over the column's field type: the number
        // right-aligned in its length and decimals, typed keystroke by
        // keystroke. The edit's own copy; the checks stay those of the control.
        auto* edit = new RIGHTSLE(parent);
        edit->setFieldSpec(spec ? std::make_shared<FIELDSPEC>(*spec)
                                : std::shared_ptr<FIELDSPEC>(createColumnSpec(identityTable, column)));
        return table().add(controlSpec, parent, edit);
    }
    return table().add(controlSpec, parent);
}

// The comments column has a memo on two pages: the first page built binds it,
// the second shows a copy that follows it both ways (and is disabled with the
// rest of the window's controls in view mode).
QWidget* IdentityPage::makeSharedMemo(const Control& control, QWidget* parent) {
    const QString name = QString::fromLatin1(control.name);
    auto* bound = qobject_cast<QPlainTextEdit*>(table().widget(name));
    auto* copy = new VELTOMULTILINEEDIT(parent); // the bound memo's kind, popup and Tab included
    table().add({name + QStringLiteral("_") + QString::fromLatin1(metaObject()->className()),
                 ControlKind::Memo, identityCaption(control.caption)},
                parent, copy);
    if (bound) {
        copy->setPlainText(bound->toPlainText());
        identityMirrorMemo(bound, copy);
        identityMirrorMemo(copy, bound);
    }
    return copy;
}

void IdentityPage::finishPage() {
    if (auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(m_window)) {
        if (!window->row().isEmpty())
            table().load(window->row().values(), this);
        if (window->NUSERACTION == 3)
            for (QWidget* made : std::as_const(m_made))
                if (!qobject_cast<QLabel*>(made) && !qobject_cast<QGroupBox*>(made))
                    made->setEnabled(false);
    }
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
}

QWidget* IdentityPage::pageControl(const QString& name) const {
    for (QWidget* made : m_made)
        if (made->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return made;
    return nullptr;
}

QVariant IdentityPage::FIELDGET(const QString& name) const {
    QWidget* w = pageControl(name);
    if (!w)
        return {};
    ControlTable& controls = const_cast<IdentityPage*>(this)->table();
    for (const ControlSpec& spec : controls.specs())
        if (!spec.column.isEmpty() && controls.widget(spec.name) == w)
            return controls.value(spec);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    return w->property("value");
}

void IdentityPage::FIELDPUT(const QString& name, const QVariant& value) {
    ControlTable::putAsUser(pageControl(name), value);
}
