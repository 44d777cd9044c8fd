// xclip as the other side of the X11 CLIPBOARD in tests: it owns the
// selection with what it is given (serving it from a background process until
// another owner takes over) and prints what the current owner offers.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

inline std::optional<std::string> xclip_out(const std::string& target = "UTF8_STRING");

// Returns once xclip serves the data: it takes the selection only after going
// to the background, after its first process has ended.
inline void xclip_in(const std::string& data, const std::string& target = "UTF8_STRING")
{
    std::string command = "xclip -selection clipboard -t '" + target + "' -i >/dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return;
    std::fwrite(data.data(), 1, data.size(), pipe);
    pclose(pipe);
    for (int attempt = 0; attempt < 200 && xclip_out(target) != data; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// What the owner gives for `target`, or nothing when xclip fails (no owner, target refused).
inline std::optional<std::string> xclip_out(const std::string& target)
{
    std::string command = "xclip -selection clipboard -t '" + target + "' -o 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}
