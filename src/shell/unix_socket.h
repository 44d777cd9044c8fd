// Small helpers for the program's local Unix sockets: who is at the other end,
// and whole writes and line reads that survive interrupted system calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell::unix_socket {

// True when the connected peer runs as our own user (SO_PEERCRED).
bool peer_is_same_user(int fd);

// Writes everything; false when the peer went away.
bool write_all(int fd, std::string_view data);

// Reads up to the first line feed (not included); nothing when the peer stops,
// the read times out, or more than `max_bytes` arrive without one.
std::optional<std::string> read_line(int fd, std::size_t max_bytes);

} // namespace shell::unix_socket
