/*
 * Describes the four fields of the login log and opens its DBF file. INIT() settles the modes and
 * driver, calls PREINIT(), works out the path, opens the file, binds the field descriptions and
 * ends with POSTINIT() even when the open failed. FIELDDESC() feeds both fileStructure() and the
 * binding, so its order has to match the fields in the file.
 */
#include "model/LoginLogFile.h"

#include <QDir>
#include <QFileInfo>

VELLOG_LOGDATE::VELLOG_LOGDATE()
    : FIELDSPEC({"LOGDATE", "Logdate", {}, "vellog_LOGDATE"}, u'D', 8, 0) {}
VELLOG_LOGTIME::VELLOG_LOGTIME()
    : FIELDSPEC({"LOGTIME", "Logtime", {}, "vellog_LOGTIME"}, u'C', 8, 0) {}
VELLOG_LOGUSER::VELLOG_LOGUSER()
    : FIELDSPEC({"LOGUSER", "Loguser", {}, "vellog_LOGUSER"}, u'C', 20, 0) {}
VELLOG_LOGMARK::VELLOG_LOGMARK()
    : FIELDSPEC({"LOGMARK", "Logmark", {}, "vellog_LOGMARK"}, u'C', 3, 0) {}

QList<VELLOG::FieldDesc> VELLOG::FIELDDESC() const {
    return {
        {"LOGDATE", "LOGDATE", std::make_shared<VELLOG_LOGDATE>()},
        {"LOGTIME", "LOGTIME", std::make_shared<VELLOG_LOGTIME>()},
        {"LOGUSER", "LOGUSER", std::make_shared<VELLOG_LOGUSER>()},
        {"LOGMARK", "LOGMARK", std::make_shared<VELLOG_LOGMARK>()},
    };
}

DbfStructure VELLOG::fileStructure() {
    DbfStructure fields;
    for (const FieldDesc& desc : VELLOG().FIELDDESC())
        fields.append({desc.name, desc.spec->type(), desc.spec->length(), desc.spec->decimals()});
    return fields;
}

const FIELDSPEC* VELLOG::fieldSpec(int pos) const {
    return pos >= 1 && pos <= m_bound.size() ? m_bound.at(pos - 1).get() : nullptr;
}

VELLOG& VELLOG::INIT(const QVariant& file, const QVariant& shared, const QVariant& readOnly,
                     const QVariant& driver) {
    // A Bool argument wins, then a Bool already in LSHAREDMODE; otherwise the exclusive setting
    // decides.
    if (shared.typeId() == QMetaType::Bool)
        LSHAREDMODE = shared;
    else if (LSHAREDMODE.typeId() != QMetaType::Bool)
        LSHAREDMODE = !dbfsettings::exclusive();
    if (readOnly.typeId() == QMetaType::Bool)
        LREADONLYMODE = readOnly.toBool();
    if (driver.typeId() == QMetaType::QString || driver.typeId() == QMetaType::QStringList)
        XDRIVER = driver;

    // Comes before the path is built and the modes are used, so values it sets there still count.
    PREINIT();

    const QString defaultPath = QDir::current().absoluteFilePath(QDir(CDBFPATH).filePath(CNAME));
    QString path = defaultPath;
    bool isDefault = true;
    if (file.typeId() == QMetaType::QString) {
        // Complete the given name: a relative one lies in the current folder,
        // one that ends in a folder separator takes the default file name.
        QString given = file.toString().trimmed();
        // A blank name gives CNAME in the current folder, not in CDBFPATH; logs/ gives CNAME
        // inside logs.
        if (given.isEmpty() || given.endsWith(u'/'))
            given += CNAME;
        path = QDir::current().absoluteFilePath(given);
        // Cleaned paths are compared so that a ./ or doubled separator does not make the default
        // file look like another one.
        isDefault = QDir::cleanPath(path) == QDir::cleanPath(defaultPath);
        if (!isDefault) {
            const QFileInfo info(path);
            CDBFPATH = info.absolutePath() + u'/';
            CNAME = info.fileName();
        }
    }

    // Emptied before opening, so after a failed open fieldSpec() returns null for every position.
    m_bound.clear();
    const bool opened =
        open(path, LSHAREDMODE.toBool() ? OpenMode::Shared : OpenMode::Exclusive, LREADONLYMODE);
    if (opened) {
        // Bind each field description to the field at its position.
        const QList<FieldDesc> descs = FIELDDESC();
        // Binding goes by position, not name. Fields beyond the four descriptions get null, which
        // keeps m_bound as long as the file's field list.
        for (int pos = 1; pos <= fieldCount(); ++pos)
            m_bound.append(pos <= descs.size() ? descs.at(pos - 1).spec : nullptr);
        // NORDER applies to the default file only, and is set before goTop() so that the top is
        // that of the chosen order.
        if (isDefault && NORDER > 0 && NORDER <= orderCount())
            setOrder(NORDER);
        goTop();
    }
    POSTINIT();
    return *this;
}
