// What the end of a speech-model probe says of its model, read from the wait
// status of real child processes that exit or die as a probe can.
#include "tts/model_probe.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using tts::ProbeVerdict;

struct End {
    const char* name;
    int exit_status;  // used when signal is 0
    int signal;
    ProbeVerdict verdict;
};

// The wait status of a child that ends as `end` says.
int wait_status_of(const End& end)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (end.signal == 0)
            _exit(end.exit_status);
        // A fault signal must not leave a core file behind.
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(end.signal, SIG_DFL);
        if (end.signal == SIGABRT)
            std::abort();
        raise(end.signal);
        _exit(99);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

TEST(ModelProbe, OnlyAnExitOrAFaultJudgesTheModel)
{
    const End ends[] = {
        {"exit 0", 0, 0, ProbeVerdict::loaded},
        {"exit 1 (the library refused)", 1, 0, ProbeVerdict::broken},
        {"exit 2", 2, 0, ProbeVerdict::broken},
        {"exit 255 (the library ended the process)", 255, 0, ProbeVerdict::broken},
        {"SIGSEGV", 0, SIGSEGV, ProbeVerdict::broken},
        {"SIGBUS", 0, SIGBUS, ProbeVerdict::broken},
        {"SIGFPE", 0, SIGFPE, ProbeVerdict::broken},
        {"SIGILL", 0, SIGILL, ProbeVerdict::broken},
        {"abort()", 0, SIGABRT, ProbeVerdict::broken},
        {"SIGKILL (the memory killer)", 0, SIGKILL, ProbeVerdict::undecided},
        {"SIGTERM (a logout)", 0, SIGTERM, ProbeVerdict::undecided},
        {"SIGINT", 0, SIGINT, ProbeVerdict::undecided},
        {"SIGHUP", 0, SIGHUP, ProbeVerdict::undecided},
    };
    for (const End& end : ends) {
        int status = wait_status_of(end);
        if (end.signal == 0)
            ASSERT_TRUE(WIFEXITED(status)) << end.name;
        else
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end.signal) << end.name;
        EXPECT_EQ(tts::probe_verdict(status), end.verdict) << end.name;
    }
}

} // namespace
