/*
 * Turns a command's JSON arguments into typed values and hands them out by key. decode_args()
 * walks the arguments the command declares, decodes each by its type and stops at the first that
 * is missing or does not fit; keys the command does not declare are ignored. Bad input comes back
 * as an error, whereas a handler that asks CommandArgs for an undeclared key or the wrong type
 * panics, since that is a mistake in the program.
 */
#include "main/arg_decode.h"

#include "base/json_mismatch.h"
#include "shell/panic.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quolva {
namespace {

using json = nlohmann::ordered_json;
using base::json::invalid_type;
using base::json::invalid_value;

template <typename Int>
base::Result<ArgValue> decode_integer(const json& value, std::string_view type_name)
{
    // A number stored as floating point is refused even when it is whole, such as 3.0.
    if (!value.is_number_integer())
        return base::make_error(invalid_type(value, type_name));
    // Reading the value in its stored signedness keeps large ones from wrapping before the range
    // check. 4294967295 fits u32 but not i32, and -1 fails for u32; both failures reach
    // invalid_value below.
    if (value.is_number_unsigned()) {
        if (auto v = value.get<std::uint64_t>(); std::in_range<Int>(v))
            return ArgValue(static_cast<Int>(v));
    } else if (auto v = value.get<std::int64_t>(); std::in_range<Int>(v)) {
        return ArgValue(static_cast<Int>(v));
    }
    return base::make_error(invalid_value(value, type_name));
}

// Any JSON number, to the nearest float; beyond the float range that is an infinity.
base::Result<ArgValue> decode_float(const json& value)
{
    if (!value.is_number())
        return base::make_error(invalid_type(value, "f32"));
    double d = value.get<double>();
    // Casting a double outside the float range is undefined, so 1e39 is turned into infinity here
    // instead.
    if (std::abs(d) > std::numeric_limits<float>::max())
        return ArgValue(d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    return ArgValue(static_cast<float>(d));
}

base::Result<ArgValue> decode_value(const json& value, ArgType type)
{
    switch (type) {
    case ArgType::text:
        if (!value.is_string())
            return base::make_error(invalid_type(value, "a string"));
        return ArgValue(value.get<std::string>());
    case ArgType::i32: return decode_integer<std::int32_t>(value, "i32");
    case ArgType::u32: return decode_integer<std::uint32_t>(value, "u32");
    case ArgType::f32: return decode_float(value);
    }
    // Reached only by a value outside the enumerators; panic() must not return, as there is no
    // result to give.
    shell::panic("unknown argument type");
}

// A missing key `id` of command `open` reads: invalid args `id` for command `open`: command open
// missing required key id.
std::string failure(const Command& command, std::string_view key, const std::string& reason)
{
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command.name) + "`: " + reason;
}

template <typename T>
const T& value_as(const ArgValue& value, std::string_view key)
{
    if (const T* v = std::get_if<T>(&value))
        return *v;
    shell::panic("argument `" + std::string(key) + "` read as another type than it has");
}

} // namespace

const ArgValue& CommandArgs::find(std::string_view key) const
{
    for (const auto& [k, v] : values_)
        if (k == key)
            return v;
    shell::panic("the command takes no argument `" + std::string(key) + "`");
}

// The reference points into the stored value, so it must not outlive this CommandArgs; the numeric
// getters return copies.
const std::string& CommandArgs::text(std::string_view key) const { return value_as<std::string>(find(key), key); }
std::int32_t CommandArgs::i32(std::string_view key) const { return value_as<std::int32_t>(find(key), key); }
std::uint32_t CommandArgs::u32(std::string_view key) const { return value_as<std::uint32_t>(find(key), key); }
float CommandArgs::f32(std::string_view key) const { return value_as<float>(find(key), key); }

base::Result<CommandArgs> decode_args(const Command& command, const json& args)
{
    std::vector<std::pair<std::string_view, ArgValue>> values;
    for (const auto& arg : command.arguments) {
        // Arguments that are not an object (null when the page sent none) hold no key at all.
        auto it = args.find(std::string(arg.key));
        if (it == args.end())
            return base::make_error(failure(command, arg.key,
                                             "command " + std::string(command.name) + " missing required key " +
                                                 std::string(arg.key)));
        auto value = decode_value(*it, arg.type);
        if (!value)
            return base::make_error(failure(command, arg.key, value.error()));
        // The pair holds a view of the declared key, not a copy, so the command's key text must
        // outlive it.
        values.emplace_back(arg.key, std::move(*value));
    }
    return CommandArgs(std::move(values));
}

} // namespace quolva
