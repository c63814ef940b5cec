// The program-wide catalogue of field descriptors (VELTO_FS_...): one class
// per entry, all built from the one table below. Windows create them by name
// (createVeltoFieldSpec) or directly; every instance is new and owned by its user.
#pragma once

#include <QStringList>
#include <memory>

#include "fields/FieldBase.h"

// name, type letter, length, decimals, picture (nullptr: no picture)
#define VELTO_FS_CATALOGUE(X) \
    X(VELTO_FS_DATE, 'D', 8, 0, "99-99-9999") \
    X(VELTO_FS_SEARCHDATE, 'D', 8, 0, "99-99-9999") \
    X(VELTO_FS_LOGIC, 'L', 1, 0, nullptr) \
    X(VELTO_FS_MEMO, 'M', 10, 0, nullptr) \
    X(VELTO_FS_MULTIMEDIA, 'X', 8, 0, nullptr) \
    X(VELTO_FS_C10, 'C', 10, 0, nullptr) \
    X(VELTO_FS_C12, 'C', 12, 0, nullptr) \
    X(VELTO_FS_C15, 'C', 15, 0, nullptr) \
    X(VELTO_FS_C20, 'C', 20, 0, nullptr) \
    X(VELTO_FS_C25, 'C', 25, 0, nullptr) \
    X(VELTO_FS_BA_NAME, 'C', 25, 0, nullptr) \
    X(VELTO_FS_SEARCHNAME, 'C', 30, 0, nullptr) \
    X(VELTO_FS_C40, 'C', 40, 0, nullptr) \
    X(VELTO_FS_C50, 'C', 50, 0, nullptr) \
    X(VELTO_FS_FULLNAME, 'C', 100, 0, nullptr) \
    X(VELTO_FS_C100, 'C', 100, 0, nullptr) \
    X(VELTO_FS_C250, 'C', 250, 0, nullptr) \
    X(VELTO_FS_TIME, 'C', 5, 0, nullptr) \
    X(VELTO_FS_TIME_SECS, 'C', 8, 0, nullptr) \
    X(VELTO_FS_99, 'N', 2, 0, "99") \
    X(VELTO_FS_999, 'N', 3, 0, "999") \
    X(VELTO_FS_999_Z, 'N', 3, 0, "@Z 999") \
    X(VELTO_FS_BEST_N, 'N', 4, 0, "9999") \
    X(VELTO_FS_9999, 'N', 4, 0, "9999") \
    X(VELTO_FS_9_999, 'N', 4, 0, "9,999") \
    X(VELTO_FS_CODE, 'N', 5, 0, "99999") \
    X(VELTO_FS_99999, 'N', 5, 0, "99999") \
    X(VELTO_FS_99_999, 'N', 5, 0, "99,999") \
    X(VELTO_FS_999999, 'N', 6, 0, "999999") \
    X(VELTO_FS_999_999, 'N', 6, 0, "999,999") \
    X(VELTO_FS_ITEMS, 'N', 8, 0, nullptr) \
    X(VELTO_FS_PRICE, 'N', 9, 0, "999,999,999") \
    X(VELTO_FS_999_999_999, 'N', 9, 0, "999,999,999") \
    X(VELTO_FS_NUMERIC_PROTECT, 'N', 10, 0, "xxxxxxxxxx") \
    X(VELTO_FS_SEARCHCODE, 'N', 10, 0, "@B 9999999999") \
    X(VELTO_FS_9_999_999_999, 'N', 10, 0, "9,999,999,999") \
    X(VELTO_FS_Z_9_999_999_999, 'N', 10, 0, "@Z 9,999,999,999") \
    X(VELTO_FS_BA_CODE, 'N', 11, 0, "99999999999") \
    X(VELTO_FS_SQL_ID, 'N', 11, 0, "99999999999") \
    X(VELTO_FS_99_999_999_999, 'N', 11, 0, "99,999,999,999") \
    X(VELTO_FS_INTMONEY, 'N', 12, 0, "999,999,999,999") \
    X(VELTO_FS_05_2, 'N', 5, 2, "99.99") \
    X(VELTO_FS_DISCOUNT, 'N', 6, 2, "999.99") \
    X(VELTO_FS_999_99, 'N', 6, 2, "999.99") \
    X(VELTO_FS_06_2, 'N', 6, 2, "999.99") \
    X(VELTO_FS_PERCENT, 'N', 6, 2, "999.99 %") \
    X(VELTO_FS_PERCENT_STRICT, 'N', 6, 2, "999.99") \
    X(VELTO_FS_07_2, 'N', 7, 2, "9,999.99") \
    X(VELTO_FS_9999_99, 'N', 7, 2, "9999.99") \
    X(VELTO_FS_9999_99_Z, 'N', 7, 2, "@Z9999.99") \
    X(VELTO_FS_08_1, 'N', 8, 1, "999,999.9") \
    X(VELTO_FS_08_2, 'N', 8, 2, "99,999.99") \
    X(VELTO_FS_TOTAL_TIME, 'N', 8, 2, nullptr) \
    X(VELTO_FS_09_2, 'N', 9, 2, "999,999.99") \
    X(VELTO_FS_EURO, 'N', 9, 2, "9,999,999.99") \
    X(VELTO_FS_QUANTITY_DEC_2, 'N', 9, 2, "999999.99") \
    X(VELTO_FS_10_2, 'N', 10, 2, "9,999,999.99") \
    X(VELTO_FS_10_3, 'N', 10, 3, "999,999.999") \
    X(VELTO_FS_QUANTITY, 'N', 10, 3, nullptr) \
    X(VELTO_FS_11_2, 'N', 11, 2, "99,999,999.99") \
    X(VELTO_FS_12_2, 'N', 12, 2, "999,999,999.99") \
    X(VELTO_FS_12_4, 'N', 12, 4, "9,999,999.9999") \
    X(VELTO_FS_13_2, 'N', 13, 2, "9,999,999,999.99") \
    X(VELTO_FS_13_4, 'N', 13, 4, "99,999,999.9999") \
    X(VELTO_FS_13_6, 'N', 13, 6, "999,999.999999") \
    X(VELTO_FS_TOTALVOLUME, 'N', 13, 3, "999,999,999.999") \
    X(VELTO_FS_14_2, 'N', 14, 2, "99,999,999,999.99") \
    X(VELTO_FS_15_2, 'N', 15, 2, "999,999,999,999.99") \
    X(VELTO_FS_MONEY, 'N', 15, 2, "999,999,999,999.99") \
    X(VELTO_FS_15_3, 'N', 15, 3, "99,999,999,999.999") \

// A catalogue entry's settings; every class of the catalogue applies its own.
struct VeltoFieldSpecDef {
    const char* name;
    char type;
    int length;
    int decimals;
    const char* picture;
};

// Base of the catalogue classes: the settings come from the entry's row.
class VeltoCatalogueSpec : public FIELDSPEC {
protected:
    explicit VeltoCatalogueSpec(const VeltoFieldSpecDef& def);
};

#define VELTO_FS_DECLARE(Name, Type, Length, Decimals, Picture)                                    \
    class Name : public VeltoCatalogueSpec {                                                       \
    public:                                                                                        \
        Name();                                                                                    \
    };
VELTO_FS_CATALOGUE(VELTO_FS_DECLARE)
#undef VELTO_FS_DECLARE

// Every entry of the catalogue, in catalogue order.
const QList<VeltoFieldSpecDef>& veltoFieldSpecCatalogue();
// A new instance of the catalogue class of that name (case ignored); nullptr when
// the name is not in the catalogue.
std::unique_ptr<FIELDSPEC> createVeltoFieldSpec(const QString& name);
