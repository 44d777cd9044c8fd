#include "shell/panic.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

constexpr size_t kSignalStackSize = 64 * 1024;

// The fatal-signal handler runs on a stack of its own: a thread that overflowed
// its stack has no room left to run anything. Every thread that runs guarded
// work gets one on its first task; it is given back when the thread ends.
class SignalStack {
public:
    SignalStack()
    {
        stack_t current{};
        // A stack that someone else gave this thread stays in place.
        if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
            return;
        long wanted = sysconf(_SC_SIGSTKSZ);
        size_t size = std::max(kSignalStackSize, wanted > 0 ? static_cast<size_t>(wanted) : 0);
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t own{};
        own.ss_sp = memory;
        own.ss_size = size;
        if (sigaltstack(&own, nullptr) != 0) {
            munmap(memory, size);
            return;
        }
        memory_ = memory;
        size_ = size;
    }
    ~SignalStack()
    {
        if (!memory_)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        if (sigaltstack(&off, nullptr) == 0)
            munmap(memory_, size_);
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

private:
    void* memory_ = nullptr;
    size_t size_ = 0;
};

void give_thread_a_signal_stack()
{
    thread_local SignalStack stack;
}

// A report built in place: no allocation, no lock, no stdio, so that it is
// safe inside a signal handler.
class SignalSafeLine {
public:
    void add(const char* text)
    {
        while (*text && length_ < sizeof text_)
            text_[length_++] = *text++;
    }
    void add_number(unsigned value)
    {
        char digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && length_ < sizeof text_)
            text_[length_++] = digits[--count];
    }
    void write_to(int fd) const
    {
        size_t written = 0;
        while (written < length_) {
            ssize_t n = write(fd, text_ + written, length_ - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            written += static_cast<size_t>(n);
        }
    }

private:
    char text_[160];
    size_t length_ = 0;
};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* fatal_signal_name(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

void fatal_signal(int sig)
{
    // The kernel's name of the thread; a plain system call, unlike pthread_getname_np.
    char thread[17] = {};
    if (prctl(PR_GET_NAME, thread) != 0 || thread[0] == '\0')
        std::copy_n("<unnamed>", 10, thread);
    SignalSafeLine line;
    line.add("fatal signal ");
    line.add_number(static_cast<unsigned>(sig));
    line.add(" (");
    line.add(fatal_signal_name(sig));
    line.add(") on thread '");
    line.add(thread);
    line.add("': the process ends\n");
    line.write_to(STDERR_FILENO);
    // Back to the default action (another library's handler may have called
    // this one): the signal, raised again, ends the process.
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

std::optional<std::string> run_reporting_panic(const std::function<void()>& fn, std::source_location site)
{
    give_thread_a_signal_stack();
    try {
        fn();
        return std::nullopt;
    } catch (const Panic& p) {
        report_panic(p.what(), p.where());
        return p.what();
    } catch (const std::exception& e) {
        report_panic(e.what(), Location::from(site));
        return e.what();
    } catch (...) {
        std::string message = "a value that is not an exception was thrown";
        report_panic(message, Location::from(site));
        return message;
    }
}

bool run_guarded(const std::function<void()>& fn, std::source_location site)
{
    return !run_reporting_panic(fn, site);
}

void run_guarded_on_main(const std::function<void()>& fn, std::source_location site)
{
    if (!run_guarded(fn, site))
        std::_Exit(101);
}

void install_fatal_signal_handlers()
{
    give_thread_a_signal_stack();
    for (int sig : kFatalSignals) {
        struct sigaction sa {};
        sa.sa_handler = fatal_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigaction(sig, &sa, nullptr);
    }
}

void keep_fatal_signal_handlers_on_signal_stack()
{
    for (int sig : kFatalSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) != 0 || (current.sa_flags & SA_ONSTACK))
            continue;
        if (!(current.sa_flags & SA_SIGINFO) && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN))
            continue;
        current.sa_flags |= SA_ONSTACK;
        sigaction(sig, &current, nullptr);
    }
}

} // namespace shell
