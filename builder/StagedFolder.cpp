#include "builder/StagedFolder.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Clears what would keep an entry, or the entries of a folder, from being
        removed by its owner, at or below the given path. Links are never followed.
    */
    void makeRemovable (const std::string& path, int depth = 0)
    {
        struct stat info;

        if (depth > 256 || ::lstat (path.c_str(), &info) != 0)
            return;

       #if JUCE_MAC || JUCE_BSD
        // Cleared first: an immutable folder's mode cannot be changed either.
        const auto lockingFlags = UF_IMMUTABLE | UF_APPEND;

        if ((info.st_flags & lockingFlags) != 0)
        {
           #if JUCE_MAC
            ::lchflags (path.c_str(), info.st_flags & ~lockingFlags);
           #else
            ::chflagsat (AT_FDCWD, path.c_str(), info.st_flags & ~lockingFlags, AT_SYMLINK_NOFOLLOW);
           #endif
        }
       #endif

        if (! S_ISDIR (info.st_mode))
            return;

        if ((info.st_mode & S_IRWXU) != S_IRWXU)
            ::chmod (path.c_str(), (info.st_mode & 07777) | S_IRWXU);

        if (auto* folder = ::opendir (path.c_str()))
        {
            while (auto* entry = ::readdir (folder))
            {
                const std::string name (entry->d_name);

                if (name != "." && name != "..")
                    makeRemovable (path + "/" + name, depth + 1);
            }

            ::closedir (folder);
        }
    }
}

bool removeStagedFolder (const juce::File& folder)
{
    makeRemovable (folder.getFullPathName().toStdString());
    folder.deleteRecursively();

    struct stat info;
    return ::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool holdsLeftovers (const juce::File& folder)
{
    const auto path = folder.getFullPathName().toStdString();
    struct stat info;

    if (::lstat (path.c_str(), &info) != 0)
        return errno != ENOENT && errno != ENOTDIR;

    if (! S_ISDIR (info.st_mode))
        return true;

    auto* dir = ::opendir (path.c_str());

    if (dir == nullptr)
        return true;

    bool found = false;

    for (;;)
    {
        errno = 0;
        auto* entry = ::readdir (dir);

        if (entry == nullptr)
        {
            found = errno != 0;   // a folder that cannot be read to its end is not known to be empty
            break;
        }

        if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
        {
            found = true;
            break;
        }
    }

    ::closedir (dir);
    return found;
}
