// The request options of a streamed request: the JSON text that a page
// passes as `optionsStr`, read by hand so that its reading errors carry the
// reasons and byte positions that the pages see ("... at line L column C").
// Besides the object form {"method", "headers", "body"} the array form
// [method, headers, body] is read; members the reader does not know are
// skipped, whatever they hold.
#pragma once

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fetch {

struct FetchOptions {
    std::optional<std::string> method;
    std::unordered_map<std::string, std::string> headers;
    std::optional<std::string> body;
};

// All or nothing: the record, or the reading error's text.
base::Result<FetchOptions> parse_fetch_options(std::string_view text);

} // namespace fetch
