// The Unix-socket HTTP server: what a client of the same user gets back for
// each kind of request, and that one bad or slow client never stops the next.
#include "shell/unix_http_server.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::size_t kCap = 4 * 1024 * 1024;

// The texts the server handed over, in order.
struct Received {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> texts;

    void add(const std::string& t)
    {
        std::lock_guard lock(m);
        texts.push_back(t);
        cv.notify_all();
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard lock(m);
        return texts;
    }
};

int connect_to(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

void send_all(int fd, const std::string& data)
{
    for (size_t done = 0; done < data.size();) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// Everything until the server closes the connection (or 10 s pass).
std::string read_to_end(int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return out;
        out.append(buf, static_cast<size_t>(n));
    }
}

std::string roundtrip(const std::string& path, const std::string& request)
{
    int fd = connect_to(path);
    EXPECT_GE(fd, 0);
    send_all(fd, request);
    std::string reply = read_to_end(fd);
    ::close(fd);
    return reply;
}

std::string post(const std::string& body, const std::string& method = "POST", const std::string& target = "/")
{
    return method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool answered_ok(const std::string& reply)
{
    return reply.starts_with("HTTP/1.1 200") && reply.ends_with("\r\n\r\nok") &&
           reply.find("Content-Type: text/plain; charset=UTF-8\r\n") != std::string::npos;
}

class UnixHttpServer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = fs::path(testing::TempDir()) / ("unix-http-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "text.sock").string();
        // A stale file of an earlier run is replaced.
        std::ofstream(path_) << "stale";
        received_ = new Received;
        auto started = shell::unix_http_server::start(
            path_, [](const std::string& text) { received_->add(text); }, {.read_timeout = 1s, .max_body = kCap});
        ASSERT_TRUE(started) << started.error();
    }

    static inline fs::path dir_;
    static inline std::string path_;
    static inline Received* received_ = nullptr;
};

TEST_F(UnixHttpServer, TheSocketIsPrivateToItsOwner)
{
    struct stat st;
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UnixHttpServer, AnyMethodAndPathHandsOverTheExactBody)
{
    struct Case {
        std::string method, target, body;
    } cases[] = {
        {"POST", "/", "  Hello,\n world \t"},
        {"PUT", "/any/path?x=1", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"GET", "/", ""},
        {"BREW", "/pot", "tea"},
    };
    for (const auto& c : cases) {
        const size_t before = received_->snapshot().size();
        EXPECT_TRUE(answered_ok(roundtrip(path_, post(c.body, c.method, c.target)))) << c.method;
        auto texts = received_->snapshot();
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back(), c.body);
    }
}

