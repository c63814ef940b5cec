// The command line of a tool program: `--data-source NAME` anywhere in it
// (TOLVARIN, the program's own, when not given), the words that name what to
// open in their order, and the usage told when the words name nothing.
#pragma once

#include <QStringList>

#include <cstdio>

struct ToolArguments {
    QString dataSource = QStringLiteral("TOLVARIN");
    QStringList words;
    bool complete = true; // false for a --data-source without its name
};

// The arguments after the program's own name.
inline ToolArguments toolArguments(const QStringList& arguments)
{
    ToolArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) != QLatin1String("--data-source")) {
            parsed.words << arguments.at(i);
            continue;
        }
        if (i + 1 >= arguments.size())
            parsed.complete = false;
        else
            parsed.dataSource = arguments.at(++i);
    }
    return parsed;
}

// Prints "usage: ..." on the error output; the tool then ends with 2.
inline int toolUsage(const char* usage)
{
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
}
