#pragma once

// A save made for real in a child process whose files cannot grow past a
// limit: the kernel refuses the write past it (EFBIG) as a full disk refuses
// one (ENOSPC), with no root and no small file system needed. SIGXFSZ is
// ignored, so that the write fails instead of the signal ending the child.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pktest {

enum class ChildSave { Refused, ReportedSuccess, Broke };

// Runs save in a child under a file size limit of limit bytes. save returns
// whether the save reported a failure the way its caller expects (the right
// message, no success); a child that crashes or hangs is Broke.
inline ChildSave saveUnderFileSizeLimit(rlim_t limit, const std::function<bool()> &save)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return ChildSave::Broke;
    }
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
            ::_exit(3);
        ::alarm(60);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return ChildSave::Broke;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return ChildSave::Broke;
    return WEXITSTATUS(status) == 0 ? ChildSave::Refused : ChildSave::ReportedSuccess;
}

} // namespace pktest
