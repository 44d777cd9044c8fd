/*
 * Downloads a model archive from the first mirror that delivers it with the expected SHA-256
 * digest, and installs it. download_model tries the mirrors in turn. run_attempt sends the
 * request, then loops over the body: a job on the blocking pool fetches and writes one piece, and
 * the coroutine hashes it and reports progress. State that jobs need is held by shared pointers,
 * so copyable jobs can carry it. A timer on the coroutine's executor aborts waits that take too
 * long. Closing the file, checking the digest and installing follow in that order.
 */
#include "tts/model_download.h"

#include "base/unique_fd.h"
#include "config/config.h"
#include "fetch/client_cache.h"
#include "fetch/http_client.h"
#include "tts/blocking_job.h"
#include "tts/download_progress.h"
#include "tts/model_install.h"
#include "tts/sha256.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace tts {
namespace {

using Clock = std::chrono::steady_clock;
using ResponsePtr = std::shared_ptr<fetch::HttpResponse>;
using FilePtr = std::shared_ptr<base::UniqueFd>;
using AbortPtr = std::shared_ptr<fetch::AbortHandle>;
using base::make_error;

// Marks its abort handle when the limit passes after arm() without another
// arm(): the blocking wait for the response then ends, and the attempt fails.
class StallWatch {
public:
    StallWatch(asio::any_io_executor executor, std::chrono::milliseconds limit) : timer_(executor), limit_(limit) {}
    ~StallWatch() { stop(); }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    void arm()
    {
        // Setting a new expiry cancels the wait still pending; its handler then gets an error and
        // leaves the abort handle alone. This is how each new wait starts with the full limit.
        timer_.expires_after(limit_);
        // The handler owns a share of the abort handle instead of pointing at the watch, since it
        // may run after the watch is gone.
        timer_.async_wait([abort = abort_](const std::error_code& error) {
            if (!error)
                abort->abort();
        });
    }
    void stop() { timer_.cancel(); }
    const AbortPtr& abort() const { return abort_; }
    bool stalled() const { return abort_->aborted(); }

private:
    asio::steady_timer timer_;
    std::chrono::milliseconds limit_;
    AbortPtr abort_ = std::make_shared<fetch::AbortHandle>();
};

std::string duration_text(std::chrono::milliseconds span)
{
    if (span.count() % 1000 == 0)
        return std::to_string(span.count() / 1000) + " s";
    return std::to_string(span.count()) + " ms";
}

std::string status_text(const fetch::ResponseHead& head)
{
    std::string text = "HTTP status " + std::to_string(head.status);
    if (!head.reason.empty())
        text += " " + head.reason;
    return text;
}

double bytes_per_second(std::uint64_t bytes, Clock::duration elapsed)
{
    double seconds = std::chrono::duration<double>(elapsed).count();
    // The floor of one millisecond prevents a division by zero: 500 bytes in no measurable time
    // count as 500,000 per second.
    return static_cast<double>(bytes) / std::max(seconds, 0.001);
}

base::Result<std::shared_ptr<fetch::HttpClient>> download_client()
{
    auto config = config::get_config_by_app();
    fetch::ClientPlan plan = config ? fetch::plan_for(config->proxy) : fetch::ClientPlan{};
    fetch::ProxyRoutes routes;
    // A proxy from the app's configuration serves both schemes and takes the place of the
    // environment's routes, which are read when the plan names none.
    if (plan.proxy)
        routes.http = routes.https = plan.proxy;
    else
        routes = fetch::routes_from_environment();
    auto client = fetch::HttpClient::build(std::move(routes));
    if (!client)
        return make_error("create TTS download client: " + client.error());
    return client;
}

base::Result<void> write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the loop drops what was accepted and offers
        // the rest. Zero accepted is an error, because retrying might never end.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return make_error(std::strerror(errno));
        if (written == 0)
            return make_error("the file accepted no bytes");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The blocking steps, each a job on the blocking pool.

asio::awaitable<base::Result<void>> make_root(std::filesystem::path root)
{
    // The text given to run_blocking_job shows up when the job panics; ordinary failures build
    // their own message, which is why the prefix stands here twice.
    return run_blocking_job<void>("create TTS model directory", [root = std::move(root)]() -> base::Result<void> {
        std::error_code error;
        std::filesystem::create_directories(root, error);
        if (error)
            return make_error("create TTS model directory: " + error.message());
        return {};
    });
}

asio::awaitable<base::Result<ResponsePtr>> send_get(std::shared_ptr<fetch::HttpClient> client, fetch::WebUrl url,
                                                     AbortPtr abort)
{
    return run_blocking_job<ResponsePtr>("request failed", [client, url, abort]() -> base::Result<ResponsePtr> {
        fetch::HttpRequest request;
        request.url = url;
        // send gets a bare pointer to the abort handle; the captured share keeps the handle alive
        // for as long as the job runs.
        auto response = client->send(std::move(request), abort.get());
        if (!response)
            return make_error(response.error());
        return ResponsePtr(std::move(*response));
    });
}

asio::awaitable<base::Result<FilePtr>> create_archive_file(std::filesystem::path archive)
{
    return run_blocking_job<FilePtr>("create model archive", [archive = std::move(archive)]() -> base::Result<FilePtr> {
        // Shared, because the jobs that write to and close the file each capture it and a job has
        // to be copyable.
        auto file = std::make_shared<base::UniqueFd>(
            ::open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (!*file)
            return make_error("create model archive: " + std::string(std::strerror(errno)));
        return file;
    });
}

// Waits for the next piece of the body and writes it to the archive file; the
// piece comes back for the digest, nothing once the body has ended.
struct PieceRead {
    ResponsePtr response;
    AbortPtr abort;
    FilePtr file;
    std::uint64_t total = 0;  // announced, or 0
    std::uint64_t downloaded = 0;
    std::string stalled;  // the reason when the stall watch ended the wait
};

asio::awaitable<base::Result<std::optional<std::string>>> next_piece_to_file(PieceRead read)
{
    using Answer = base::Result<std::optional<std::string>>;
    return run_blocking_job<std::optional<std::string>>("download model archive", [read]() -> Answer {
        fetch::BodyPiece piece = read.response->next_piece(read.abort.get());
        if (piece.kind == fetch::BodyPiece::Kind::failed)
            return make_error("download model archive: " + piece.bytes);
        // An end that comes with the abort handle set is taken as a stall, so it is not passed on
        // as a complete body.
        if (piece.kind == fetch::BodyPiece::Kind::end && read.abort->aborted())
            return make_error("download model archive: " + read.stalled);
        if (piece.kind == fetch::BodyPiece::Kind::end)
            return std::optional<std::string>();
        // Compared by subtraction, so no sum can overflow, and before writing: with 100 bytes
        // announced and 90 received, a piece of 11 fails without reaching the file.
        if (read.total > 0 && piece.bytes.size() > read.total - read.downloaded)
            return make_error("download model archive: the mirror sent more than the " + std::to_string(read.total) +
                              " bytes it announced");
        if (auto written = write_all(read.file->get(), piece.bytes); !written)
            return make_error("write model archive: " + written.error());
        return std::optional<std::string>(std::move(piece.bytes));
    });
}

// Closing reports the write errors that the file system defers.
asio::awaitable<base::Result<void>> close_archive_file(FilePtr file)
{
    return run_blocking_job<void>("flush model archive", [file]() -> base::Result<void> {
        // release() takes the descriptor out of its owner first, so the same number is not closed
        // again later, when it may belong to another file.
        if (::close(file->release()) != 0)
            return make_error("flush model archive: " + std::string(std::strerror(errno)));
        return {};
    });
}

asio::awaitable<base::Result<void>> install_job(ModelKind kind, std::filesystem::path archive,
                                                 std::filesystem::path root)
{
    return run_blocking_job<void>("extract model task failed", [kind, archive = std::move(archive),
                                                                root = std::move(root)] {
        return install_model_archive(kind, archive, root);
    });
}

// A file left behind is truncated by the next attempt, so a failure is ignored.
asio::awaitable<void> remove_archive_file_ignoring_errors(std::filesystem::path archive)
{
    auto job = [archive]() -> base::Result<void> {
        ::unlink(archive.c_str());
        return {};
    };
    auto removed = co_await run_blocking_job<void>("remove model archive", job);
    (void)removed;
}

// What one mirror's attempt needs, passed by value so that it lives in the coroutine's frame
// across the waits; the client is shared between attempts.
struct Attempt {
    ModelKind kind;
    std::string url;
    std::string expected;  // digest
    std::filesystem::path root;
    std::filesystem::path archive;
    std::shared_ptr<fetch::HttpClient> client;
    DownloadLimits limits;
};

asio::awaitable<base::Result<void>> run_attempt(Attempt a)
{
    auto url = fetch::parse_web_url(a.url);
    if (!url)
        co_return make_error("request failed: " + url.error());
    auto executor = co_await asio::this_coro::executor;
    StallWatch watch(executor, a.limits.stall);
    const std::string stalled = "nothing arrived for " + duration_text(a.limits.stall);

    // Armed before the request goes out, so the limit also covers the wait for the response head.
    watch.arm();
    auto response = co_await send_get(a.client, std::move(*url), watch.abort());
    if (!response)
        co_return make_error("request failed: " + (watch.stalled() ? stalled : response.error()));
    const fetch::ResponseHead& head = (*response)->head();
    if (head.status >= 400 && head.status <= 599)
        co_return make_error("server returned an error: " + status_text(head));
    const std::uint64_t total = fetch::announced_length(head).value_or(0);  // 0: none announced
    std::uint64_t downloaded = 0;
    std::uint64_t reported = 0;
    auto clock = Clock::now();
    Sha256 digest;

    auto file = co_await create_archive_file(a.archive);
    if (!file)
        co_return make_error(file.error());
    emit_download_progress(a.kind, 0, total, DownloadPhase::Downloading, 0.0);
    for (;;) {
        watch.arm();
        PieceRead read{*response, watch.abort(), *file, total, downloaded, stalled};
        auto piece = co_await next_piece_to_file(std::move(read));
        if (!piece)
            co_return make_error(piece.error());
        if (!*piece)
            break;
        // Hashed in arrival order as the pieces pass through, so the file need not be read again
        // for the check.
        digest.update(**piece);
        downloaded += (*piece)->size();
        auto elapsed = Clock::now() - clock;
        // A report goes out once 200 ms have passed since the last one, or when the announced size
        // is reached. The rate covers that interval alone: 1,000,000 bytes in 250 ms give
        // 4,000,000 per second.
        if (std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() >= 200 ||
            (total > 0 && downloaded >= total)) {
            emit_download_progress(a.kind, downloaded, total, DownloadPhase::Downloading,
                                   bytes_per_second(downloaded - reported, elapsed));
            reported = downloaded;
            clock = Clock::now();
        }
    }
    watch.stop();
    // Catches up on bytes that came too soon after the last report, which happens when no size was
    // announced or the body ended short of it.
    if (downloaded != reported)
        emit_download_progress(a.kind, downloaded, total, DownloadPhase::Downloading,
                               bytes_per_second(downloaded - reported, Clock::now() - clock));

    auto closed = co_await close_archive_file(*file);
    if (!closed)
        co_return make_error(closed.error());
    // The comparison is an exact text match, so the expected digest has to be written the way
    // hex_digest() writes it. A short or altered body ends here, before anything is unpacked.
    std::string actual = digest.hex_digest();
    if (actual != a.expected)
        co_return make_error("model archive checksum mismatch: expected " + a.expected + ", got " + actual);
    emit_download_progress(a.kind, downloaded, total, DownloadPhase::Extracting, 0.0);
    auto installed = co_await install_job(a.kind, a.archive, a.root);
    if (!installed)
        co_return make_error(installed.error());
    emit_download_progress(a.kind, downloaded, total, DownloadPhase::Ready, 0.0);
    co_return base::Result<void>();
}

} // namespace

asio::awaitable<base::Result<void>> download_model(ModelKind kind, std::filesystem::path root, ModelSource source,
                                                    DownloadLimits limits)
{
    auto made = co_await make_root(root);
    if (!made)
        co_return make_error(made.error());
    auto client = download_client();
    if (!client)
        co_return make_error(client.error());
    // The mirrors of a model share this one file name, so two downloads of the same model must not
    // overlap; ensure_engine calls this while holding LOAD_LOCK.
    const std::filesystem::path archive = root / (archive_name(kind) + ".part");
    std::string last_error;
    for (const std::string& url : source.mirrors) {
        Attempt attempt{kind, url, source.digest, root, archive, *client, limits};
        auto tried = co_await run_attempt(std::move(attempt));
        co_await remove_archive_file_ignoring_errors(archive);
        if (tried)
            co_return base::Result<void>();
        // Overwritten by each failure, so the final message names the last mirror tried.
        last_error = url + ": " + tried.error();
    }
    std::string message = "download " + std::string(model_label(kind)) + " TTS model: " + last_error;
    // Sent after the last mirror has failed; the failure of an earlier one sends no error event of
    // its own.
    emit_download_progress(kind, 0, 0, DownloadPhase::Error, 0.0, message);
    co_return make_error(std::move(message));
}

} // namespace tts
