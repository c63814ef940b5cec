/*
 * Loads libpq as a table of function pointers and opens connections through it, building the
 * paired keyword and value arrays that PQconnectdbParams reads.
 */
#include "platform/postgres/PqLibrary.h"

#include <QByteArrayList>
#include <vector>

namespace pqapi {

LOADED_LIBRARY_TABLE(Functions, "libpq.so.5", TOLVARIN_PQ_FUNCTIONS)

PGconn* connect(const Options& options, const QList<QPair<QString, QString>>& further)
{
    QByteArrayList values;
    QByteArrayList furtherKeys;
    std::vector<const char*> keys;
    for (const auto& [key, value] : options)
        if (!value.isEmpty()) {
            keys.push_back(key);
            values << value.toUtf8();
        }
    for (const auto& [key, value] : further)
        if (!value.isEmpty()) {
            furtherKeys << key.toUtf8();
            values << value.toUtf8();
        }
    // Pointers are taken once the lists are complete; furtherKeys and values own the bytes until
    // the call returns. Both were filled in the same order, so keyword n belongs to value n.
    for (const QByteArray& key : furtherKeys)
        keys.push_back(key.constData());
    std::vector<const char*> valuePointers;
    for (const QByteArray& value : values)
        valuePointers.push_back(value.constData());
    keys.push_back(nullptr);
    valuePointers.push_back(nullptr);
    return fn().PQconnectdbParams(keys.data(), valuePointers.data(), 0);
}

} // namespace pqapi
