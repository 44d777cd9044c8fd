// Model downloads against loopback mirrors: the progress records and their
// pacing, the digest check, the next mirror after each kind of failure, the
// stall and overrun guards, and the final error. Archives are made by
// tests/tts_models/make_archives.py; the mirrors are plain HTTP servers here
// (the end-to-end tests use TLS).
#include "tts/download_progress.h"

#include "tts/model_download.h"
#include "tts/model_install.h"
#include "tts/sha256.h"

#include "shell/event_bus.h"
#include "tts_test_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using tts::ModelKind;
using Clock = std::chrono::steady_clock;

// What a mirror answers on one path.
struct Reply {
    // The defaults describe a good answer with an empty body, so a test names just the fields that
    // differ.
    int status = 200;
    std::string reason = "OK";
    std::string body;
    enum class Length {
        announced,    // Content-Length
        none,         // chunked, no length
        understated,  // chunked, and a Content-Length smaller than the body
    } length = Length::announced;
    // The piece size is rounded up, so a short body may go out in fewer writes than this.
    int pieces = 1;                // the body goes out in this many writes
    std::chrono::milliseconds gap{0};  // before each write
    bool silent = false;           // accepts the request and never answers
    // Takes effect when a piece would pass this count; that piece is cut to end exactly there. A
    // value at or beyond the body size never stalls.
    std::optional<std::size_t> stall_after;  // stops sending after this many body bytes
};

