// Decoding of a command's arguments from the JSON object of the call, by key
// and before the body runs. A failure is the one text the page receives:
// "invalid args `<key>` for command `<name>`: <reason>". Keys the command
// does not name are ignored.
#pragma once

#include "base/result.h"
#include "main/command_table.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quolva {

using ArgValue = std::variant<std::string, std::int32_t, std::uint32_t, float>;

// The decoded arguments of one call, looked up by the key the page sent.
// Asking for a key the command does not take, or as another type, is a
// programming error and panics.
class CommandArgs {
public:
    explicit CommandArgs(std::vector<std::pair<std::string_view, ArgValue>> values) : values_(std::move(values)) {}

    const std::string& text(std::string_view key) const;
    std::int32_t i32(std::string_view key) const;
    std::uint32_t u32(std::string_view key) const;
    float f32(std::string_view key) const;

private:
    const ArgValue& find(std::string_view key) const;

    std::vector<std::pair<std::string_view, ArgValue>> values_;
};

base::Result<CommandArgs> decode_args(const Command& command, const nlohmann::ordered_json& args);

} // namespace quolva
