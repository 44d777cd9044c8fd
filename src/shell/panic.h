// Panics: unexpected internal failures. panic() throws a Panic that carries
// its source location; run_guarded() catches anything escaping a task or
// thread, hands it to the installed hook (usage analytics) and prints the
// standard report, so only that task or thread ends. On the GUI thread a panic
// ends the process. Fatal signals print a report and end the process.
#pragma once

#include <cstdint>
#include <functional>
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
// Answers false when fn panicked.
bool run_guarded(const std::function<void()>& fn,
                 std::source_location site = std::source_location::current());

// As run_guarded, but a panic on the GUI thread ends the process (status 101).
void run_guarded_on_main(const std::function<void()>& fn,
                         std::source_location site = std::source_location::current());

// Fatal signals print a short report on standard error and end the process.
void install_fatal_signal_handlers();

} // namespace shell
