#include "shell/bridge_call.h"

#include "base/hex.h"

#include <cstdint>
#include <optional>

namespace shell::ipc {
namespace {

constexpr std::string_view kReplacementEscape = "\\uFFFD";

// The code unit of the \uXXXX escape at `at`, if there is one.
std::optional<std::uint32_t> escape_at(std::string_view text, size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    std::uint32_t unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        int digit = base::hex_value(text[i]);
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return unit;
}

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::string replace_lone_surrogate_escapes(std::string_view json_text)
{
    std::string out;
    out.reserve(json_text.size());
    size_t i = 0;
    while (i < json_text.size()) {
        if (json_text[i] != '\\') {
            out += json_text[i++];
            continue;
        }
        auto unit = escape_at(json_text, i);
        if (!unit) {
            // A one-character escape, taken whole so that "\\" never starts another.
            out.append(json_text.substr(i, 2));
            i += 2;
            continue;
        }
        if (is_high_surrogate(*unit)) {
            auto next = escape_at(json_text, i + 6);
            if (next && is_low_surrogate(*next)) {
                out.append(json_text.substr(i, 12));
                i += 12;
                continue;
            }
        }
        out.append(is_high_surrogate(*unit) || is_low_surrogate(*unit) ? kReplacementEscape : json_text.substr(i, 6));
        i += 6;
    }
    return out;
}

base::Result<BridgeCall> read_bridge_call(std::string_view text)
{
    auto call = nlohmann::ordered_json::parse(replace_lone_surrogate_escapes(text), nullptr, false);
    if (call.is_discarded())
        return base::make_error("the call could not be read: it is not JSON text");
    if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string())
        return base::make_error("the call could not be read: it names no command");
    nlohmann::ordered_json args = call.value("args", nlohmann::ordered_json::object());
    if (!args.is_object())
        args = nlohmann::ordered_json::object();
    return BridgeCall{call["cmd"].get<std::string>(), std::move(args)};
}

} // namespace shell::ipc
