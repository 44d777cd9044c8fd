// Readable reasons for a JSON value that does not fit the type a reader
// expects, worded as the reader words them: `invalid type: string "abc",
// expected i32` for a value of the wrong JSON type, `invalid value: integer
// `-5`, expected u32` for a number outside the type's range.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace base::json_mismatch {

// The value as the reasons name it: `string "abc"`, `integer `-5``,
// `floating point `1.5``, `boolean `true``, `null`, `sequence` or `map`.
std::string describe_json_value(const nlohmann::ordered_json& value);

std::string invalid_type(const nlohmann::ordered_json& value, std::string_view expected);
std::string invalid_value(const nlohmann::ordered_json& value, std::string_view expected);

} // namespace base::json_mismatch
