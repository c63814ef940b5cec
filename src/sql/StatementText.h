// How many statements a typed text holds, split where the server splits it:
// at a ";" outside string literals, quoted names and comments as that server
// reads them (StatementSyntax, from the dialect). Empty statements (";;", a
// trailing ";") do not count.
#pragma once

#include <QString>

// What a server takes as quoted or commented out.
struct StatementSyntax {
    bool dollarQuotes = false;   // $tag$ ... $tag$, the tag a name or nothing (PostgreSQL)
    bool escapeStrings = false;  // E'...' with backslash escapes (PostgreSQL)
    bool bracketNames = false;   // [...] and `...` names (SQLite)
    bool nestedComments = false; // /* /* */ */ closes at the second "*/" (PostgreSQL)
};

struct StatementCount {
    int statements = 0;
    bool complete = true; // false: a quote, name or comment is never closed
};

StatementCount countStatements(const QString& text, const StatementSyntax& syntax);
