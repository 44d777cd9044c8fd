/*
 * Wraps getsockopt(), send() and recv() on connected sockets for callers that want a plain yes or
 * no, a whole write or a single line.
 */
#include "shell/unix_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace shell::unix_socket {

bool peer_is_same_user(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

bool write_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE. A send may be
        // partial: after 300 of 1000 bytes the loop goes on with the other 700.
        ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::optional<std::string> read_line(int fd, std::size_t max_bytes)
{
    std::string line;
    char chunk[4096];
    for (;;) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        line.append(chunk, static_cast<size_t>(n));
        // Bytes received after the line feed are discarded, so a second line in the same chunk is
        // lost to the caller.
        if (auto nl = line.find('\n'); nl != std::string::npos) {
            line.resize(nl);
            return line;
        }
        if (line.size() > max_bytes)
            return std::nullopt;
    }
}

} // namespace shell::unix_socket
