// Whole reads and writes on file descriptors that carry on across interrupted
// system calls. On failure errno is left as the failing call set it, so the
// caller can tell why.
#pragma once

#include <string>
#include <string_view>

namespace base::file_io {

// Appends everything up to the end of the file to `out`; false on a read error.
bool read_to_end(int fd, std::string& out);

// Writes all of `data`; false on a write error.
bool write_fully(int fd, std::string_view data);

} // namespace base::file_io
