#include "base/json_mismatch.h"

#include "base/debug_text.h"

namespace base::json {

std::string mismatched_type(std::string_view found, std::string_view expected)
{
    return "invalid type: " + std::string(found) + ", expected " + std::string(expected);
}

std::string mismatched_value(std::string_view found, std::string_view expected)
{
    return "invalid value: " + std::string(found) + ", expected " + std::string(expected);
}

std::string describe_json_value(const nlohmann::ordered_json& value)
{
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::string: return "string " + base::quoted(value.get_ref<const std::string&>());
    case Type::number_integer:
    case Type::number_unsigned: return "integer `" + value.dump() + "`";
    case Type::number_float: return "floating point `" + value.dump() + "`";
    case Type::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Type::array: return "sequence";
    case Type::object: return "map";
    case Type::binary: return "byte array";
    case Type::null:
    case Type::discarded: break;
    }
    return "null";
}

std::string invalid_type(const nlohmann::ordered_json& value, std::string_view expected)
{
    return mismatched_type(describe_json_value(value), expected);
}

std::string invalid_value(const nlohmann::ordered_json& value, std::string_view expected)
{
    return mismatched_value(describe_json_value(value), expected);
}

} // namespace base::json
