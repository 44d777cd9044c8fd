// Panics: unexpected internal failures. panic() throws a Panic that carries
// its source location; run_guarded() catches anything escaping a task or
// thread, hands it to the installed hook (usage analytics) and prints the
// standard report, so only that task or thread ends. On the GUI thread a panic
// ends the process. Fatal signals print a report and end the process.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace shell {

struct Location {
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;

    static Location from(const std::source_location& l)
    {
        return Location{l.file_name(), l.line(), l.column()};
    }
    std::string to_string() const;
};

class Panic : public std::runtime_error {
public:
    Panic(std::string message, Location where)
        : std::runtime_error(std::move(message)), where_(std::move(where))
    {
    }
    const Location& where() const { return where_; }

private:
    Location where_;
};

[[noreturn]] void panic(std::string message, std::source_location where = std::source_location::current());

// Called on the panicking thread before the standard report.
using PanicHook = std::function<void(const std::string& message, const Location& where)>;
void set_panic_hook(PanicHook hook);

// Runs the hook, then prints "thread '<name>' panicked at <location>:\n<message>".
void report_panic(const std::string& message, const Location& where);

// Runs fn and reports whatever escapes it as a panic. An exception without a
// location of its own is reported at `site`, where the task was started.
// Answers false when fn panicked. The calling thread also gets a stack of its
// own for the fatal-signal handler, so that a stack overflow in fn is reported.
bool run_guarded(const std::function<void()>& fn,
                 std::source_location site = std::source_location::current());

// As run_guarded, but answers the message of the reported panic, or nothing
// when fn returned.
std::optional<std::string> run_reporting_panic(const std::function<void()>& fn,
                                               std::source_location site = std::source_location::current());

// As run_guarded, but a panic on the GUI thread ends the process (status 101).
void run_guarded_on_main(const std::function<void()>& fn,
                         std::source_location site = std::source_location::current());

// Fatal signals print a short report on standard error and end the process
// by the same signal. The report is written with async-signal-safe calls only,
// on a stack of the handler's own (given to the calling thread here, and to
// every thread that runs guarded work), so a stack overflow is reported too.
void install_fatal_signal_handlers();

// A library that installs a fatal-signal handler of its own (the JavaScript
// engine does, as it starts, and falls back to ours) installs it for the
// thread's own stack, where a stack overflow leaves it no room to run: this
// moves every installed fatal-signal handler onto the signal stack, as is.
void keep_fatal_signal_handlers_on_signal_stack();

} // namespace shell
