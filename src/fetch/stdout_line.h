// Diagnostics on standard output, one whole line at a time: the line and its
// line feed go out in one locked write, so lines printed from several
// threads never cut into one another.
#pragma once

#include <string_view>

namespace fetch {

void print_line(std::string_view line);

} // namespace fetch
