#include "platform/postgres/PqLibrary.h"

namespace pqapi {

LOADED_LIBRARY_TABLE(Functions, "libpq.so.5", TOLVARIN_PQ_FUNCTIONS)

} // namespace pqapi
