// The shell plug-in: which addresses a page may open, that they reach the
// user's default handler, and that no program can be started.
#include "page_call.h"
#include "shell/app_context.h"
#include "shell/plugins/shell_plugin.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A private XDG tree whose only handler of http, https and mailto appends
// each address it is given to a file.
class ShellPlugin : public testing::Test {
protected:
    // Runs once for the suite, so the tests share one tree and one file of opened addresses. The
    // variables are set before the application context is built and the plug-in registered, so the
    // lookups made from then on use this tree.
    static void SetUpTestSuite()
    {
        // The process id keeps runs at the same time apart. Clearing the folder matters because
        // the recorder appends: lines left by an older process with the same id would be counted
        // as new ones.
        root_ = fs::path(testing::TempDir()) / ("shell-plugin-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data/applications");
        fs::create_directories(root_ / "config");
        const fs::path recorder = root_ / "recorder.sh";
        // The address is an argument of printf and not its format, so a percent sign or a
        // backslash in it arrives unchanged. The temporary stream closes at the end of the
        // statement, which leaves the script complete before it can be run.
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_file().string() << "'\n";
        // A newly written file has no execute permission, and Exec starts this script directly.
        fs::permissions(recorder, fs::perms::owner_all);
        // The %u in Exec stands for one address, which the script receives as its first argument.
        std::ofstream(root_ / "data/applications/recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string() << " %u\n"
            << "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n";
        std::ofstream(root_ / "config/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
            << "x-scheme-handler/https=recorder.desktop\nx-scheme-handler/mailto=recorder.desktop\n";
        // The DIRS variables are replaced along with the HOME ones, otherwise the desktop's own
        // handlers would still be found. The last argument 1 overwrites values already set.
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "config").c_str(), 1);
        shell::build_app_context();
        shell::plugins::register_shell_plugin();
    }

    static fs::path opened_file() { return root_ / "opened.txt"; }

    // The addresses the handler has written, once it wrote `count` of them.
    static std::vector<std::string> opened(size_t count)
    {
        // The handler is a separate process that writes in its own time, so the file is polled
        // every 20 ms. After five seconds the lines found so far are returned, and a missing
        // address shows up as a failed comparison instead of a hang.
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            std::ifstream in(opened_file());
            // Each round reads the file from its start. Without clearing, two lines read twice
            // would count as four and end the wait too early.
            lines.clear();
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        return lines;
    }

    static inline fs::path root_;
};

TEST_F(ShellPlugin, WebAndMailAddressesOpenInTheDefaultHandler)
{
    // The last address has its scheme in capitals: it must be accepted, and it must reach the
    // handler with its spelling unchanged.
    const std::string addresses[] = {
        "https://example.com/docs?lang=en",
        "http://127.0.0.1:8080/",
        "mailto:support@example.com",
        "HTTPS://example.com/upper",
    };
    for (const std::string& address : addresses)
        EXPECT_EQ(call_from_page("plugin:shell|open", json{{"path", address}}), (json{{"ok", nullptr}})) << address;
    // The handler processes may finish in any order, so both lists are sorted before they are
    // compared.
    auto lines = opened(std::size(addresses));
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected(std::begin(addresses), std::end(addresses));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(ShellPlugin, OtherAddressesAndBadArgumentsAreRefused)
{
    const std::string only_web = "only http, https and mailto addresses can be opened";
    const std::string not_an_address = "the address to open is not a valid address";
    const std::string bad_args = "invalid args for open: the address to open must be a text";
    // The first four are well-formed addresses with a scheme that is not allowed. A bare path and
    // an empty text fail earlier, as no address at all. The last three hold no text under "path":
    // it is absent, a number, or the arguments are an array.
    const std::pair<json, std::string> cases[] = {
        {json{{"path", "file:///etc/passwd"}}, only_web},
        {json{{"path", "javascript:alert(1)"}}, only_web},
        {json{{"path", "ftp://example.com/file"}}, only_web},
        {json{{"path", "smb://server/share"}}, only_web},
        {json{{"path", "/etc/passwd"}}, not_an_address},
        {json{{"path", ""}}, not_an_address},
        {json::object(), bad_args},
        {json{{"path", 5}}, bad_args},
        {json::array({"https://example.com/"}), bad_args},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(call_from_page("plugin:shell|open", args), (json{{"err", error}})) << args.dump();
}

TEST_F(ShellPlugin, NoProgramIsInTheShellScope)
{
    const std::string refusal = "program not allowed on the configured shell scope: ";
    struct Case {
        std::string command;
        json args;
        std::string program;
    };
    // The refusal ends with the program's name where one was given as text. For kill, which has
    // none, and for stdin_write with the number 3, the name is empty and the message ends after
    // the colon and space.
    const Case cases[] = {
        {"plugin:shell|execute", json{{"program", "sh"}, {"args", {"-c", "true"}}}, "sh"},
        {"plugin:shell|execute", json{{"program", "/usr/bin/xdg-open"}}, "/usr/bin/xdg-open"},
        {"plugin:shell|kill", json{{"pid", 1}}, ""},
        {"plugin:shell|stdin_write", json{{"program", 3}, {"buffer", "x"}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call_from_page(c.command, c.args), (json{{"err", refusal + c.program}})) << c.command;
}

} // namespace
