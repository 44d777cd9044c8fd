/*
 * Keeps a table of the pages' HTTP requests and drives each one through the exchange that the
 * backend opened for it. fetch() files the exchange under a new id; sending and reading look it
 * up, run its blocking call in a spawned task and answer the page from there. find() with `use`
 * counts such a call as running, and rest() or forget() must follow it, or the idle timer could
 * never end the request. The table is shared under its mutex, which is not held while an exchange
 * sends, reads or is cancelled.
 */
#include "shell/plugins/http_plugin.h"

#include "base/gobject_ptr.h"
#include "shell/acl.h"
#include "shell/app_context.h"
#include "shell/ipc.h"
#include "shell/page_lifetime.h"
#include "shell/runtime.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

struct Entry {
    std::string window;
    std::shared_ptr<HttpExchange> exchange;
    // While above zero, no idle timer ends the request.
    int running = 0;         // sends and reads under way
    // Lets a timer see whether the request was used after the timer was set: the number has then
    // moved on.
    std::uint64_t rests = 0;  // times it has come to rest
};

struct Requests {
    std::mutex mutex;
    // Ids only count up and are not used again, so a late timer or a stale id from a page cannot
    // hit a newer request.
    std::uint64_t next_id = 1;
    std::map<std::uint64_t, Entry> entries;
};

HttpBackend backend;
std::chrono::milliseconds idle_bound = kIdleBound;
// A plain static object would be destroyed at exit, while a task or timer might still lock its
// mutex.
Requests* requests = new Requests;  // lives until the process ends

std::string fail_text(const char* command, const std::string& what)
{
    return std::string("invalid args for ") + command + ": " + what;
}

// The allow and deny entries of every scope that the caller's grants name.
HttpScope scope_of(const ipc::Invocation& call)
{
    HttpScope scope;
    // When the check yields no references the scope stays empty, and the backend decides what an
    // empty scope permits.
    auto refs = acl::check(call.command(), call.window_label(), true);
    if (!refs)
        return scope;
    const auto& caps = app_context().capabilities;
    const auto names = caps.value("scopeRefs", nlohmann::json::object());
    const auto lists = caps.value("scopes", nlohmann::json::object());
    // Two lookups lead to the lists: the reference 7 is looked up as "7" in scopeRefs for a name,
    // and that name in scopes. A missing step falls back to an empty object and adds nothing.
    for (int ref : *refs) {
        const auto name = names.value(std::to_string(ref), std::string());
        const auto list = lists.value(name, nlohmann::json::object());
        for (const auto& e : list.value("allow", nlohmann::json::array()))
            scope.allow.push_back(e);
        for (const auto& e : list.value("deny", nlohmann::json::array()))
            scope.deny.push_back(e);
    }
    return scope;
}

