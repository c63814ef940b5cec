// A filter written against a table, bound to that table so that the DBF layer
// can evaluate it for each row it considers. The filter is a C++ predicate;
// no filter text is ever compiled.
#pragma once

#include <functional>

#include "platform/dbf/DbfTable.h"

class VELTOFILTERBLOCK {
public:
    using Block = std::function<bool(const DBSERVER&)>;

    // Binds `block` to `server` (not owned); an empty block accepts every row.
    VELTOFILTERBLOCK(const DBSERVER* server, Block block)
        : ODATASERVER(server), BBLOCKEXPRESSION(std::move(block)) {}
    ~VELTOFILTERBLOCK() { AXIT(); }
    VELTOFILTERBLOCK(const VELTOFILTERBLOCK&) = default;
    VELTOFILTERBLOCK& operator=(const VELTOFILTERBLOCK&) = default;

    // The block's answer for the current row of the bound table; after DESTROY
    // (no table any more) no row passes.
    bool EVAL() const
    {
        if (!ODATASERVER)
            return false;
        return BBLOCKEXPRESSION ? BBLOCKEXPRESSION(*ODATASERVER) : true;
    }
    // The DBF layer hands the table it filters; the bound table is the one used.
    bool operator()(const DBSERVER&) const { return EVAL(); }

    void DESTROY()
    {
        ODATASERVER = nullptr;
        BBLOCKEXPRESSION = nullptr;
    }
    void AXIT() { DESTROY(); }

    const DBSERVER* dataServer() const { return ODATASERVER; }

private:
    const DBSERVER* ODATASERVER;
    Block BBLOCKEXPRESSION;
};
