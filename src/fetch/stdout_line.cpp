#include "fetch/stdout_line.h"

#include <cstdio>
#include <string>

namespace fetch {

void print_line(std::string_view line)
{
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace fetch
