#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks that need a process of their own: permissions, which do not bind the superuser the
// tests run as, are checked by an ordinary user (uid and gid 65534, as the system's nobody);
// limits set for one check must not outlive it.
namespace child {

constexpr uid_t OrdinaryUser = 65534;

// Gives the folder and everything under it (links themselves, not what they lead to) to the
// ordinary user, so that their own permission bits decide what that user may do there. The
// folders above it must let that user in (a TempDrive under /tmp does).
inline void giveToOrdinaryUser(const std::filesystem::path &dir) {
    if (::geteuid() != 0) return; // an ordinary user already
    namespace fs = std::filesystem;
    auto give = [](const fs::path &p) {
        if (::lchown(p.c_str(), OrdinaryUser, OrdinaryUser) != 0)
            ADD_FAILURE() << "cannot give " << p << " to uid " << OrdinaryUser;
    };
    give(dir);
    for (auto &e : fs::recursive_directory_iterator(dir))
        give(e.path());
}

struct Run {
    enum Outcome { Held, Failed, CannotRun } outcome = CannotRun;
    std::string why; // for Failed and CannotRun
};

// Runs `checks` (GoogleTest expectations) in a child process, as the ordinary user when
// `ordinary` is set, and says whether they held. The child's failures are printed where they
// happen; the child ends without running anything of the tests after it.
inline Run run(const std::function<void()> &checks, bool ordinary = true) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {Run::CannotRun, "fork failed"};
    if (pid == 0) {
        if (ordinary && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUser) != 0 ||
             ::setuid(OrdinaryUser) != 0))
            ::_exit(3);
        try {
            checks();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "thrown in the child: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "thrown in the child";
        }
        std::fflush(nullptr);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return {Run::Failed, "the child was lost"};
    if (WIFSIGNALED(status))
        return {Run::Failed, "the child ended by signal " + std::to_string(WTERMSIG(status))};
    switch (WEXITSTATUS(status)) {
    case 0:
        return {Run::Held, ""};
    case 3:
        return {Run::CannotRun, "the child cannot become uid " + std::to_string(OrdinaryUser) +
                                    " (no right to change its user here)"};
    default:
        return {Run::Failed, "the checks in the child failed (above)"};
    }
}

} // namespace child

// The checks in a child (see child::run); the test is skipped, saying why, when no child can
// become the ordinary user.
#define EXPECT_HOLDS_IN_CHILD(ordinary, ...)                                                       \
    do {                                                                                           \
        const child::Run childRun_ = child::run(__VA_ARGS__, ordinary);                            \
        if (childRun_.outcome == child::Run::CannotRun) GTEST_SKIP() << childRun_.why;             \
        EXPECT_EQ(childRun_.outcome, child::Run::Held) << childRun_.why;                           \
    } while (false)
