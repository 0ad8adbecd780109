// Preloaded into paike-cli by the save tests, it stands in for a disk that
// behaves as no local test disk can be made to:
//   PK_FAIL_RENAME_TO=LEAF    a rename or link onto a file named LEAF is
//                             refused (EPERM), as a sticky folder refuses it;
//   PK_FAIL_RENAME_FROM=PART  a rename from a file whose name holds PART is
//                             refused (EPERM);
//   PK_ALIAS_OF=LEAF, PK_ALIAS_NAME=ALIAS
//                             once a file named LEAF is put in place, ALIAS
//                             beside it names it too, as a disk that ignores
//                             case shows one file under two spellings.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const char *leafOf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool named(const char *variable, const char *path)
{
    const char *v = std::getenv(variable);
    return v && *v && path && std::strcmp(leafOf(path), v) == 0;
}

bool holds(const char *variable, const char *path)
{
    const char *v = std::getenv(variable);
    return v && *v && path && std::strstr(leafOf(path), v);
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void aliasOnce(const char *to)
{
    static bool done = false;
    const char *alias = std::getenv("PK_ALIAS_NAME");
    if (done || !alias || !named("PK_ALIAS_OF", to))
        return;
    done = true;
    std::string name(to);
    const std::string::size_type slash = name.rfind('/');
    name = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + alias;
    static const auto linkAt = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    const int saved = errno;
    linkAt(AT_FDCWD, to, AT_FDCWD, name.c_str(), 0);
    errno = saved;
}

bool refused(const char *from, const char *to)
{
    if (named("PK_FAIL_RENAME_TO", to) || holds("PK_FAIL_RENAME_FROM", from)) {
        errno = EPERM;
        return true;
    }
    return false;
}

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    if (refused(from, to))
        return -1;
    const int r = next(from, to);
    if (r == 0)
        aliasOnce(to);
    return r;
}

extern "C" int renameat(int fromFd, const char *from, int toFd, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    if (refused(from, to))
        return -1;
    const int r = next(fromFd, from, toFd, to);
    if (r == 0)
        aliasOnce(to);
    return r;
}

extern "C" int renameat2(int fromFd, const char *from, int toFd, const char *to, unsigned flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (refused(from, to))
        return -1;
    const int r = next(fromFd, from, toFd, to, flags);
    if (r == 0)
        aliasOnce(to);
    return r;
}

extern "C" int linkat(int fromFd, const char *from, int toFd, const char *to, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (named("PK_FAIL_RENAME_TO", to)) {
        errno = EPERM;
        return -1;
    }
    const int r = next(fromFd, from, toFd, to, flags);
    if (r == 0)
        aliasOnce(to);
    return r;
}
