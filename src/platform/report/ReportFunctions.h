// The table of functions that expressions call by name besides the built-in
// ones: each with its parameter count (the most arguments it takes; a call may
// pass fewer, the missing ones are absent from the list). The program's own
// modules register theirs where they are defined, before any report runs.
//
//   report::registerFunction("RPGETFYLO", 1, [](const QVariantList& a) { ... });
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace report {

using Function = std::function<QVariant(const QVariantList& args)>;

struct FunctionEntry {
    int parameterCount = 0;
    Function function;
};

// Adds a function under its upper-cased name; a second registration of the
// same name, or of a built-in name, is refused.
bool registerFunction(const QString& name, int parameterCount, Function function);
// The registered function of that name (case ignored), or nullptr.
const FunctionEntry* findFunction(const QString& name);

} // namespace report