TEST_F(UnixHttpServer, ChunkedBodiesAndTheContinueHandshakeAreRead)
{
    EXPECT_TRUE(answered_ok(roundtrip(path_, "POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                            "Transfer-Encoding: chunked\r\n\r\n5\r\nchunk\r\n4\r\ned!!\r\n0\r\n\r\n")));
    EXPECT_EQ(received_->snapshot().back(), "chunked!!");

    int fd = connect_to(path_);
    send_all(fd, "POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    char buf[256] = {};
    ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(std::string(buf, static_cast<size_t>(n)).starts_with("HTTP/1.1 100 Continue"));
    send_all(fd, "late");
    EXPECT_TRUE(read_to_end(fd).ends_with("\r\n\r\nok"));
    ::close(fd);
    EXPECT_EQ(received_->snapshot().back(), "late");
}

TEST_F(UnixHttpServer, ABodyThatIsNotUtf8GetsNoReplyAndServingGoesOn)
{
    const size_t before = received_->snapshot().size();
    EXPECT_EQ(roundtrip(path_, post("bad \xFF\xFE bytes")), "");
    EXPECT_EQ(received_->snapshot().size(), before);
    EXPECT_TRUE(answered_ok(roundtrip(path_, post("next"))));
    EXPECT_EQ(received_->snapshot().back(), "next");
}

TEST_F(UnixHttpServer, LargeBodiesUpToTheCapAreAnsweredAndLargerOnesDropped)
{
    const std::string two_megabytes(2 * 1024 * 1024, 'x');
    EXPECT_TRUE(answered_ok(roundtrip(path_, post(two_megabytes))));
    EXPECT_EQ(received_->snapshot().back().size(), two_megabytes.size());

    const size_t before = received_->snapshot().size();
    // Both are dropped at once, well before the read timeout would end them.
    const auto started = std::chrono::steady_clock::now();
    // Announced too large: dropped before the body is read.
    EXPECT_EQ(roundtrip(path_, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\nabc"), "");
    // Too large in chunks: dropped once the cap is passed.
    int fd = connect_to(path_);
    send_all(fd, "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk(1024 * 1024, 'y');
    char size_line[32];
    std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
    for (int i = 0; i < 6; ++i)
        send_all(fd, size_line + chunk + "\r\n");
    EXPECT_EQ(read_to_end(fd), "");
    ::close(fd);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_EQ(received_->snapshot().size(), before);
    EXPECT_TRUE(answered_ok(roundtrip(path_, post("after the big ones"))));
}

// A chunked body is whole only with its last, empty chunk: a connection that
// ends before it, or one cut for passing the cap, hands nothing over, even
// later, once the server has read what was left.
TEST_F(UnixHttpServer, AChunkedBodyCutBeforeItsEndIsNeverHandedOver)
{
    const std::string head = "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Small chunks, as clients send them: the cut falls between two chunks.
    std::string over_cap;
    const std::string chunk(4000, 'y');
    while (over_cap.size() < kCap + 64 * 1024)
        over_cap += "fa0\r\n" + chunk + "\r\n";
    struct Case {
        const char* what;
        std::string request;
        bool whole;
    } cases[] = {
        {"one chunk, then the end of the connection", head + "5\r\nhello\r\n", false},
        {"two chunks, then the end of the connection", head + "5\r\nhello\r\n6\r\n world\r\n", false},
        {"more than the cap", head + over_cap + "0\r\n\r\n", false},
        {"the last chunk, then the end of the connection", head + "5\r\nwhole\r\n0\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        const size_t before = received_->snapshot().size();
        int fd = connect_to(path_);
        send_all(fd, c.request);
        ::shutdown(fd, SHUT_WR);
        const std::string reply = read_to_end(fd);
        ::close(fd);
        std::this_thread::sleep_for(300ms);
        const auto texts = received_->snapshot();
        if (c.whole) {
            EXPECT_TRUE(answered_ok(reply)) << c.what;
            ASSERT_EQ(texts.size(), before + 1) << c.what;
            EXPECT_EQ(texts.back(), "whole");
        } else {
            EXPECT_EQ(reply, "") << c.what;
            EXPECT_EQ(texts.size(), before) << c.what;
        }
    }
    EXPECT_TRUE(answered_ok(roundtrip(path_, post("after the cut ones"))));
}

TEST_F(UnixHttpServer, ASilentClientNeitherBlocksOthersNorStaysConnected)
{
    int silent = connect_to(path_);
    ASSERT_GE(silent, 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(answered_ok(roundtrip(path_, post("while another waits"))));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // The silent one is dropped after the read timeout, without a reply.
    EXPECT_EQ(read_to_end(silent), "");
    const auto dropped_after = std::chrono::steady_clock::now() - started;
    EXPECT_GE(dropped_after, 900ms);
    EXPECT_LT(dropped_after, 5s);
    ::close(silent);
}

TEST_F(UnixHttpServer, APeerOfAnotherUserIsClosedUnread)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "switching to another user needs root";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // Let the other user reach the socket at all, as a misconfigured mode would.
    ::chmod(dir_.c_str(), 0755);
    ::chmod(path_.c_str(), 0666);
    const size_t before = received_->snapshot().size();
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(2);
        int fd = connect_to(path_);
        if (fd < 0)
            ::_exit(3);
        send_all(fd, post("from another user"));
        std::string reply = read_to_end(fd);
        ::_exit(reply.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(path_.c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a reply came, 2: no switch of user, 3: no connection";
    EXPECT_EQ(received_->snapshot().size(), before);
}

} // namespace
