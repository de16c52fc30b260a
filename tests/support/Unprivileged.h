// Running part of a test as a user the system may refuse: a forked child that, when the tests run as root
// (who may read anything), first becomes the unprivileged user "nobody" (65534), so that a file or folder
// whose permissions forbid reading is refused as a player's game would find it. The child reports through a
// pipe: an empty report is a pass, anything else says what failed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildExit.h"

namespace unprivileged {

constexpr uid_t kNobody = 65534;

struct ChildReport {
    enum End { kDone, kNoRights, kFailed } fEnd = kFailed; // kNoRights: root's rights could not be dropped
    std::string fText;                                       // the body's report when kDone
};

inline ChildReport ReportFromUnprivilegedChild(const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        std::string report;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            childexit::ExitChild(3);
        report = body();
        const char* data = report.data();
        size_t left = report.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], data, left);
            if (n <= 0) break;
            data += n;
            left -= size_t(n);
        }
        close(fds[1]);
        childexit::ExitChild(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return {ChildReport::kNoRights, {}};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {ChildReport::kDone, report};
}

} // namespace unprivileged

// Runs the body (a callable returning its report) as described above and expects an empty report; skips
// where root's rights cannot be dropped.
#define TV_EXPECT_PASSES_UNPRIVILEGED(...)                                                                   \
    do {                                                                                                     \
        const unprivileged::ChildReport report_ = unprivileged::ReportFromUnprivilegedChild(__VA_ARGS__);   \
        if (report_.fEnd == unprivileged::ChildReport::kNoRights)                                           \
            GTEST_SKIP() << "the tests run as root, whose rights could not be dropped";                      \
        ASSERT_EQ(report_.fEnd, unprivileged::ChildReport::kDone) << "the child did not end normally";       \
        EXPECT_EQ(report_.fText, "");                                                                        \
    } while (false)
