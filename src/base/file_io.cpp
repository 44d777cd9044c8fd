/*
 * Loops over read and write until the whole transfer is done, retrying calls that a signal
 * interrupted.
 */
#include "base/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace base::file_io {

bool read_to_end(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Bytes appended before a later read error stay in `out`.
        out.append(buffer, static_cast<size_t>(got));
    }
}

bool write_fully(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        // A write may take fewer bytes than offered; dropping those makes the next call resume at
        // the first unwritten byte.
        data.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

} // namespace base::file_io