// A loopback HTTP/1.1 server that answers each request with its path's Reply
// (404 for unknown paths) and logs the paths it was asked for.
class Mirror {
public:
    // The port stays zero in the address, so the kernel picks a free one and getsockname reads it
    // back for url(). The accepting thread starts last, when the socket is listening and the
    // members it uses have been constructed.
    Mirror()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    // The order matters. The flag and the notification release connections held by
    // hold_until_stopped(), and shutdown wakes the blocked accept4 so that accept_loop() returns.
    // The acceptor is joined before connections_ is walked, since it is the thread that adds to
    // that vector. The mutex is no longer held by then, because a connection thread may still need
    // it to finish.
    ~Mirror()
    {
        {
            std::lock_guard hold(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        for (auto& t : connections_)
            t.join();
    }

    // A later call for the same path replaces the reply. Requests already being answered keep the
    // copy that serve() took.
    void route(const std::string& path, Reply reply)
    {
        std::lock_guard hold(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> requests()
    {
        std::lock_guard hold(mutex_);
        return requests_;
    }

private:
    // Each connection gets its own thread, so a stalled or slow one does not keep the next attempt
    // from being accepted. The loop ends when accept4 fails, which is how the destructor stops it.
    void accept_loop()
    {
        for (;;) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            std::lock_guard hold(mutex_);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Waits until the server stops; a stalled mirror keeps its connection.
    void hold_until_stopped()
    {
        std::unique_lock hold(mutex_);
        // The predicate covers a stop that came before the wait as well as spurious wakeups. The
        // 60 s limit ends the wait even if the server is not stopped.
        stop_.wait_for(hold, 60s, [this] { return stopping_; });
    }

    // Handles one request per connection, then closes it. The head is read byte by byte up to the
    // blank line, and a request body would be ignored.
    void serve(int fd)
    {
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos && ::read(fd, &c, 1) == 1)
            head += c;
        // Takes what stands between the first two spaces: "GET /a HTTP/1.1" gives "/a".
        std::string path = head.substr(head.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        Reply reply{404, "Not Found", "not found"};
        {
            // The reply is copied and the lock released before answering, because answer() may
            // sleep for a long time and hold_until_stopped() locks the same mutex.
            std::lock_guard hold(mutex_);
            requests_.push_back(path);
            if (auto it = routes_.find(path); it != routes_.end())
                reply = it->second;
        }
        if (reply.silent)
            hold_until_stopped();
        else
            answer(fd, reply);
        ::close(fd);
    }

    // Sends the head first and then the body in pieces, sleeping before each one, the first
    // included. With a stall it returns from inside the loop, so the body is never completed.
    void answer(int fd, const Reply& reply)
    {
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\nConnection: close\r\n";
        bool chunked = reply.length != Reply::Length::announced;
        if (reply.length == Reply::Length::announced)
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        // Both headers are sent. Under HTTP/1.1 the chunked framing decides where the body ends,
        // so a client can receive more than the stated length: a 1000-byte body is announced as
        // 100 bytes and still arrives whole.
        if (reply.length == Reply::Length::understated)
            out += "Content-Length: " + std::to_string(reply.body.size() / 10) + "\r\n";
        if (chunked)
            out += "Transfer-Encoding: chunked\r\n";
        send_all(fd, out + "\r\n");
        // Division rounded up: 5000 bytes in 5 pieces gives 1000 each. An empty body gives a piece
        // size of 0, which is harmless because the loop is then not entered.
        std::size_t piece = (reply.body.size() + reply.pieces - 1) / std::max(reply.pieces, 1);
        for (std::size_t at = 0; at < reply.body.size(); at += piece) {
            std::this_thread::sleep_for(reply.gap);
            std::string data = reply.body.substr(at, piece);
            // With 1000-byte pieces and a stall after 2500, the pieces at 0 and 1000 go out whole;
            // the one at 2000 would reach 3000, so it is cut to 500 bytes.
            if (reply.stall_after && at + data.size() > *reply.stall_after) {
                data.resize(*reply.stall_after - at);
                send_all(fd, chunked ? frame(data) : data);
                // Keeps the socket open, so the client sees silence and not the end of the
                // connection.
                hold_until_stopped();
                return;
            }
            send_all(fd, chunked ? frame(data) : data);
        }
        // A chunk of size zero ends a chunked body; without it the client would see a broken
        // transfer.
        if (chunked)
            send_all(fd, "0\r\n\r\n");
    }

    // One HTTP chunk: the size in hexadecimal, then the data, so 1000 bytes start with "3e8".
    // Empty data would produce the chunk that ends the body.
    static std::string frame(const std::string& data)
    {
        std::ostringstream size;
        size << std::hex << data.size();
        return size.str() + "\r\n" + data + "\r\n";
    }
    // Loops because send may take just a part of the data. An error ends it quietly, since a
    // client that gives up on a mirror closes the connection in the middle of a body.
    static void send_all(int fd, const std::string& data)
    {
        for (std::size_t sent = 0; sent < data.size();) {
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE and end the test process.
            ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    // Guards stopping_, routes_ and requests_, and connections_ while the acceptor runs.
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> requests_;
    // Finished threads stay here too and are joined in the destructor.
    std::vector<std::thread> connections_;
};

// The time is taken when the listener is called, which lets the tests measure the pacing between
// records.
struct Record {
    json payload;
    Clock::time_point at;
};

// Every "tts-download-progress" record sent while it lives, as sent.
class RecordLog {
public:
    // id_ is declared last and so initialised last: the mutex and both vectors exist before the
    // first event can reach the listener.
    RecordLog()
        : id_(shell::events::listen(tts::kDownloadProgressEvent, [this](const std::string& text) {
              std::lock_guard hold(mutex_);
              raw_.push_back(text);
              records_.push_back({json::parse(text), Clock::now()});
          }))
    {
    }
    // Runs before the members are destroyed, so the listener is removed while the vectors it
    // writes to still exist.
    ~RecordLog() { shell::events::unlisten(id_); }

    std::vector<Record> records()
    {
        std::lock_guard hold(mutex_);
        return records_;
    }
    // Takes no lock itself, because records() locks the same mutex and a std::mutex must not be
    // locked twice by one thread.
    std::vector<std::string> phases()
    {
        std::vector<std::string> out;
        for (const auto& r : records())
            out.push_back(r.payload["phase"]);
        return out;
    }
    // The unparsed text is kept because parsing loses details of the wire form: a parsed 0 and 0.0
    // compare equal.
    std::vector<std::string> raw()
    {
        std::lock_guard hold(mutex_);
        return raw_;
    }

private:
    std::mutex mutex_;
    std::vector<Record> records_;
    std::vector<std::string> raw_;
    shell::events::ListenerId id_;
};

std::string sha256_of(const std::string& bytes)
{
    tts::Sha256 digest;
    digest.update(bytes);
    return digest.hex_digest();
}

// Gives each test a fresh folder, mirror and record log, so request lists and records start empty.
class ModelDownload : public testing::Test {
protected:
    // Also runs for the derived MirrorFailure suite, so the calls in here may happen twice in one
    // process.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(shell::runtime::init());
        // A proxy set in the developer's environment could otherwise receive the requests meant
        // for the loopback mirrors.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(name);
        // Static, so that the folder named by the variable stays in place until the process ends,
        // across both suites.
        static tts_test::TempDir config_home;
        setenv("XDG_CONFIG_HOME", config_home.path().c_str(), 1);
        shell::build_app_context();
    }

    // The bytes of an archive holding the Zh model's files and, with `noise`,
    // a file of that many incompressible bytes (so the archive is large).
    std::string model_archive(std::size_t noise = 0, const std::string& top = "vits-melo-tts-zh_en")
    {
        json entries = json::array();
        // Each file holds its own name as content, because an empty file would not count as
        // present after extraction.
        for (const char* name : {"model.onnx", "lexicon.txt", "tokens.txt"})
            entries.push_back({{"name", top + "/" + name}, {"type", "file"}, {"data", name}});
        if (noise)
            entries.push_back({{"name", top + "/noise.bin"}, {"type", "file"}, {"data", tts_test::noise_text(noise)}});
        auto out = base_.path() / "archive.tar.bz2";
        tts_test::make_archive(json{{"entries", entries}, {"level", 1}}.dump(), out);
        // Returns the bytes, so a second call may overwrite the same archive file while the first
        // result stays usable for serving and hashing.
        return tts_test::read_file(out);
    }

    // The paths are given in the order in which the mirrors are tried.
    tts::ModelSource source(const std::array<std::string, 3>& paths, const std::string& digest)
    {
        return {{mirror_.url(paths[0]), mirror_.url(paths[1]), mirror_.url(paths[2])}, digest};
    }

    // Blocks until the download has finished, so the tests can look at the records and the folder
    // right afterwards.
    base::Result<void> download(tts::ModelSource source, tts::DownloadLimits limits = {})
    {
        return tts_test::await_on_runtime(tts::download_model(ModelKind::Zh, root_, std::move(source), limits));
    }

    std::vector<Record> downloading(const std::vector<Record>& records)
    {
        std::vector<Record> out;
        for (const auto& r : records)
            if (r.payload["phase"] == "downloading")
                out.push_back(r);
        return out;
    }

    // root_ is computed from base_ and must be declared after it. Nothing here creates root_; the
    // download has to do that.
    tts_test::TempDir base_;
    fs::path root_ = base_.path() / "data" / "tts";
    Mirror mirror_;
    RecordLog log_;
};

// The slow mirror makes the body last long enough for several paced records. They are then checked
// for order, totals, spacing and rate.
TEST_F(ModelDownload, AnnouncedSizeRecordsArePacedAndTheLastComesAtOnce)
{
    std::string archive = model_archive(400000);
    mirror_.route("/a", Reply{.body = archive, .pieces = 12, .gap = 60ms});
    auto done = download(source({"/a", "/b", "/c"}, sha256_of(archive)));
    ASSERT_TRUE(done.ok()) << done.error();

    auto records = log_.records();
    const std::uint64_t total = archive.size();
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(log_.phases().back(), "ready");
    EXPECT_EQ(records[records.size() - 2].payload["phase"], "extracting");
    for (const auto& r : records) {
        EXPECT_EQ(r.payload["lang"], "zh");
        EXPECT_EQ(r.payload["total"], total);
        EXPECT_TRUE(r.payload["message"].is_null());
    }
    auto steps = downloading(records);
    EXPECT_EQ(steps.front().payload["downloaded"], 0u);
    EXPECT_EQ(steps.front().payload["bytesPerSecond"], 0.0);
    EXPECT_EQ(steps.back().payload["downloaded"], total) << "the chunk that reaches the size sends a record";
    EXPECT_EQ(records[records.size() - 2].payload["downloaded"], total);
    // About 720 ms of body: a record per 200 ms at most, and the last one.
    EXPECT_GE(steps.size(), 4u);
    // Pieces land about every 60 ms and a record waits for 200 ms to pass, so records at about 0,
    // 240, 480 and 720 ms make four. Up to six leaves room for uneven arrival.
    EXPECT_LE(steps.size(), 6u);
    // The last step is left out because it is sent as soon as the size is reached, however short
    // the time since the one before.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        auto gap = steps[i].at - steps[i - 1].at;
        EXPECT_GE(gap, i == 1 ? 150ms : 200ms) << "record " << i;
        double seconds = std::chrono::duration<double>(gap).count();
        double bytes = steps[i].payload["downloaded"].get<double>() - steps[i - 1].payload["downloaded"].get<double>();
        // The rate covers the bytes since the previous record, not the average from the start. The
        // 30 percent margin is there because the gap is measured on arrival: 100000 bytes in 250
        // ms is 400000 per second, and 280000 to 520000 passes.
        EXPECT_NEAR(steps[i].payload["bytesPerSecond"].get<double>(), bytes / seconds, 0.3 * bytes / seconds);
    }
    EXPECT_TRUE(tts::model_present(ModelKind::Zh, root_));
    EXPECT_FALSE(fs::exists(root_ / "vits-melo-tts-zh_en.tar.bz2.part"));
    EXPECT_EQ(mirror_.requests(), std::vector<std::string>{"/a"});
}

// Without a size, no chunk can be recognised as the last one. Pieces land at about 90, 180, 270,
// 360 and 450 ms: a record at 270 ms leaves the bytes up to 450 ms unreported until the body ends.
TEST_F(ModelDownload, WithoutAnnouncedSizeEveryRecordHasTotalZeroAndTheRestComesAtTheEnd)
{
    std::string archive = model_archive(200000);
    mirror_.route("/a", Reply{.body = archive, .length = Reply::Length::none, .pieces = 5, .gap = 90ms});
    auto done = download(source({"/a", "/b", "/c"}, sha256_of(archive)));
    ASSERT_TRUE(done.ok()) << done.error();

    auto records = log_.records();
    for (const auto& r : records)
        EXPECT_EQ(r.payload["total"], 0u);
    auto steps = downloading(records);
    EXPECT_EQ(steps.back().payload["downloaded"], archive.size()) << "unreported bytes get a last record";
    for (std::size_t i = 2; i + 1 < steps.size(); ++i)
        EXPECT_GE(steps[i].at - steps[i - 1].at, 200ms);
}

// Each mirror ends differently: "/a" has no route and answers 404, "/b" serves a valid archive
// with the wrong digest, and "/c" serves the expected one.
TEST_F(ModelDownload, GoesOnToTheNextMirrorAndStartsItsRecordsAtZero)
{
    std::string archive = model_archive();
    // The ten extra bytes of noise are enough to give this archive another digest.
    std::string other = model_archive(10);
    mirror_.route("/b", Reply{.body = other});
    mirror_.route("/c", Reply{.body = archive});
    auto done = download(source({"/a", "/b", "/c"}, sha256_of(archive)));
    ASSERT_TRUE(done.ok()) << done.error();

    EXPECT_EQ(mirror_.requests(), (std::vector<std::string>{"/a", "/b", "/c"}));
    auto records = log_.records();
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const auto& r : records)
        seen.emplace_back(r.payload["phase"], r.payload["downloaded"]);
    // No record for the 404; the second mirror's attempt ends at the digest.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{{"downloading", 0},
                                                                        {"downloading", other.size()},
                                                                        {"downloading", 0},
                                                                        {"downloading", archive.size()},
                                                                        {"extracting", archive.size()},
                                                                        {"ready", archive.size()}}));
    EXPECT_FALSE(fs::exists(root_ / "vits-melo-tts-zh_en.tar.bz2.part"));
}

struct FailureCase {
    const char* name;
    Reply reply;
    // This is the part after the mirror's URL; the test adds the prefix and the URL, since the
    // port differs from run to run.
    std::string error;  // the attempt's text
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ModelDownload.
class MirrorFailure : public ModelDownload, public testing::WithParamInterface<FailureCase> {};

// All three mirrors are the same path, so the final error names a known URL whichever attempt it
// comes from, and three logged requests show that none was skipped.
TEST_P(MirrorFailure, FailsEveryMirrorAndSendsOneErrorRecord)
{
    mirror_.route("/x", GetParam().reply);
    auto started = Clock::now();
    auto done = download(source({"/x", "/x", "/x"}, sha256_of("the expected archive")), {.stall = 300ms});
    ASSERT_FALSE(done.ok());
    // Well below the 60 s for which the mirror holds a stalled connection, so passing shows that
    // the client's own stall limit ended the attempts.
    EXPECT_LT(Clock::now() - started, 20s);

    EXPECT_EQ(done.error(), "download zh TTS model: " + mirror_.url("/x") + ": " + GetParam().error);
    EXPECT_EQ(mirror_.requests().size(), 3u);

    auto records = log_.records();
    ASSERT_FALSE(records.empty());
    json last = records.back().payload;
    EXPECT_EQ(last["phase"], "error");
    EXPECT_EQ(last["message"], done.error());
    // The counters are zero even in the cases where part of a body had arrived.
    EXPECT_EQ(last["downloaded"], 0u);
    EXPECT_EQ(last["total"], 0u);
    // Looks at the raw text because the parsed value could not tell 0.0 from 0.
    EXPECT_NE(log_.raw().back().find(R"("bytesPerSecond":0.0,)"), std::string::npos) << log_.raw().back();
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        EXPECT_NE(records[i].payload["phase"], "error");
    EXPECT_FALSE(fs::exists(root_ / "vits-melo-tts-zh_en.tar.bz2.part"));
    EXPECT_FALSE(fs::exists(root_ / "vits-melo-tts-zh_en"));
    EXPECT_FALSE(fs::exists(tts::staging_folder(ModelKind::Zh, root_)));
}

// Silence before the answer counts as a failed request, silence inside the body as a failed
// archive download. An empty body with status 200 is no error of its own and fails at the digest
// check. In the overrun case 1000 bytes are announced as 100, which gives the number in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MirrorFailure,
    testing::Values(
        FailureCase{"NotFound", Reply{.status = 404, .reason = "Not Found", .body = "gone"},
                    "server returned an error: HTTP status 404 Not Found"},
        FailureCase{"ServerError", Reply{.status = 503, .reason = "Service Unavailable"},
                    "server returned an error: HTTP status 503 Service Unavailable"},
        FailureCase{"EmptyBody", Reply{},
                    "model archive checksum mismatch: expected " + sha256_of("the expected archive") +
                        ", got e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        FailureCase{"SilentAfterTheRequest", Reply{.silent = true}, "request failed: nothing arrived for 300 ms"},
        FailureCase{"StallInTheBody", Reply{.body = std::string(5000, 'x'), .pieces = 5, .stall_after = 2500},
                    "download model archive: nothing arrived for 300 ms"},
        FailureCase{"MoreThanAnnounced",
                    Reply{.body = std::string(1000, 'x'), .length = Reply::Length::understated, .pieces = 2},
                    "download model archive: the mirror sent more than the 100 bytes it announced"}),
    [](const auto& info) { return std::string(info.param.name); });

// The digest matches, so the attempt gets as far as extraction and fails on the folder's name.
// That failure too leads to the next mirror: three rounds of three records and one error make ten.
TEST_F(ModelDownload, AnArchiveWithoutTheModelFails)
{
    std::string archive = model_archive(0, "another-model");
    mirror_.route("/x", Reply{.body = archive});
    auto done = download(source({"/x", "/x", "/x"}, sha256_of(archive)));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error(),
              "download zh TTS model: " + mirror_.url("/x") + ": model files are missing after extraction");
    EXPECT_EQ(log_.phases(), (std::vector<std::string>{"downloading", "downloading", "extracting",
                                                       "downloading", "downloading", "extracting",
                                                       "downloading", "downloading", "extracting", "error"}));
    EXPECT_FALSE(fs::exists(root_ / "another-model"));
}

TEST_F(ModelDownload, ARefusedConnectionIsARequestFailure)
{
    std::string closed;
    {
        // The inner scope destroys this mirror before the download starts, which leaves a port
        // that nobody listens on.
        Mirror gone;
        closed = gone.url("/x");
    }
    auto done = download({{closed, closed, closed}, "0"});
    ASSERT_FALSE(done.ok());
    // Just the beginning is compared, since the rest is the reason reported for the refused
    // connection.
    EXPECT_TRUE(done.error().starts_with("download zh TTS model: " + closed + ": request failed: ")) << done.error();
}

// root_ lies below "data", which is a plain file here, so the folder cannot be created. This
// failure sends no error record, and its message lacks the usual "download zh TTS model" prefix.
TEST_F(ModelDownload, ARootThatCannotBeMadeFailsBeforeAnyRequestOrRecord)
{
    tts_test::write_file(base_.path() / "data", "a file where the folder should be");
    auto done = download(source({"/a", "/b", "/c"}, "0"));
    ASSERT_FALSE(done.ok());
    EXPECT_TRUE(done.error().starts_with("create TTS model directory: ")) << done.error();
    EXPECT_TRUE(mirror_.requests().empty());
    EXPECT_TRUE(log_.records().empty());
}

TEST_F(ModelDownload, ALeftoverArchiveFileIsTruncatedAndRemoved)
{
    std::string archive = model_archive();
    fs::create_directories(root_);
    // Far longer than the small archive, so bytes of the old file would remain behind the new ones
    // if it were not truncated.
    tts_test::write_file(root_ / "vits-melo-tts-zh_en.tar.bz2.part", std::string(100000, 'z'));
    mirror_.route("/a", Reply{.body = archive});
    auto done = download(source({"/a", "/b", "/c"}, sha256_of(archive)));
    ASSERT_TRUE(done.ok()) << done.error();
    EXPECT_FALSE(fs::exists(root_ / "vits-melo-tts-zh_en.tar.bz2.part"));
}

} // namespace
