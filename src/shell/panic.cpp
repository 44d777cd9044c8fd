#include "shell/panic.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace shell {
namespace {

std::mutex hook_mutex;
PanicHook installed_hook;

std::string thread_name()
{
    // The main thread keeps the process's name, which ps and pgrep look for.
    if (gettid() == getpid())
        return "main";
    char name[32] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0')
        return "<unnamed>";
    return name;
}

void fatal_signal(int sig)
{
    // Only async-signal-safe calls here: write the report, then die by the signal.
    char buf[96];
    const char* name = sigabbrev_np(sig);
    int n = snprintf(buf, sizeof buf, "fatal signal %d (SIG%s): the process ends\n", sig, name ? name : "?");
    if (n > 0)
        (void)!write(STDERR_FILENO, buf, static_cast<size_t>(n));
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

std::string Location::to_string() const
{
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

void panic(std::string message, std::source_location where)
{
    throw Panic(std::move(message), Location::from(where));
}

void set_panic_hook(PanicHook hook)
{
    std::lock_guard lock(hook_mutex);
    installed_hook = std::move(hook);
}

void report_panic(const std::string& message, const Location& where)
{
    PanicHook hook;
    {
        std::lock_guard lock(hook_mutex);
        hook = installed_hook;
    }
    if (hook) {
        try {
            hook(message, where);
        } catch (...) {
            // The report below must still be printed.
        }
    }
    std::fprintf(stderr, "thread '%s' panicked at %s:\n%s\n", thread_name().c_str(), where.to_string().c_str(),
                 message.c_str());
    std::fflush(stderr);
}

bool run_guarded(const std::function<void()>& fn, std::source_location site)
{
    try {
        fn();
        return true;
    } catch (const Panic& p) {
        report_panic(p.what(), p.where());
    } catch (const std::exception& e) {
        report_panic(e.what(), Location::from(site));
    } catch (...) {
        report_panic("a value that is not an exception was thrown", Location::from(site));
    }
    return false;
}

void run_guarded_on_main(const std::function<void()>& fn, std::source_location site)
{
    if (!run_guarded(fn, site))
        std::_Exit(101);
}

void install_fatal_signal_handlers()
{
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction sa {};
        sa.sa_handler = fatal_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

} // namespace shell
