// config.json inside the configuration directory. A missing file is created as
// "{}" with an exclusive create, so a file that the front end renamed into
// place meanwhile is never truncated. A file that is not one JSON value is
// renamed "config.json.corrupted", and only once that rename succeeded is a
// new "{}" written, always as a new regular file. Both files are 0600; a
// config.json that is a symbolic link is set aside as the link, and nothing
// outside the folder changes.
#pragma once

#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace config {

// The file's text (or "{}" after creating or repairing it); the error is
// "Failed to read config file" for a file that cannot be read or is not UTF-8.
base::Result<std::string> read_config_file(const std::filesystem::path& dir);

// Writes "{}" into a new file; false, leaving it untouched, when the file exists.
bool create_empty_config(const std::filesystem::path& file);

// One complete JSON value with nothing around it but blanks, tabs, carriage
// returns and line feeds (so a byte-order mark fails), as the typed read of
// config_reader.h reads it: any number that is well-formed counts.
bool is_one_json_value(std::string_view text);

} // namespace config
