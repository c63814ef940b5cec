/*
 * Translates a window's captions in one pass. SETUP() loads the caption table and turns the
 * language globals into a target column; REPLACECAPTIONS() then gathers the widgets below the
 * window, keeps those that takesPart() admits, and looks each trimmed caption up by its exact
 * Greek text. A caption without a usable translation stays as it is, so texts filled in by the
 * program pass through unless they happen to equal a table row. The constructor runs SETUP(), so
 * REPLACECAPTIONS() can follow at once.
 */
#include "menus/translator/VeltoTranslator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <typeinfo>

#include "core/Globals.h"
#include "menus/menu/WindowKinds.h"

namespace {

// {Greek, English, Turkish}; an empty Turkish text leaves the caption Greek.
const char* const kCaptions[][3] = {
    {"ΟΚ", "OK", "OK"}, // Greek omicron and kappa
    {"ΟK", "OK", "OK"}, // Greek omicron, Latin K
    {"OΚ", "OK", "OK"}, // Latin O, Greek kappa
    {"Εξοδος", "Cancel", "İptal"},
    {"Εκτύπωση", "Print", "Yazma"},
    {"Συνέχεια", "Continue", "Devam"},
    {"Αναζήτηση", "Search", "Arama"},
    {"Αναζήτηση >>", "Search >>", "Arama >>"},
    {"Αναζήτηση >>>", "Search >>>", "Arama >>>"},
    {"Ανανέωση", "Refresh", "Yenileme"},
    {"Ενημέρωση", "Updating", "Günceleşme"},
    {"Καθάρισμα", "Clear", "Silmek"},
    {"Νέα", "New", "Yeni"},
    {"Νέο", "New", "Yeni"},
    {"Νέα Εγγραφή", "New", "Yeni Kayıt"},
    {"Μεταβολή", "Edit", "Değişiklik"},
    {"Διαγραφή", "Delete", "Silmek"},
    {"Προβολή", "View", "Gösterme"},
    {"Σε Μεταφορά", "Duplicate", "Nakliyekon"},
    {"Αναλυτική", "Analytical", "Açıklamalı"},
    {"Συγκεντρωτική", "Summary", "Toplu"},
    {"Ανοιχτά Εγγραφα", "Open Documents", "Açık Belge"},
    {"Ανοικτά Αρχεία", "Open Files", "Açık Dosya"},
    {"Αρχείο", "File", "Dosya"},
    {"Αρχεία", "Files", "Dosyalar"},
    {"Εκτυπώσεις", "Print", "Yazıcı Basım"},
    {"Εργαλεία", "Tools", ""},
    {"Εργαλείο", "Tool", ""},
    {"Πελάτες", "Contacts", "Müşteriler"},
    {"Πελάτης", "Contact", "Müşteri"},
    {"Προμηθευτές", "Suppliers", "Satıcılar"},
    {"Προμηθευτής", "Supplier", "Satıcı"},
    {"Προσφορά", "Supply", "Teklif"},
    {"Ζήτηση", "Demands", "Talep"},
    {"Φίλτρα", "Filters", "Filtreler"},
    {"Μορφές Εκτύπωσης", "Print Layout", "Yazıcı Şekli"},
    {"Μορφή Εκτύπωσης", "Print Layout", "Yazıcı Şekli"},
    {"Ταξινόμηση", "Sort by", "Sımflandırma"},
    {"Από", "From", "'den"},
    {"Απο", "From", "'den"},
    {"Εώς", "To", "'e"},
    {"Εως", "To", "'e"},
    {"Με", "With", "Ve"},
    {"Εγγραφα", "Documents", "Belgeler"},
    {"Εγγραφο", "Document", "Belge"},
    {"Ημερομηνία", "Date", "Tarih"},
    {"Ημ/νία", "Date", "Tarih"},
    {"Ωρα", "Time", "Saat"},
    {"Σχόλια", "Comments", "Düşüncüler"},
    {"Σχόλιο", "Comment", "Düşünce"},
    {"Σχόλιο >>", "Comment", "Düşünce"},
    {"Κατηγορίες", "Categories", "Kategoriler"},
    {"Κατηγορία", "Category", "Kategori"},
    {"Κωδικός", "Code", "Kod"},
    {"Κωδικό", "Code", "Kod"},
    {"Εταιρία", "Company", "Şirket"},
    {"Επωνυμία", "Title", "Unvan"},
    {"Επώνυμο", "Last Name", "Soyadı"},
    {"Ονομα", "First Name", "Adı"},
    {"Ονομασία", "Name", "Adı"},
    {"Διεύθυνση", "Address", "Adres"},
    {"Χώρα", "Country", "Memleket"},
    {"Τ.Κ. / Πόλη", "P.C./Town", "P.K./Şehir"},
    {"Τ.Κ./Πόλη", "P.C./Town", "P.K./Şehir"},
    {"ΤΚ/Πόλη", "P.C./Town", "P.K./Şehir"},
    {"Τ.Κ.", "P.C.", "P.K."},
    {"Πόλη", "Town", "Şehir"},
    {"Τηλέφωνα", "Telephones", "Telefon"},
    {"Τηλέφωνο", "Telephone", "Telefon"},
    {"Ραντεβού", "Appointment", "Randevu"},
    {"Ενέργεια", "Action", "İşlem"},
    {"Ενέργειες", "Actions", "İşlemler"},
    {"Επάγγελμα", "Profession", "Meslek"},
    {"Χρήστης", "User", "Kullanıcı"},
    {"Πωλητής", "Salesperson", "Satıcı"},
    {"Υπεύθυνος", "Salesperson", "Mesul"},
    {"Περιγραφή", "Description", "Açıklama"},
    {"Ναι / Οχι", "Yes / No", "Evet / Hayır"},
    {"Ναι/Οχι", "Yes/No", "Evet/Hayır"},
    {"Εχει / Δεν Εχει", "Has / Has Not", "Var / Yok"},
    {"Εχει/Δεν Εχει", "Has/Has Not", "Var/Yok"},
    {"Υπόθεση", "Case", "Mevzu"},
    {"Εργο", "Project", "İş"},
    {"Ασθενής", "Patient", "Patıent"},
    {"Θέση", "Position", "Pozisyon"},
    {"Ιδιο στον", "CC", "CC"},
    {"Ιδιο στον...", "CC...", "CC..."},
    {"Ιστορικό", "History", "History"},
    {"Ιστορικά", "Histories", "Histories"},
    {"Επαφές", "Contacts", "Müşteriler"},
    {"Επαφή", "Contact", "Müşteri"},
    {"Διεκπεραίωση", "Process Task", "Process Task"},
    {"Αριθμός", "Number", "Number"},
    {"Είναι / Δεν Είναι", "Is / Is Not", "Olmak / Degil"},
    {"Είναι/Δεν Είναι", "Is/Is Not", "Olmak/Degil"},
};

// The plain Qt controls stand for the library's control classes; a subclass of
// them takes no part unless it is one of the program's named control classes.
bool takesPart(const QWidget* w) {
    // typeid compares the exact dynamic type, where qobject_cast would also let in subclasses of
    // the Qt controls. It needs a non-null widget.
    const std::type_info& type = typeid(*w);
    if (type == typeid(QLabel) || type == typeid(QCheckBox) || type == typeid(QPushButton) ||
        type == typeid(QRadioButton) || type == typeid(QGroupBox))
        return true;
    // Drops the namespace: in ui::PUSHBUTTON the last colon is at 3, so mid(4) gives PUSHBUTTON;
    // with no colon lastIndexOf() is -1 and the whole name stays.
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    static const QStringList named = {
        QStringLiteral("FIXEDTEXT"),       QStringLiteral("CHECKBOX"),
        QStringLiteral("ESCCHECKBOX"),     QStringLiteral("PUSHBUTTON"),
        QStringLiteral("ESCPUSHBUTTON"),   QStringLiteral("RADIOBUTTON"),
        QStringLiteral("ESCRADIOBUTTON"),  QStringLiteral("GROUPBOX"),
        QStringLiteral("RADIOBUTTONGROUP")};
    // The listed names must be the widget's own class, while the two button classes also count
    // through a base class.
    return named.contains(name) || isWindowOfClass(w, "VELTOBUTTON") ||
           isWindowOfClass(w, "ESCVELTOBUTTON");
}

// Reads the caption by Qt base class, so the named control classes are covered when they derive
// from one of these three; anything else gives an empty text, which REPLACECAPTIONS() passes over.
QString captionOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    return {};
}

