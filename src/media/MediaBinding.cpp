/*
 * Builds the fixed list of document bindings and finds the one for an application identifier and a
 * host window class. Each entry starts in binding(), which fills a whole record, and may pass
 * through property() or withModule(), which change the copy handed to them. makeBindings() sets
 * out the entries, mediaBindings() keeps them for the life of the program, and findMediaBinding()
 * walks them in order, so an earlier entry wins over a later one that also fits. Column lists are
 * positional: the accessors of MediaBinding and the statements of MediaStore count on the same
 * index meaning the same thing in each entry.
 */
#include "media/MediaBinding.h"

namespace {

// The name of the user column where the other editions leave it to us.
const QString kUserColumn = QStringLiteral("DUserID");

// A null entry stands for kUserColumn, so cols({"DDate", nullptr}) gives DDate, DUserID. The
// position is kept, which the index-based accessors need.
QStringList cols(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << (name ? QString::fromLatin1(name) : kUserColumn);
    return list;
}

// Eight of the parameters are plain C strings, so two swapped arguments still compile; check the
// order against the assignments below. Only the English caption is read as UTF-8, because
// applications 5 and 7 pass Greek text there. The other C strings are read as Latin-1 and must
// stay plain ASCII.
MediaBinding binding(int app, QStringList hosts, const char* table, const char* file, const char* comment,
                     const char* dialog, const char* owner, const char* english, const QString& greek,
                     QStringList columns, const char* key, const char* order, bool sql) {
    MediaBinding b;
    b.applicationId = app;
    b.hosts = std::move(hosts);
    b.table = QString::fromLatin1(table);
    b.fileColumn = QString::fromLatin1(file);
    b.commentColumn = QString::fromLatin1(comment);
    b.dialog = QString::fromLatin1(dialog);
    b.dialogOwner = QString::fromLatin1(owner);
    b.captionEnglish = QString::fromUtf8(english);
    b.captionGreek = greek;
    b.columns = std::move(columns);
    b.keyColumn = QString::fromLatin1(key);
    b.orderBy = QString::fromLatin1(order);
    b.sqlStore = sql;
    return b;
}

// Switching photoNumbering on makes photoColumn() read index 6 and insertDocuments() add a seventh
// value, so the binding passed in needs seven columns, as propertyDocs has.
MediaBinding property(MediaBinding b) {
    b.photoNumbering = true;
    b.photosNeedingImages = 10;
    b.module = QStringLiteral("DOMERIKO");
    return b;
}

MediaBinding withModule(MediaBinding b, const char* module) {
    b.module = QString::fromLatin1(module);
    return b;
}

// Host classes are written in upper case because findMediaBinding() upper-cases the class it is
// asked for and then compares exactly. An entry with an empty key column can be listed and added
// to, but updateDocuments() and deleteDocuments() return false for it.
QList<MediaBinding> makeBindings() {
    const QStringList pelates{QStringLiteral("DWPELATES")};
    const QStringList prosfores{QStringLiteral("DWMAINPROSFORES")};
    const QStringList asthen5{QStringLiteral("DWASTHEN")};
    // Either class name leads to the same entry.
    const QStringList asthen7{QStringLiteral("DWMAINASTHEN"), QStringLiteral("DWASTHEN")};
    const QString contact = QStringLiteral("Επαφή");
    const QString offer = QStringLiteral("Προσφορά");
    const QString patient = QStringLiteral("Ασθενής");
    const QStringList dbfDocs = cols({"Ph_Code", "DDocFile", "DDate", "DCateg", nullptr, "DComm"});
    const QStringList propertyDocs = cols({"PID", "DDocFile", "DDate", "DCateg", nullptr, "DComm", "DPhotoNum"});
    const QStringList special = cols({"ACode1", "SPDocFile", "SPDate", "SPCateg", "SPDoctor", "SPComm"});
    const QStringList items12 = cols({"DMasterID", "DDocFile", "DDate", "DCategoryID", "DUserID", "DComments"});
    // Applications 1, 2 and 12 have several entries, told apart by host class. The entry of
    // application 10 names no host and so takes any; another entry for 10 placed after it would
    // not be reached.
    return {
        withModule(binding(1, pelates, "DOCS", "DDOCFILE", "DCOMM", "VELTODOCDIALOG", "TABCONTROLPELATESDOCS",
                           "Contact", contact, dbfDocs, "ID", "", false), "PELATES"),
        property(binding(1, prosfores, "DMPDOCS", "DDOCFILE", "DCOMM", "VELTODOCDIALOGPROSFORA",
                         "TABCONTROLPROSFORADOCS", "Property", offer, propertyDocs, "", "", false)),
        withModule(binding(2, pelates, "DOCS", "DDOCFILE", "DCOMMENT", "VELTODOCDIALOG", "TABCONTROLPELATESDOCS",
                           "Contact", contact,
                           cols({"DCompanyID", "DDocFile", "DDate", "DCategoryID", nullptr, "DComment"}), "DID",
                           "DDate DESC, DID DESC", true), "PELATES"),
        property(binding(2, prosfores, "DMPDOCS", "DDOCFILE", "DCOMM", "VELTODOCDIALOGPROSFORA",
                         "TABCONTROLPROSFORADOCS", "Property", offer, propertyDocs, "DID", "DDate DESC, DID DESC",
                         true)),
        binding(10, {}, "DOCS", "DDOCFILE", "DCOMM", "VELTODOCDIALOG", "TABCONTROLERGADOCUMENTS", "Project",
                QStringLiteral("Εργο"), cols({"DErgoId", "DDocFile", "DDate", "DCategId", nullptr, "DComm"}), "", "",
                false),
        withModule(binding(5, asthen5, "SPECIAL", "SPDOCFILE", "SPCOMM", "DDASTHENDOCS", "", "Ασθενής", patient,
                           special, "", "", false), "ASTHEN"),
        withModule(binding(7, asthen7, "SPECIAL", "SPDOCFILE", "SPCOMM", "DDASTHENDOCS", "", "Ασθενής", patient,
                           special, "ID", "SPDate DESC, ID DESC", true), "ASTHEN"),
        withModule(binding(12, {QStringLiteral("DWMAINCUSTOMERS")}, "CDOCUMENTS", "DDOCFILE", "DCOMMENTS",
                           "VELTODOCDIALOG", "DWMAINCUSTOMERSDOCUMENTS", "Customer", QString(), items12, "DID",
                           "DDate DESC, DID DESC", true), "CUSTOMERS"),
        withModule(binding(12, {QStringLiteral("DWMAINSUPPLIERS")}, "SDOCUMENTS", "DDOCFILE", "DCOMMENTS",
                           "VELTODOCDIALOG", "DWMAINSUPPLIERSDOCUMENTS", "Supplier", QString(), items12, "DID",
                           "DDate DESC, DID DESC", true), "SUPPLIERS"),
        withModule(binding(12, {QStringLiteral("DWMAINITEMS")}, "IDOCUMENTS", "DDOCFILE", "DCOMMENTS",
                           "VELTODOCDIALOG", "DWMAINITEMSDOCUMENTS", "Item", QString(), items12, "DID",
                           "DDate DESC, DID DESC", true), "ITEMS"),
        // This edition: the patient's documents of the patient window.
        withModule(binding(14, asthen5, "Documents", "DocFile", "Comments", "VELTODOCDIALOG",
                           "TABCONTROLDOCUMENTS", "Patient", patient,
                           cols({"ACode", "DocFile", "DocDate", "CategoryID", "DoctorID", "Comments"}), "ID",
                           "DocDate DESC, ID DESC", true), "ASTHEN"),
    };
}

} // namespace

// The key column counts too, although it is not part of the column list. MediaStore uses this test
// to decide which filter conditions may enter its SQL text.
bool MediaBinding::hasColumn(const QString& column) const {
    return columns.contains(column, Qt::CaseInsensitive) || column.compare(keyColumn, Qt::CaseInsensitive) == 0;
}

// The conditional binds more loosely than the ||, so either condition picks the English text. The
// "Customer" entry has no Greek caption and gives "Customer" even when english is false.
QString MediaBinding::caption(bool english) const {
    return english || captionGreek.isEmpty() ? captionEnglish : captionGreek;
}

const QList<MediaBinding>& mediaBindings() {
    static const QList<MediaBinding> bindings = makeBindings();
    return bindings;
}

// Returns a copy, or nothing when no entry fits. For application 1 and " dwMainProsfores " the
// class becomes DWMAINPROSFORES, the first entry fails on its hosts and the second is returned.
std::optional<MediaBinding> findMediaBinding(int applicationId, const QString& hostClass) {
    for (const MediaBinding& b : mediaBindings())
        if (b.applicationId == applicationId &&
            (b.hosts.isEmpty() || b.hosts.contains(hostClass.trimmed().toUpper())))
            return b;
    return std::nullopt;
}