base::Result<HttpPluginRequest> request_from(const json& args)
{
    constexpr const char* cmd = "fetch";
    if (!args.is_object())
        return base::make_error(fail_text(cmd, "the arguments must be an object"));
    HttpPluginRequest req;
    if (!args.contains("url") || !args["url"].is_string())
        return base::make_error(fail_text(cmd, "`url` must be a text"));
    req.url = args["url"].get<std::string>();
    const json method = args.value("method", json("GET"));
    if (!method.is_string())
        return base::make_error(fail_text(cmd, "`method` must be a text"));
    req.method = method.get<std::string>();
    const json headers = args.value("headers", json::array());
    if (!headers.is_array())
        return base::make_error(fail_text(cmd, "`headers` must be a list of [name, value] pairs"));
    // Pairs rather than an object, so that the order and repeated header names are kept.
    for (const auto& h : headers) {
        if (!h.is_array() || h.size() != 2 || !h[0].is_string() || !h[1].is_string())
            return base::make_error(fail_text(cmd, "`headers` must be a list of [name, value] pairs"));
        req.headers.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
    }
    const json body = args.value("body", json());
    if (body.is_string()) {
        // The body may contain zero bytes, so its length comes from the decoder and not from a
        // terminator.
        gsize size = 0;
        base::UniqueC<guchar, g_free> bytes(g_base64_decode(body.get_ref<const std::string&>().c_str(), &size));
        req.body = std::string(reinterpret_cast<const char*>(bytes.get()), size);
    } else if (!body.is_null()) {
        return base::make_error(fail_text(cmd, "`body` must be base64 text"));
    }
    // The arguments are ordered_json and the request holds plain json, so the value crosses over
    // as text. An absent option becomes null.
    req.proxy = nlohmann::json::parse(args.value("proxy", json()).dump());
    const json timeout = args.value("connectTimeout", json());
    // A negative number or a fraction such as 1.5 is rejected; null or absent leaves the limit
    // unset for the backend.
    if (timeout.is_number_unsigned())
        req.connect_timeout_ms = timeout.get<std::uint64_t>();
    else if (!timeout.is_null())
        return base::make_error(fail_text(cmd, "`connectTimeout` must be a count of milliseconds"));
    const json redirects = args.value("maxRedirections", json());
    if (redirects.is_number_unsigned())
        req.max_redirections = redirects.get<std::uint32_t>();
    else if (!redirects.is_null())
        return base::make_error(fail_text(cmd, "`maxRedirections` must be a count"));
    return req;
}

// Ends and forgets the requests that `unused` picks; their exchanges are
// cancelled and dropped outside the lock.
void release(const std::function<bool(std::uint64_t rid, const Entry& entry)>& unused)
{
    std::vector<std::shared_ptr<HttpExchange>> gone;
    {
        std::lock_guard lock(requests->mutex);
        std::erase_if(requests->entries, [&](const auto& item) {
            if (!unused(item.first, item.second))
                return false;
            // A send or read under way holds its own shared pointer, so the exchange outlives its
            // entry until that task is done.
            gone.push_back(item.second.exchange);
            return true;
        });
    }
    for (const auto& exchange : gone)
        exchange->cancel();
}

// Marks the end of a send or read (or the preparing of the request): a
// request that stays at rest for the bound, its body unread, is let go.
void rest(std::uint64_t rid)
{
    std::uint64_t rests = 0;
    {
        std::lock_guard lock(requests->mutex);
        auto it = requests->entries.find(rid);
        // The request may have been cancelled, or its page may have left, while the call ran;
        // there is nothing left to count.
        if (it == requests->entries.end())
            return;
        --it->second.running;
        rests = ++it->second.rests;
    }
    // Each rest sets its own timer, and only the latest may act. If a read ends as rest 3 and
    // another as rest 4, the first timer finds 4 instead of 3 and does nothing; the second ends
    // the request if it is still idle. The timer is set after the lock is released, since
    // release() takes the same mutex.
    runtime::spawn_after(idle_bound, [rid, rests] {
        release([&](std::uint64_t id, const Entry& e) { return id == rid && e.running == 0 && e.rests == rests; });
    });
}

// The caller's own request by the id in the arguments; with `use`, it counts
// as under way until rest() is called for it.
base::Result<std::pair<std::uint64_t, std::shared_ptr<HttpExchange>>> find(const ipc::Invocation& call,
                                                                           const char* command, bool use)
{
    const json& args = call.args();
    if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_unsigned())
        return base::make_error(fail_text(command, "`rid` must be a request id"));
    const auto rid = args["rid"].get<std::uint64_t>();
    std::lock_guard lock(requests->mutex);
    auto it = requests->entries.find(rid);
    // Another window's request gets the same answer as an unknown id, so a page cannot learn which
    // ids exist.
    if (it == requests->entries.end() || it->second.window != call.window_label())
        return base::make_error("no request with the id " + std::to_string(rid));
    // Counted under the same lock as the lookup, so an idle timer cannot remove the entry between
    // the two.
    if (use)
        ++it->second.running;
    return std::make_pair(rid, it->second.exchange);
}