// Has to cover the same kinds as captionOf(): a kind known only there would be looked up but not
// changed.
void setCaption(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
}

// The controls of the window's own surface; other windows and data windows
// (tab pages) inside it translate themselves.
void collectControls(QWidget* parent, QList<QWidget*>& out) {
    // One level at a time, because a recursive search would also return the widgets inside the
    // windows skipped below.
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Skipping a child drops its whole subtree. The starting window is not tested, so a data
        // window can translate its own surface.
        if (child->isWindow() || isDataWindow(child))
            continue;
        out.append(child);
        collectControls(child, out);
    }
}

} // namespace

bool translatorWanted() {
    return GLFORCEENGLISH || GNLANGUAGE > LANGUAGE_GREEK;
}

VELTOTRANSLATOR::VELTOTRANSLATOR(QWidget* window) : m_window(window) {
    SETUP();
}

void VELTOTRANSLATOR::SETUP() {
    LOADDICTIONARY();
    NSOURCELANGINDEX = GREEK_COLUMN;
    // Force-English wins over the language. A language with neither column leaves the target at
    // its initial 0, for which SCANDICTIONARY() finds nothing and the captions stay.
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
        NTARGETLANGINDEX = ENGLISH_COLUMN;
    else if (GNLANGUAGE == LANGUAGE_TURKISH)
        NTARGETLANGINDEX = TURKISH_COLUMN;
}

