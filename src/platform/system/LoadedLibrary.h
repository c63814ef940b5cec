// A shared library opened when the program first needs it (dlopen) rather than
// with the program: a library most runs never use costs every start-up its
// loading, its relocations and its pages, and so do the libraries it brings.
// The library stays loaded for the rest of the process.
//
// A library's functions are kept in a table of pointers, each of the type the
// library's own header declares, resolved together: the table is there only
// when every function is, so code past the check calls through it freely.
//
//   #define ZIP_FUNCTIONS(F) F(zip_open) F(zip_close)
//   struct ZipFunctions { ZIP_FUNCTIONS(LOADED_LIBRARY_POINTER) };
//   LOADED_LIBRARY_TABLE(ZipFunctions, "libzip.so.4", ZIP_FUNCTIONS)   (in the .cpp)
#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

class LoadedLibrary {
public:
    // `soname`: a library's name for the loader, or a module's full path.
    explicit LoadedLibrary(QByteArray soname) : m_soname(std::move(soname)) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The library's symbol `name`; nullptr when the library cannot be loaded
    // or has no such symbol (the reason in error()).
    void* symbol(const char* name);
    template <class F> bool resolve(const char* name, F& function)
    {
        function = reinterpret_cast<F>(symbol(name));
        return function != nullptr;
    }
    // Why the library or one of its functions is missing, in the words the
    // program set with setMissingText(); empty when nothing is missing.
    QString error();
    const char* soname() const { return m_soname.constData(); }

    // A module of the program's own, built beside it: its full path.
    static QByteArray besideProgram(const char* fileName);

    // How a missing library is told to the user: `reason` is the loader's own
    // (English) account. Without a text set, the reason alone.
    using MissingText = QString (*)(const QString& soname, const QString& reason);
    static void setMissingText(MissingText text);

private:
    QByteArray m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::mutex m_errorLock;
    QString m_error;
};

// The function a module of ours exports to hand over what it implements.
#define LOADED_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

// A member of a table of functions: `name`, of the type its header declares.
#define LOADED_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
// Resolves the member `name` of `table` from `library` (in a chain of &&).
#define LOADED_LIBRARY_RESOLVE(name) &&library.resolve(#name, table.name)

// Defines, in a library's namespace, the functions its header declares:
//   const Table* load();    the table, loaded with the first call; nullptr when
//                           the library or a function is missing
//   const Table& fn();      the table, once load() has given it
//   QString loadError();    why load() gave nullptr
#define LOADED_LIBRARY_TABLE(Table, soname, FUNCTIONS)                                          \
    LoadedLibrary& theLibrary()                                                                \
    {                                                                                          \
        static LoadedLibrary loaded(soname);                                                   \
        return loaded;                                                                         \
    }                                                                                          \
    const Table* load()                                                                        \
    {                                                                                          \
        static const Table* const loaded = []() -> const Table* {                              \
            static Table table;                                                                \
            LoadedLibrary& library = theLibrary();                                             \
            return (true FUNCTIONS(LOADED_LIBRARY_RESOLVE)) ? &table : nullptr;                \
        }();                                                                                   \
        return loaded;                                                                         \
    }                                                                                          \
    const Table& fn()                                                                          \
    {                                                                                          \
        return *load();                                                                        \
    }                                                                                          \
    QString loadError()                                                                        \
    {                                                                                          \
        return theLibrary().error();                                                           \
    }
