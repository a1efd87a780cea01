/*
 * Opens a shared library on demand by trying each given name with dlopen, once per object under
 * std::call_once, so concurrent first callers wait for one attempt and then all read the same
 * handle_. symbol() goes through handle(), so a lookup is what triggers the open, and modulePaths
 * builds the name list for the program's own modules.
 */
#include "core/LazyLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <dlfcn.h>

LazyLibrary::LazyLibrary(std::vector<std::string> names, const QLoggingCategory &log, LibraryNeed need)
    : names_(std::move(names)), log_(log), need_(std::move(need))
{
}

std::vector<std::string> LazyLibrary::modulePaths(const char *fileName, const char *buildFolder, const char *buildTree)
{
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    std::vector<std::string> paths;
    if (programFolder.isEmpty())
        return paths;
    // A relative modules folder is joined to the program's folder; an absolute one is used as it
    // stands.
    const std::string modules = VELLORO_MODULES_FROM_PROGRAM;
    const std::string folder =
        modules.starts_with('/') ? modules : QFile::encodeName(programFolder).toStdString() + '/' + modules;
    paths.push_back(folder + '/' + fileName);
    const QString tree = QFileInfo(QFile::decodeName(buildTree)).canonicalFilePath();
    // Appending '/' stops a sibling folder that merely starts with the tree's name from matching.
    if (!tree.isEmpty() && programFolder.startsWith(tree + QLatin1Char('/')))
        paths.push_back(std::string(buildFolder) + '/' + fileName);
    return paths;
}

void *LazyLibrary::handle()
{
    std::call_once(opened_, [this] {
        QStringList errors;
        for (const std::string &name : names_) {
            handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                openedName_ = name;
                return;
            }
            // Each name that fails adds its dlerror text, so the single warning says why every
            // name failed.
            errors << QString::fromLocal8Bit(::dlerror());
        }
        if (errors.isEmpty())
            errors << QStringLiteral("no place to look for it");
        qCWarning(log_).noquote() << "a library the program needs cannot be loaded:"
                                  << errors.join(QLatin1String("; "));
        if (!need_.file.isEmpty())
            MissingLibraries::instance().report(need_);
    });
    return handle_;
}

void *LazyLibrary::symbol(const char *name)
{
    void *library = handle();
    if (!library)
        return nullptr;
    ::dlerror();
    void *address = ::dlsym(library, name);
    if (!address)
        qCWarning(log_) << "the library" << openedName_.c_str() << "has no" << name;
    return address;
}