void VELTOTRANSLATOR::LOADDICTIONARY() {
    // Cleared first so that a second SETUP() does not append the rows twice.
    m_dictionary.clear();
    for (const auto& row : kCaptions)
        m_dictionary.append(
            {QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
}

QString VELTOTRANSLATOR::SCANDICTIONARY(const QString& caption) const {
    // The columns count from 1, hence the - 1 below. Only the target is checked here;
    // NSOURCELANGINDEX must be 1 to 3 as well.
    if (NTARGETLANGINDEX < 1 || NTARGETLANGINDEX > 3)
        return {};
    // The first match ends the search even when its target text is empty: Εργαλεία for Turkish
    // returns empty, the same as no match.
    for (const QStringList& row : m_dictionary)
        if (row.at(NSOURCELANGINDEX - 1) == caption)
            return row.at(NTARGETLANGINDEX - 1);
    return {};
}

void VELTOTRANSLATOR::REPLACECAPTIONS() {
    if (!m_window)
        return;
    QList<QWidget*> controls;
    collectControls(m_window, controls);
    for (QWidget* control : std::as_const(controls)) {
        if (!takesPart(control))
            continue;
        const QString caption = captionOf(control);
        if (caption.trimmed().isEmpty())
            continue;
        // Only spaces are trimmed; the table holds no "&" marks.
        qsizetype first = 0, last = caption.size();
        // For two spaces, Νέα and one space, size is 6; first moves to 2 and last to 5, so mid(2,
        // 3) is Νέα. The new caption is set without the outer spaces.
        while (first < last && caption.at(first) == QLatin1Char(' '))
            ++first;
        while (last > first && caption.at(last - 1) == QLatin1Char(' '))
            --last;
        const QString found = SCANDICTIONARY(caption.mid(first, last - first));
        if (!found.isEmpty())
            setCaption(control, found);
    }
}
