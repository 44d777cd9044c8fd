// The strict typed read of config.json's text into Config. Known keys are
// matched exactly and a null leaves a field unset; unknown keys are skipped
// with their values. A value of the wrong JSON type, a protocol other than the
// two, or a known key given twice fails the whole read. The error names the
// JSON type found and the line and column, never the value itself: the file
// holds credentials.
#pragma once

#include "base/result.h"
#include "config/config.h"

#include <string_view>

namespace config {

base::Result<Config> read_config(std::string_view text);

} // namespace config
