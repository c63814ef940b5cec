// How many statements a typed text holds, split where the servers split it:
// at a ";" outside string literals ('...', E'...'), quoted names ("...",
// [...], `...`), comments (-- and /* */, nested) and dollar-quoted bodies
// ($tag$...$tag$). Empty statements (";;", a trailing ";") do not count.
#pragma once

#include <QString>

struct StatementCount {
    int statements = 0;
    bool complete = true; // false: a quote, name or comment is never closed
};

StatementCount countStatements(const QString& text);
