#include "shell/plugins/single_instance_plugin.h"

#include "base/result.h"
#include "base/unique_fd.h"
#include "shell/app_context.h"
#include "shell/gui_queue.h"
#include "shell/process_info.h"
#include "shell/unix_socket.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace shell::plugins {
namespace {

using json = nlohmann::json;

// A peer gets this long to send its line, and a later start this long to
// hear the acknowledgement.
constexpr timeval kPeerTimeout{2, 0};
constexpr size_t kMaxMessage = 1 << 20;
constexpr std::string_view kAck = "ok";

// Without a runtime directory the socket lives in a folder of our own under
// /tmp, so that nobody else can place anything at its path.
base::Result<std::string> private_fallback_folder()
{
    std::string folder = "/tmp/" + app_context().identifier + "-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return base::Error::from_errno("cannot create the folder " + folder);
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0)
        return base::Error::from_errno("cannot inspect the folder " + folder);
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return base::make_error("the folder " + folder + " is not a private folder of this user");
    return folder;
}

base::Result<std::string> socket_path()
{
    const std::string name = app_context().identifier + "-single-instance.sock";
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (runtime_dir && *runtime_dir)
        return std::string(runtime_dir) + "/" + name;
    auto folder = private_fallback_folder();
    if (!folder)
        return base::Error{folder.error()};
    return *folder + "/" + name;
}

base::Result<sockaddr_un> socket_address(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return base::make_error("the single-instance socket path is too long: " + path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

[[noreturn]] void hand_over_and_exit(int fd)
{
    json message{{"args", process_info::own_arguments()}, {"cwd", process_info::own_cwd()}};
    // Arguments need not be valid UTF-8; the running instance gets them replaced.
    std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kPeerTimeout, sizeof kPeerTimeout);
    if (!unix_socket::write_all(fd, line) || unix_socket::read_line(fd, kMaxMessage) != kAck)
        std::fprintf(stderr, "the running instance did not acknowledge the hand-over\n");
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
}

// Hands over and ends the process when a live instance of this user answers;
// returns when there is none.
void hand_over_to_running_instance(const sockaddr_un& addr)
{
    base::UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd && connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
        unix_socket::peer_is_same_user(fd.get()))
        hand_over_and_exit(fd.get());
}

// The path is ours, in a private folder, and no live instance listens there:
// whatever is left at it (a socket of an instance that died, a file, a link,
// which is removed and never followed) gives way to the new socket.
base::Result<void> clear_socket_path(const std::string& path)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return base::Error::from_errno("cannot replace " + path);
    return {};
}

// The lock spans probe, removal and bind up to listen: a start that probed a
// bound socket before listen() would otherwise take it for stale and remove it.
base::Result<base::UniqueFd> lock_start_up(const std::string& path)
{
    const std::string lock_path = path + ".lock";
    base::UniqueFd fd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        return base::Error::from_errno("cannot open the single-instance lock " + lock_path);
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || st.st_uid != getuid())
        return base::make_error("the single-instance lock " + lock_path + " belongs to another user");
    while (flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return base::Error::from_errno("cannot take the single-instance lock " + lock_path);
    }
    return fd;
}

void serve_peer(int fd, const SecondStartCallback& callback)
{
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kPeerTimeout, sizeof kPeerTimeout);
    std::optional<std::string> line = unix_socket::read_line(fd, kMaxMessage);
    json message = line ? json::parse(*line, nullptr, false) : json();
    if (!message.is_object() || !message["args"].is_array() || !message["cwd"].is_string()) {
        std::fprintf(stderr, "single instance: ignoring a hand-over that is not {\"args\": [...], \"cwd\": ...}\n");
        return;
    }
    std::vector<std::string> args;
    for (const json& arg : message["args"]) {
        if (!arg.is_string()) {
            std::fprintf(stderr, "single instance: ignoring a hand-over whose arguments are not texts\n");
            return;
        }
        args.push_back(arg.get<std::string>());
    }
    unix_socket::write_all(fd, std::string(kAck) + "\n");
    gui::post([callback, args = std::move(args), cwd = message["cwd"].get<std::string>()] { callback(args, cwd); });
}

void listen_forever(int listener, SecondStartCallback callback)
{
    pthread_setname_np(pthread_self(), "single-instance");
    for (;;) {
        base::UniqueFd peer(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer) {
            // Out of descriptors, say: wait rather than spin.
            if (errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (unix_socket::peer_is_same_user(peer.get()))
            serve_peer(peer.get(), callback);
    }
}

base::Result<base::UniqueFd> bind_listener(const std::string& path, const sockaddr_un& addr)
{
    base::UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return base::Error::from_errno("cannot create the single-instance socket");
    // The socket file must never exist with wider permissions, not even briefly.
    mode_t old_mask = umask(0177);
    int bound = bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    int bind_errno = errno;
    umask(old_mask);
    if (bound != 0)
        return base::Error::from_errno("cannot bind the single-instance socket " + path, bind_errno);
    if (chmod(path.c_str(), 0600) != 0 || listen(fd.get(), 8) != 0)
        return base::Error::from_errno("cannot listen on the single-instance socket " + path);
    return fd;
}

// Either hands over (and never returns) or answers the listening socket.
base::Result<base::UniqueFd> become_single_instance(const std::string& path)
{
    auto addr = socket_address(path);
    if (!addr)
        return base::Error{addr.error()};
    auto lock = lock_start_up(path);
    if (!lock)
        return base::Error{lock.error()};
    hand_over_to_running_instance(*addr);
    if (auto cleared = clear_socket_path(path); !cleared)
        return base::Error{cleared.error()};
    return bind_listener(path, *addr);
}

} // namespace

void register_single_instance_plugin(SecondStartCallback callback)
{
    auto path = socket_path();
    auto listener = path ? become_single_instance(*path) : base::Result<base::UniqueFd>(base::Error{path.error()});
    if (!listener) {
        std::fprintf(stderr, "single instance unavailable, running on without it: %s\n", listener.error().c_str());
        return;
    }
    std::thread(listen_forever, listener->release(), std::move(callback)).detach();
}

} // namespace shell::plugins
