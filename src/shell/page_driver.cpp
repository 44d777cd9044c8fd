// Only the test build carries the driver: a release executable must not run
// scripts in its pages for whoever sets an environment variable.
#ifdef QUOLVA_TEST_BUILD
#include "shell/page_driver.h"

#include "base/gobject_ptr.h"
#include "shell/gui_queue.h"
#include "shell/unix_socket.h"
#include "shell/window.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace shell::page_driver {
namespace {

using json = nlohmann::json;

// Hands one answer from the GUI thread to the client thread that waits for it. It lives on the
// stack of run_request(), so nothing may touch it once that function has returned.
struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    json answer;

    void finish(json a)
    {
        std::lock_guard lock(m);
        answer = std::move(a);
        done = true;
        // Notified with the lock still held: the waiter needs the lock to see `done`, so it cannot
        // return and destroy the condition variable during this call.
        cv.notify_one();
    }
};

// Runs on the GUI thread when the script has ended. Both ways out must call finish(), or the
// client thread would wait forever.
void on_script_done(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    GError* error = nullptr;
    const auto value = base::GObjectPtr<JSCValue>::adopt(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
    const base::GErrorPtr failure(error);
    if (!value) {
        pending->finish(json{{"err", failure ? failure->message : "the script failed"}});
        return;
    }
    json answer = nullptr;
    // Undefined has no JSON form, so a script that returns nothing is answered with {"ok": null}.
    if (!jsc_value_is_undefined(value.get())) {
        if (const base::GCharPtr text{jsc_value_to_json(value.get(), 0)})
            answer = json::parse(text.get(), nullptr, false);
    }
    // Parsing was told not to throw; text it could not read arrives here as a discarded value and
    // is sent as null.
    pending->finish(json{{"ok", answer.is_discarded() ? json(nullptr) : answer}});
}

json run_request(const std::string& line)
{
    json request = json::parse(line, nullptr, false);
    // The object test must come before the lookups, since indexing an array by name throws. A
    // missing key is added as null by the lookup, fails is_string() and gets the same error
    // answer.
    if (request.is_discarded() || !request.is_object() || !request["window"].is_string() ||
        !request["script"].is_string())
        return json{{"err", "a request is {\"window\": <label>, \"script\": <text>}"}};
    Pending pending;
    std::string label = request["window"];
    std::string script = request["script"];
    // Must not be called on the GUI thread, which has to run this job while the caller blocks
    // below. That wait also keeps `label`, `script` and `pending` alive for the references taken
    // here.
    gui::post([&] {
        auto window = find_window(label);
        if (!window) {
            pending.finish(json{{"err", "no window labelled " + label}});
            return;
        }
        // A page that loads on demand is needed now, and the script runs in it, not in the empty view.
        window->with_page_loaded([&, window] {
            // The text is the body of an async function, so it needs a `return` to give a value:
            // "return 1 + 1" is answered with {"ok":2}. `window` is captured by copy because the
            // job's own local may be gone by the time the page has loaded.
            webkit_web_view_call_async_javascript_function(window->web_view(), script.c_str(), -1, nullptr, nullptr,
                                                           nullptr, nullptr, on_script_done, &pending);
        });
    });
    std::unique_lock lock(pending.m);
    pending.cv.wait(lock, [&] { return pending.done; });
    return pending.answer;
}

// Requests on one connection run one after another, so answers come back in the order of the
// lines.
void serve_client(int fd)
{
    std::string buffer;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
        size_t nl;
        // A read may end in the middle of a line or bring several: after "A\nB", A runs now and B
        // stays in the buffer until its newline arrives.
        while ((nl = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            std::string out = run_request(line).dump() + "\n";
            if (write(fd, out.data(), out.size()) < 0) {
                close(fd);
                return;
            }
        }
    }
    close(fd);
}

} // namespace

// A failure to set up the socket is printed and the program goes on without the driver.
void start_if_requested()
{
    const char* path = std::getenv("QUOLVA_TEST_DRIVER");
    if (!path || !*path)
        return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path needs room for its terminating null, which the strcpy below relies on: with Linux's
    // 108-byte field, 107 characters fit and 108 are refused.
    if (fd < 0 || std::strlen(path) >= sizeof addr.sun_path) {
        std::fprintf(stderr, "test driver: cannot use socket path %s\n", path);
        return;
    }
    std::strcpy(addr.sun_path, path);
    // A socket file left by an earlier run would make bind() fail with "address in use".
    unlink(path);
    // Bind under a restrictive umask so the socket is never reachable by others.
    mode_t old = umask(0177);
    // The socket file gets mode 0777 less the umask, so 0177 leaves 0600. The mask belongs to the
    // whole process, hence the old one is put back right after.
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound != 0 || chmod(path, 0600) != 0 || listen(fd, 8) != 0) {
        std::fprintf(stderr, "test driver: cannot listen on %s: %s\n", path, std::strerror(errno));
        close(fd);
        return;
    }
    std::thread([fd] {
        pthread_setname_np(pthread_self(), "page-driver");
        for (;;) {
            int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (!unix_socket::peer_is_same_user(client)) {
                close(client);
                continue;
            }
            // With a thread for each client, one that waits on a slow script does not keep others
            // from connecting.
            std::thread(serve_client, client).detach();
        }
    }).detach();
}

} // namespace shell::page_driver
#endif
