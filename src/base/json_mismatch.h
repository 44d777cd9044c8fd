// Readable reasons for a JSON value that does not fit the type a reader
// expects, worded as every reader of this program words them: `invalid type:
// string "abc", expected i32` for a value of the wrong JSON type, `invalid
// value: integer `-5`, expected u32` for a number outside the type's range.
// The readers differ only in how they name what they found: the request
// options and the IPC arguments show the value, the configuration reader only
// its kind (kind_name() in json_cursor.h).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace base::json {

// "invalid type: <found>, expected <expected>", and the same with "invalid value".
std::string mismatched_type(std::string_view found, std::string_view expected);
std::string mismatched_value(std::string_view found, std::string_view expected);

// A parsed value as the reasons name it: `string "abc"`, `integer `-5``,
// `floating point `1.5``, `boolean `true``, `null`, `sequence` or `map`.
std::string describe_json_value(const nlohmann::ordered_json& value);

std::string invalid_type(const nlohmann::ordered_json& value, std::string_view expected);
std::string invalid_value(const nlohmann::ordered_json& value, std::string_view expected);

} // namespace base::json
