// The checks that request parts pass before they go on the wire: header
// names and methods are RFC 9110 tokens; header values hold no control byte
// other than the tab.
#pragma once

#include <string_view>

namespace fetch {

bool is_http_token(std::string_view text);
bool is_header_value(std::string_view value);

} // namespace fetch