void forget(std::uint64_t rid)
{
    std::lock_guard lock(requests->mutex);
    requests->entries.erase(rid);
}

json headers_json(const HttpHeaders& headers)
{
    json out = json::array();
    for (const auto& [name, value] : headers)
        out.push_back(json::array({name, value}));
    return out;
}

std::string base64(const std::string& bytes)
{
    base::GCharPtr text(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
    return text.get();
}

void fetch(const ipc::Invocation& call)
{
    auto req = request_from(call.args());
    if (!req) {
        call.reject(req.error());
        return;
    }
    // The scope is passed to the backend before an id exists; a refused request leaves nothing in
    // the table.
    auto exchange = backend.open(std::move(*req), scope_of(call));
    if (!exchange) {
        call.reject(exchange.error());
        return;
    }
    std::uint64_t rid = 0;
    {
        std::lock_guard lock(requests->mutex);
        rid = requests->next_id++;
        // Under way until its first rest, which starts the idle bound.
        requests->entries.emplace(rid, Entry{call.window_label(), std::move(*exchange), 1});
    }
    rest(rid);
    call.resolve(rid);
}

void fetch_send(const ipc::Invocation& call)
{
    auto found = find(call, "fetch_send", true);
    if (!found) {
        call.reject(found.error());
        return;
    }
    // The task outlives this function, so it holds copies of the call and of the shared exchange
    // rather than references.
    runtime::spawn([call, rid = found->first, exchange = found->second] {
        auto head = exchange->send();
        if (!head) {
            // A failed send ends the request: its id is unknown from here on, and a later read is
            // rejected.
            forget(rid);
            call.reject(head.error());
            return;
        }
        // The count goes down before the page hears the answer, so a read it starts in reply finds
        // the request at rest.
        rest(rid);
        call.resolve(json{{"status", head->status},
                          {"statusText", head->status_text},
                          {"url", head->url},
                          {"headers", headers_json(head->headers)},
                          {"rid", rid}});
    });
}

void fetch_read_body(const ipc::Invocation& call)
{
    auto found = find(call, "fetch_read_body", true);
    if (!found) {
        call.reject(found.error());
        return;
    }
    runtime::spawn([call, rid = found->first, exchange = found->second] {
        auto piece = exchange->read();
        // There are three outcomes: an error, the end of the body (no value) and a piece. The
        // first two forget the request, so a read after the end is rejected. An empty piece is
        // still a piece and is answered with `done` false.
        if (!piece || !*piece)
            forget(rid);
        else
            rest(rid);
        if (!piece)
            call.reject(piece.error());
        else if (!*piece)
            call.resolve(json{{"data", ""}, {"done", true}});
        else
            call.resolve(json{{"data", base64(**piece)}, {"done", false}});
    });
}

void fetch_cancel(const ipc::Invocation& call)
{
    // Looked up without `use`, because no rest() follows. A send or read that this cancel wakes
    // calls forget() itself, which does nothing for an id already gone.
    auto found = find(call, "fetch_cancel", false);
    if (!found) {
        call.reject(found.error());
        return;
    }
    found->second->cancel();
    forget(found->first);
    call.resolve(nullptr);
}

} // namespace

void register_http_plugin(HttpBackend http_backend, std::chrono::milliseconds bound)
{
    // Set before the commands are registered, because the handlers read both values without a
    // lock.
    backend = std::move(http_backend);
    idle_bound = bound;
    on_page_left([](const std::string& page) {
        release([&](std::uint64_t, const Entry& e) { return e.window == page; });
    });
    ipc::register_plugin_command("plugin:http|fetch", fetch);
    ipc::register_plugin_command("plugin:http|fetch_send", fetch_send);
    ipc::register_plugin_command("plugin:http|fetch_read_body", fetch_read_body);
    ipc::register_plugin_command("plugin:http|fetch_cancel", fetch_cancel);
}

} // namespace shell::plugins
