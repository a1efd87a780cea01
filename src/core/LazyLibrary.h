#pragma once

#include "core/MissingLibraries.h"

#include <mutex>
#include <string>
#include <vector>

class QLoggingCategory;

// A shared library that the program opens on its first use rather than at start-up: the sound server's client,
// the MP3 decoder and encoder, the sound-file library and the program's own modules (the tag reader, the skin
// drawing reader) cost start-up time and memory, yet each is needed only from some later moment on: a song that
// opens, a conversion that runs, a picture wanted at a size the build did not draw.
//
// The library is opened once, on the first call that needs it (RTLD_NOW | RTLD_LOCAL, so that nothing of it
// resolves lazily later or mixes with the program's own names), and stays open for the life of the program.
// When it cannot be opened, or lacks a function, the program goes on: the call that needed it fails the way the
// library itself reports a failure, and the log of the part that opens it says why, once. A library that the user
// can install on its own (a component's library, not one of the program's modules) is also reported, once, to
// MissingLibraries, from which the program tells the user what to install.
class LazyLibrary
{
public:
    // `names` are tried in order as given to dlopen: a versioned soname, or the path of a file. A library or a
    // function that cannot be had is told in `log`, the category of the part of the program that needs it.
    // `need`, when it names a file, is what MissingLibraries is told when none of the names opens.
    LazyLibrary(std::vector<std::string> names, const QLoggingCategory &log, LibraryNeed need = {});
    ~LazyLibrary() = default;

    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    // Where a module of the program's own (`fileName`) is looked for: in the program's private library folder,
    // found from the running program's folder as it is installed (bin/ and lib/<triplet>/velloro/ under one prefix,
    // whichever), and then in `buildFolder`, where it was built, where the program, its tests and its benchmarks
    // find it when they run from the build tree `buildTree`. The build folder is taken only by a program that runs
    // from inside that build tree: an installed program never loads code from a path that existed on the machine
    // it was built on.
    static std::vector<std::string> modulePaths(const char *fileName, const char *buildFolder, const char *buildTree);

    // The library, opened on the first call; nullptr when none of the names opens.
    void *handle();
    // The address of the exported symbol, or nullptr when the library is missing or lacks it. Each call looks
    // it up again: callers keep what they get.
    void *symbol(const char *name);

    template <typename Function> Function function(const char *name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    std::vector<std::string> names_;
    const QLoggingCategory &log_;
    LibraryNeed need_;
    std::once_flag opened_;
    void *handle_ = nullptr;
    std::string openedName_;
};

#define VELLORO_LAZY_TEXT(name) #name
// The name a function is exported under: a header may map a function's name to another with a macro (libmpg123
// appends a suffix to its offset-taking functions when large files are asked for), and the expanded name is the
// one the library exports.
#define VELLORO_LAZY_NAME(name) VELLORO_LAZY_TEXT(name)

// The body of a function that forwards to `name` in `library`: the first call looks the function up, later calls
// go straight to it. `failure` is what the call returns when the function cannot be had; left empty for a
// function that returns nothing.
#define VELLORO_LAZY_BODY(library, failure, name, args)                                                                \
    static const auto real = (library).function<decltype(&name)>(VELLORO_LAZY_NAME(name));                             \
    if (!real)                                                                                                         \
        return failure;                                                                                                \
    return real args;

// Defines the library function `name`, declared by the library's own header, as a forwarder into `library`.
#define VELLORO_LAZY(library, failure, result, name, params, args)                                                     \
    extern "C" result name params                                                                                      \
    {                                                                                                                  \
        VELLORO_LAZY_BODY(library, failure, name, args)                                                                \
    }
