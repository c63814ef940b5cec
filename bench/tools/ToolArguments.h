// The command line of a tool program, read strictly: the options it knows
// (each taking a value or not) anywhere in it, and the other words in their
// order. An option it does not know, or one without its value, is refused:
// the tool prints its usage and ends with 2 before anything is opened or
// made; --help (or -h) prints the usage and ends with 0. Which words a tool
// takes it checks itself, and tells its usage the same way when they do not fit.
#pragma once

#include <QMap>
#include <QStringList>

#include <cstdio>
#include <optional>

class ToolArguments {
public:
    // `arguments` after the program's own name; `valued` the options that
    // take a value ("--data-source"), `flags` those that take none.
    ToolArguments(const QStringList& arguments, const QStringList& valued, const QStringList& flags = {})
    {
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments.at(i);
            if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
                m_help = true;
            } else if (valued.contains(argument)) {
                if (i + 1 >= arguments.size())
                    m_complete = false;
                else
                    m_values.insert(argument, arguments.at(++i));
            } else if (flags.contains(argument)) {
                m_values.insert(argument, QString());
            } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1 && !isNumber(argument)) {
                m_complete = false; // an option it does not know
            } else {
                words << argument;
            }
        }
    }

    bool has(const QString& option) const { return m_values.contains(option); }
    QString value(const QString& option, const QString& fallback = QString()) const
    {
        return m_values.value(option, fallback);
    }
    // The option's value as a whole number of at least `least`; nothing when
    // it is not one (the caller tells its usage), `fallback` when not given.
    std::optional<qint64> number(const QString& option, qint64 fallback, qint64 least = 1) const
    {
        if (!has(option))
            return fallback;
        return numberOf(value(option), least);
    }
    static std::optional<qint64> numberOf(const QString& text, qint64 least = 1)
    {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        return ok && n >= least ? std::optional<qint64>(n) : std::nullopt;
    }

    // The exit code when the tool goes no further: 2 for a line it refuses
    // (the usage on the error output), 0 for --help (the usage on the
    // standard output); nothing when the line is whole.
    std::optional<int> refused(const char* usage) const
    {
        if (!m_complete) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return 2;
        }
        if (m_help) {
            std::printf("usage: %s\n", usage);
            return 0;
        }
        return std::nullopt;
    }

    QStringList words;

private:
    static bool isNumber(const QString& text)
    {
        bool ok = false;
        text.toDouble(&ok);
        return ok;
    }

    QMap<QString, QString> m_values;
    bool m_complete = true;
    bool m_help = false;
};

// Prints "usage: ..." on the error output; the tool then ends with 2.
inline int toolUsage(const char* usage)
{
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
}
